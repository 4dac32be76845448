/*
 * Simulates a group of players on one thread and one HTTP connection, driven by a queue of due
 * tasks. Run takes the earliest task, waits until it is due and passes it to Execute, which sends
 * the request through Call and schedules what follows. Startup is a chain from login to GetTime,
 * after which StartPeriodic queues the repeating actions. A request blocks the whole worker, so a
 * slow reply delays its other players; that delay goes into ScheduleLag, while Latency covers the
 * request alone. Schedule drops whatever falls on or after the deadline, which is how the queue
 * runs dry.
 */
#include "apps/umbrak-loadtest/PlayerWorker.h"

#include <httplib.h>

#include <thread>

namespace LoadTest {

namespace {

constexpr std::chrono::seconds LoginRetry{4};  // as the game retries its login

// Adds the quotes and escapes special characters, so that command-line values can be pasted into
// the hand-built JSON bodies.
std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

// A device id shaped like an Android id (16 hex digits), spread over the key space as real ones
// are: sequential ids would all land on the same index pages of the server's database.
std::string MakeDeviceId(const std::string& prefix, int index) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over "prefix/index"
    for (char c : prefix + "/" + std::to_string(index)) {
        // Without the cast a char above 0x7f could be sign-extended and flip the upper bits of the
        // hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string id(16, '0');
    // The lowest four bits go to the last digit: a hash ending in 0xa3 gives an id ending in "a3".
    for (int i = 15; i >= 0; --i, hash >>= 4) id[static_cast<size_t>(i)] = digits[hash & 15];
    return id;
}

}  // namespace

PlayerWorker::PlayerWorker(const LoadTestOptions& options, const LoopbackTarget& target, std::vector<int> indexes,
                           SteadyClock::time_point start, SteadyClock::time_point deadline, uint64_t seed)
    : options(options), deadline(deadline), random(seed) {
    client = std::make_unique<httplib::Client>(target.BaseUrl());
    client->set_keep_alive(true);
    // Nagle's algorithm could hold back small writes and add to the measured latency.
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(30, 0);
    client->set_write_timeout(30, 0);
    if (target.Scheme == "https") {
        if (!options.CaFile.empty()) client->set_ca_cert_path(options.CaFile.c_str());
        client->enable_server_certificate_verification(!options.CaFile.empty());
    }
    for (size_t i = 0; i < Operations.size(); ++i) Operations[i].Name = std::string(OperationNames[i]);

    // Random printable text the saves take their values from; every save differs.
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    payloadPool.resize(static_cast<size_t>(options.SaveBytes) * 2 + 64);
    // The alphabet has 64 characters and none that JSON must escape, which lets SaveBody paste
    // slices as they are.
    for (char& c : payloadPool) c = alphabet[random() % 64];

    for (int index : indexes) {
        Player p;
        p.DeviceId = MakeDeviceId(options.DevicePrefix, index);
        players.push_back(std::move(p));
        // The global index spaces logins evenly over all workers: with 100 players and a 10 s
        // ramp, player 50 starts at 5 s. In a run of 5 s that login would fall on the deadline and
        // be dropped.
        double offset = options.Players > 1 ? options.RampUpSeconds * index / options.Players : 0.0;
        Schedule(players.size() - 1, Operation::Login,
                 start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(offset)));
    }
}

PlayerWorker::~PlayerWorker() = default;

void PlayerWorker::Schedule(size_t player, Operation op, SteadyClock::time_point due) {
    if (due < deadline) queue.push(Task{due, player, op});
}

// Periodic actions pass their due time, not the current time, so a late request does not shift the
// plan: due at 10 s with a 5 s interval, the next is due between 14 and 16 s even if this one left
// at 12 s.
SteadyClock::time_point PlayerWorker::Next(double intervalSeconds, SteadyClock::time_point from) {
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    return from + std::chrono::duration_cast<SteadyClock::duration>(
                      std::chrono::duration<double>(intervalSeconds * jitter(random)));
}

void PlayerWorker::StartPeriodic(size_t player, SteadyClock::time_point now) {
    // A random phase, so that players who logged in together do not act in step.
    std::uniform_real_distribution<double> phase(0.0, 1.0);
    auto first = [&](double interval) {
        return now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(interval * phase(random)));
    };
    // Back-to-back saving takes precedence over the interval. An interval of 0 queues no first
    // task, and so the action never starts.
    if (options.SavesBackToBack) Schedule(player, Operation::SaveUserData, now);
    else if (options.SaveIntervalSeconds > 0) Schedule(player, Operation::SaveUserData, first(options.SaveIntervalSeconds));
    if (options.ClaimIntervalSeconds > 0) Schedule(player, Operation::RenewClaim, first(options.ClaimIntervalSeconds));
    if (options.HashIntervalSeconds > 0) Schedule(player, Operation::TitleDataHash, first(options.HashIntervalSeconds));
    if (options.StatisticIntervalSeconds > 0)
        Schedule(player, Operation::UpdateStatistics, first(options.StatisticIntervalSeconds));
    if (!options.PurchaseItem.empty() && options.PurchaseIntervalSeconds > 0)
        Schedule(player, Operation::PurchaseItem, first(options.PurchaseIntervalSeconds));
}

std::string PlayerWorker::SaveBody() {
    // Needs SaveKeys of at least 1. The division drops a remainder: 16 bytes over 5 keys send 15.
    size_t each = static_cast<size_t>(options.SaveBytes / options.SaveKeys);
    // Keeps the last slice inside the pool: 20,480 bytes per save make a pool of 41,024, which
    // leaves offsets 0 to 20,543, so the slices end at 41,023 at the latest.
    size_t offset = random() % (payloadPool.size() - each * static_cast<size_t>(options.SaveKeys));
    std::string body = "{\"Data\":{";
    for (int k = 0; k < options.SaveKeys; ++k) {
        if (k) body += ',';
        body += "\"LoadTest_" + std::to_string(k) + "\":\"";
        body.append(payloadPool, offset + each * static_cast<size_t>(k), each);
        body += '"';
    }
    body += "}}";
    return body;
}

PlayerWorker::Outcome PlayerWorker::Call(Operation op, const std::string& path, const std::string& body,
                                         const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    // Only the request itself is timed; building the body and parsing the reply stay outside. A
    // worker's first call also includes opening the connection.
    auto began = SteadyClock::now();
    httplib::Result result = client->Post(path.c_str(), headers, body, "application/json");
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - began).count();

    OperationReport& report = Operations[static_cast<size_t>(op)];
    report.Latency.Record(micros);
    ++report.Count;
    Outcome outcome;
    // No result means no HTTP response at all. With a response, success takes a JSON object with
    // code 200, data and no error; the HTTP status only serves to name a failure, so an HTML page
    // with status 502 counts as "HTTP502:NotJson".
    if (!result) {
        outcome.Error = "Transport:" + httplib::to_string(result.error());
    } else {
        nlohmann::json reply = nlohmann::json::parse(result->body, nullptr, false);
        if (reply.is_discarded() || !reply.is_object()) {
            outcome.Error = "HTTP" + std::to_string(result->status) + ":NotJson";
        } else if (reply.contains("error") || !reply.contains("data") || reply.value("code", 0) != 200) {
            outcome.Error = reply.value("error", "HTTP" + std::to_string(result->status));
        } else {
            outcome.Ok = true;
            outcome.Data = std::move(reply["data"]);
        }
    }
    if (!outcome.Ok) {
        ++report.Errors;
        ++report.ErrorNames[outcome.Error];
    }
    return outcome;
}

void PlayerWorker::Execute(const Task& task) {
    Player& player = players[task.Player];
    // The parameter is inserted as it is and must already be valid JSON.
    auto cloud = [&](const char* function, const std::string& parameter) {
        return "{\"FunctionName\":\"" + std::string(function) + "\",\"FunctionParameter\":" + parameter + "}";
    };
    // A cloud function reports its own failure inside a success envelope.
    auto checkScript = [&](Outcome& outcome, bool expectTrue) {
        // Call has already counted this failure; going on would count it twice.
        if (!outcome.Ok) return;
        OperationReport& report = Operations[static_cast<size_t>(task.Op)];
        // With expectTrue, a FunctionResult other than true is a failure too; a missing one reads
        // as null and so counts as LeaseLost.
        std::string error;
        if (outcome.Data.contains("Error") && outcome.Data["Error"].is_object())
            error = outcome.Data["Error"].value("Error", std::string("ScriptError"));
        else if (expectTrue && outcome.Data.value("FunctionResult", nlohmann::json()) != nlohmann::json(true))
            error = "LeaseLost";
        if (!error.empty()) {
            outcome.Ok = false;
            ++report.Errors;
            ++report.ErrorNames[error];
        }
    };
    const std::string claim = "{\"currentDeviceId\":" + Quoted(player.DeviceId) + "}";

    switch (task.Op) {
        case Operation::Login: {
            std::string body = "{\"AndroidDeviceId\":" + Quoted(player.DeviceId) +
                               ",\"CreateAccount\":true,\"TitleId\":" + Quoted(options.TitleId) + "}";
            Outcome o = Call(task.Op, "/Client/LoginWithAndroidDeviceID", body, "");
            auto now = SteadyClock::now();
            if (!o.Ok || !o.Data.contains("SessionTicket")) {
                // Only the login is repeated on failure; the later startup steps move on whatever
                // their outcome.
                Schedule(task.Player, Operation::Login, now + LoginRetry);
                return;
            }
            player.Ticket = o.Data["SessionTicket"].get<std::string>();
            if (!player.LoggedIn) ++PlayersLoggedIn;
            player.LoggedIn = true;
            Schedule(task.Player, Operation::ClaimDevice, now);
            return;
        }
        case Operation::ClaimDevice: {
            Outcome o = Call(task.Op, "/Client/ExecuteCloudScript", cloud("SetCurrentDeviceId", claim), player.Ticket);
            checkScript(o, true);
            Schedule(task.Player, Operation::GetTitleData, SteadyClock::now());
            return;
        }
        case Operation::GetTitleData:
            Call(task.Op, "/Client/GetTitleData", "{}", player.Ticket);
            Schedule(task.Player, Operation::GetUserData, SteadyClock::now());
            return;
        case Operation::GetUserData:
            Call(task.Op, "/Client/GetUserData", "{}", player.Ticket);
            Schedule(task.Player, Operation::GetTime, SteadyClock::now());
            return;
        case Operation::GetTime:
            Call(task.Op, "/Client/GetTime", "{}", player.Ticket);
            StartPeriodic(task.Player, SteadyClock::now());
            return;
        case Operation::SaveUserData: {
            Call(task.Op, "/Client/UpdateUserData", SaveBody(), player.Ticket);
            auto now = SteadyClock::now();
            // Back to back, the next save is due from the reply on, which puts it behind tasks
            // already due, so players on one connection take turns.
            Schedule(task.Player, task.Op, options.SavesBackToBack ? now : Next(options.SaveIntervalSeconds, task.Due));
            return;
        }
        case Operation::RenewClaim: {
            Outcome o = Call(task.Op, "/Client/ExecuteCloudScript", cloud("UpdateCurrentDeviceId", claim), player.Ticket);
            checkScript(o, true);
            Schedule(task.Player, task.Op, Next(options.ClaimIntervalSeconds, task.Due));
            return;
        }
        case Operation::TitleDataHash: {
            Outcome o = Call(task.Op, "/Client/ExecuteCloudScript", cloud("GetCurrentTitleDataHash", "{}"), player.Ticket);
            // Any FunctionResult is accepted here; just a reported Error fails the call.
            checkScript(o, false);
            Schedule(task.Player, task.Op, Next(options.HashIntervalSeconds, task.Due));
            return;
        }
        case Operation::UpdateStatistics: {
            // Adds 1 to 100, so the value sent grows with each update. It starts from 0 in each
            // run, even for reused accounts.
            player.Score += 1 + static_cast<int32_t>(random() % 100);
            std::string body = "{\"Statistics\":[{\"StatisticName\":" + Quoted(options.StatisticName) +
                               ",\"Value\":" + std::to_string(player.Score) + "}]}";
            Call(task.Op, "/Client/UpdatePlayerStatistics", body, player.Ticket);
            Schedule(task.Player, task.Op, Next(options.StatisticIntervalSeconds, task.Due));
            return;
        }
        case Operation::PurchaseItem: {
            std::string body = "{\"ItemId\":" + Quoted(options.PurchaseItem) +
                               ",\"Price\":" + std::to_string(options.PurchasePrice) +
                               ",\"VirtualCurrency\":" + Quoted(options.PurchaseCurrency) +
                               ",\"StoreId\":" + Quoted(options.PurchaseStore) + "}";
            Call(task.Op, "/Client/PurchaseItem", body, player.Ticket);
            Schedule(task.Player, task.Op, Next(options.PurchaseIntervalSeconds, task.Due));
            return;
        }
    }
}

void PlayerWorker::Run() {
    while (!queue.empty()) {
        // Copied before the pop because Execute pushes follow-up tasks, which may move the queue's
        // storage.
        Task task = queue.top();
        if (task.Due >= deadline) break;
        queue.pop();
        if (task.Due > SteadyClock::now()) std::this_thread::sleep_until(task.Due);
        // Taken before Execute, so the lag holds the wait behind earlier requests and not this
        // one's own time.
        auto late = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - task.Due).count();
        ScheduleLag.Record(late > 0 ? late : 0);
        Execute(task);
    }
}

}  // namespace LoadTest
