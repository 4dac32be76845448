// The cost of a save — 20 KiB in 5 user-data keys — at three depths: the storage transaction
// the core runs for it, the entry point (parsing, session check, validation, envelope), and
// HTTP on loopback (through a minimal client, as wrk sends requests); plus GetTime over HTTP.
// Each runs on SQLite and PostgreSQL, at 1 and 8 concurrent callers, so the run shows side by
// side what the layers above storage cost. NewDeviceLogin is a burst of first logins (each
// creates an account) at up to 32 callers, with PostgreSQL's reruns per login.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/api/JsonReader.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/Crypto.h"
#include "backend/storage/AccountStore.h"
#include "backend/storage/Transaction.h"
#include "backend/storage/UserDataStore.h"
#include "backend/storage/postgres/PostgresDatabase.h"
#include "bench/backend/BenchBackend.h"
#include "bench/backend/BenchHttpClient.h"
#include "engine/core/DateTime.h"

namespace Bench {
namespace {

using namespace Backend::Storage;

// The players this benchmark thread owns, so concurrent threads never write one player's rows.
std::vector<BenchPlayer> OwnPlayers(const benchmark::State& state, BenchBackend& backend) {
    const auto& all = backend.PlayersList();
    size_t per = all.size() / static_cast<size_t>(state.threads());
    size_t first = per * static_cast<size_t>(state.thread_index());
    return std::vector<BenchPlayer>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                    all.begin() + static_cast<std::ptrdiff_t>(first + per));
}

std::string SaveBody(int save) {
    std::string body = "{\"Data\":{";
    for (int k = 0; k < BenchBackend::SaveKeys; ++k) {
        if (k) body += ',';
        body += "\"save_" + std::to_string(k) + "\":\"" + BenchBackend::SaveValue(save, k) + "\"";
    }
    return body + "}}";
}

// PostgreSQL: conflict reruns per call, over the calls of this benchmark.
struct RetryCounter {
    explicit RetryCounter(BenchBackend& backend)
        : postgres(dynamic_cast<PostgresDatabase*>(&backend.Database())),
          start(postgres ? postgres->Statistics().Retries : 0) {}
    void Report(benchmark::State& state) const {
        if (!postgres || state.thread_index() != 0) return;
        state.counters["retries"] = benchmark::Counter(static_cast<double>(postgres->Statistics().Retries - start),
                                                       benchmark::Counter::kAvgIterations);
    }
    PostgresDatabase* postgres;
    int64_t start;
};

BenchBackend* Prepare(benchmark::State& state, const std::string& kind) {
    std::string why;
    BenchBackend* backend = BenchBackend::Get(kind, why);
    if (!backend) state.SkipWithError(why.c_str());
    return backend;
}

// Exactly the transaction UserDataService::Update runs for a save.
void StorageSave(benchmark::State& state, const std::string& kind) {
    BenchBackend* backend = Prepare(state, kind);
    if (!backend) return;
    RetryCounter retries(*backend);
    std::vector<BenchPlayer> players = OwnPlayers(state, *backend);
    std::vector<std::vector<std::string>> values(8);
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < BenchBackend::SaveKeys; ++k) values[s].push_back(BenchBackend::SaveValue(s, k));
    size_t n = 0;
    for (auto _ : state) {
        const BenchPlayer& player = players[n % players.size()];
        const std::vector<std::string>& save = values[n % values.size()];
        ++n;
        Utility::DateTime now = Utility::DateTime::UtcNow();
        StorageStatus status = backend->Database().Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
            if (!tx.Accounts().FindAccount(player.PlayFabId)) return TransactionEnd::Rollback;
            for (int k = 0; k < BenchBackend::SaveKeys; ++k)
                tx.UserData().PutUserData(player.PlayFabId, UserDataClass::Data,
                                          {"save_" + std::to_string(k), save[static_cast<size_t>(k)],
                                           UserDataPermission::Private, now});
            uint32_t version = tx.UserData().GetUserDataVersion(player.PlayFabId, UserDataClass::Data) + 1;
            tx.UserData().SetUserDataVersion(player.PlayFabId, UserDataClass::Data, version);
            return TransactionEnd::Commit;
        });
        if (!status.Ok()) {
            state.SkipWithError(status.Message().c_str());
            break;
        }
    }
    retries.Report(state);
    state.SetItemsProcessed(state.iterations());
}

void EndpointSave(benchmark::State& state, const std::string& kind) {
    BenchBackend* backend = Prepare(state, kind);
    if (!backend) return;
    RetryCounter retries(*backend);
    std::vector<BenchPlayer> players = OwnPlayers(state, *backend);
    std::vector<std::string> bodies;
    for (int s = 0; s < 8; ++s) bodies.push_back(SaveBody(s));
    size_t n = 0;
    for (auto _ : state) {
        const BenchPlayer& player = players[n % players.size()];
        Backend::Api::ApiRequest request;
        request.Path = "/Client/UpdateUserData";
        request.Headers = {{"X-Authorization", player.Ticket}, {"Content-Type", "application/json"}};
        request.Body = bodies[n % bodies.size()];
        ++n;
        Backend::Api::ApiResponse response = backend->Host().Endpoint().Handle(request);
        if (response.HttpStatus != 200) {
            state.SkipWithError(response.Body.c_str());
            break;
        }
    }
    retries.Report(state);
    state.SetItemsProcessed(state.iterations());
}

void HttpCall(benchmark::State& state, const std::string& kind, const std::string& path, bool save) {
    BenchBackend* backend = Prepare(state, kind);
    if (!backend) return;
    RetryCounter retries(*backend);
    std::vector<BenchPlayer> players = OwnPlayers(state, *backend);
    std::vector<std::string> bodies;
    for (int s = 0; s < 8; ++s) bodies.push_back(save ? SaveBody(s) : "{}");
    BenchHttpClient client(backend->Port());
    size_t n = 0;
    for (auto _ : state) {
        const BenchPlayer& player = players[n % players.size()];
        auto [status, reply] = client.Post(path, {{"X-Authorization", player.Ticket}}, bodies[n % bodies.size()]);
        ++n;
        if (status != 200) {
            state.SkipWithError(reply.c_str());
            break;
        }
    }
    retries.Report(state);
    state.SetItemsProcessed(state.iterations());
}

// A first login through the core: the identity lookup, the new account, its identity and its
// session in one transaction — what a launch or a reinstall wave sends all at once.
void NewDeviceLogin(benchmark::State& state, const std::string& kind) {
    BenchBackend* backend = Prepare(state, kind);
    if (!backend) return;
    RetryCounter retries(*backend);
    // Fresh devices on every run, also against a database an earlier run filled.
    static const std::string run = Backend::Crypto::RandomHex(6);
    static std::atomic<int64_t> next{0};
    for (auto _ : state) {
        std::string device = "bench-" + run + "-" + std::to_string(next++);
        auto login = backend->Host().Services().Accounts.LoginWithAndroidDeviceId(device, true);
        if (!login.Ok()) {
            state.SkipWithError(login.Error().Message.c_str());
            break;
        }
    }
    retries.Report(state);
    state.SetItemsProcessed(state.iterations());
}

// Parsing a save's body, the largest fixed cost above storage: nlohmann's parser against the
// entry point's reader, which builds the same document.
void ParseSaveBody(benchmark::State& state, bool reader) {
    std::string body = SaveBody(0);
    for (auto _ : state) {
        Backend::Api::JsonReadFailure failure = Backend::Api::JsonReadFailure::None;
        nlohmann::json document = reader ? Backend::Api::JsonReader::Parse(body, 64, failure)
                                         : nlohmann::json::parse(body, nullptr, false);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}

void ServerSave(benchmark::State& state, const std::string& kind) { HttpCall(state, kind, "/Client/UpdateUserData", true); }
void ServerGetTime(benchmark::State& state, const std::string& kind) { HttpCall(state, kind, "/Client/GetTime", false); }

}  // namespace
}  // namespace Bench

int main(int argc, char** argv) {
    using Function = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"StorageSave", Bench::StorageSave},
        {"EndpointSave", Bench::EndpointSave},
        {"ServerSave", Bench::ServerSave},
        {"ServerGetTime", Bench::ServerGetTime},
    };
    for (const char* kind : {"sqlite", "postgres"})
        for (const auto& [name, function] : benchmarks)
            benchmark::RegisterBenchmark((std::string(name) + "/" + kind).c_str(), function, std::string(kind))
                ->Threads(1)
                ->Threads(8)
                ->UseRealTime();
    for (const char* kind : {"sqlite", "postgres"})
        benchmark::RegisterBenchmark((std::string("NewDeviceLogin/") + kind).c_str(), Bench::NewDeviceLogin,
                                     std::string(kind))
            ->Threads(1)
            ->Threads(8)
            ->Threads(32)
            ->UseRealTime();
    benchmark::RegisterBenchmark("ParseSaveBody/nlohmann", Bench::ParseSaveBody, false);
    benchmark::RegisterBenchmark("ParseSaveBody/reader", Bench::ParseSaveBody, true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
