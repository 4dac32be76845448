/*
 * Sets up a complete backend for benchmarks, one per storage kind, and shares it between all
 * benchmark threads. Get starts it on first request; Start then prepares a private database, opens
 * the host, serves it over loopback HTTP, logs in the players and writes their first saves. The
 * destructor takes this apart in reverse and also cleans up after a Start that failed halfway.
 * SaveValue supplies repeatable save contents for the warm-up and the benchmarks.
 */
#include "bench/backend/BenchBackend.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "backend/api/Endpoint.h"
#include "backend/http/HttpServer.h"

namespace Bench {

// The thread runs http's loop, so it must be stopped and joined before this struct is destroyed;
// destroying a joinable std::thread terminates the process.
struct BenchBackend::Server {
    std::unique_ptr<Backend::Http::HttpServer> http;
    std::thread thread;
};

namespace {

// Runs one statement that returns no rows, on a connection of its own. Returns an empty string on
// success and the libpq message otherwise.
std::string AdminSql(const std::string& url, const std::string& sql) {
    PGconn* conn = PQconnectdb(url.c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        // Without this, libpq prints notices to stderr, such as the list of objects a DROP ...
        // CASCADE removes.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        PGresult* r = PQexec(conn, sql.c_str());
        // The message belongs to the result, so it is copied before PQclear frees it.
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQresultErrorMessage(r);
        PQclear(r);
    }
    // libpq requires PQfinish even for a connection that failed to open.
    PQfinish(conn);
    return error;
}

}  // namespace

// The lock is held through the whole start, so threads asking for the same kind wait and then
// share one instance. A failure is remembered with its reason and not retried. The returned
// pointer stays owned by the static map; callers must not delete it.
BenchBackend* BenchBackend::Get(const std::string& kind, std::string& why) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<BenchBackend>> ready;
    static std::map<std::string, std::string> unavailable;
    std::lock_guard lock(mutex);
    if (auto it = ready.find(kind); it != ready.end()) return it->second.get();
    if (auto it = unavailable.find(kind); it != unavailable.end()) {
        why = it->second;
        return nullptr;
    }
    std::unique_ptr<BenchBackend> backend(new BenchBackend());
    // On failure the unique_ptr destroys the half-started backend, and its destructor removes
    // whatever was already created.
    if (!backend->Start(kind, why)) {
        unavailable[kind] = why;
        return nullptr;
    }
    return (ready[kind] = std::move(backend)).get();
}

// Returns false with the reason in why at the first step that fails. Members are filled in as each
// step succeeds, which is how the destructor knows what to undo.
bool BenchBackend::Start(const std::string& kind, std::string& why) {
    std::string url;
    if (kind == "sqlite") {
        directory = (std::filesystem::temp_directory_path() / ("umbrak-bench-" + std::to_string(::getpid()))).string();
        // A directory left by an earlier process with the same id would bring old data into the
        // run.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        url = "sqlite:" + directory + "/bench.db";
    } else if (kind == "postgres") {
        const char* server = std::getenv("UMBRAK_BENCH_POSTGRES_URL");
        if (!server || !*server) {
            why = "UMBRAK_BENCH_POSTGRES_URL is not set (bench/run-backend.sh starts a server)";
            return false;
        }
        serverUrl = server;
        cleanupSchema = "bench_" + std::to_string(::getpid());
        if (std::string error = AdminSql(serverUrl, "CREATE SCHEMA " + cleanupSchema); !error.empty()) {
            why = "cannot create the benchmark schema: " + error;
            // The schema was not created by this run, so its name is cleared to keep the
            // destructor from dropping it.
            cleanupSchema.clear();
            return false;
        }
        // Joins with & when the URL already has a query, so ?a=1 becomes ?a=1&schema=bench_42 for
        // process 42.
        url = serverUrl + (serverUrl.find('?') == std::string::npos ? "?" : "&") + "schema=" + cleanupSchema;
    } else {
        why = "unknown storage kind " + kind;
        return false;
    }

    Backend::BackendHostOptions options;
    options.Settings.RateLimitPerMinute = 0;
    options.MigrateOnOpen = true;
    auto opened = Backend::BackendHost::Open(url, options);
    if (!opened) {
        why = opened.Error().Message;
        return false;
    }
    host = std::move(opened).Value();

    Backend::Http::HttpServerSettings http;
    http.Host = "127.0.0.1";
    // Port 0 lets the system pick a free port; the real number is known only after Bind.
    http.Port = 0;
    http.AccessLog = false;
    server = std::make_unique<Server>();
    server->http = std::make_unique<Backend::Http::HttpServer>(*host, http);
    if (auto bound = server->http->Bind(); !bound) {
        why = bound.Error().Message;
        return false;
    }
    port = server->http->BoundPort();
    // The thread starts only after Bind succeeded. It captures this, so the object must stay at
    // its address, which holding it by unique_ptr ensures.
    server->thread = std::thread([this] { server->http->Run(); });

    for (int i = 0; i < Players; ++i) {
        nlohmann::json login = {{"AndroidDeviceId", "bench-device-" + std::to_string(i)},
                                {"CreateAccount", true},
                                {"TitleId", host->Settings().TitleId}};
        std::string body = login.dump();
        Backend::Api::ApiRequest request;
        request.Path = "/Client/LoginWithAndroidDeviceID";
        request.Body = body;
        Backend::Api::ApiResponse response = host->Endpoint().Handle(request);
        // With exceptions off, a malformed reply gives a discarded value, which the next check
        // turns into an ordinary failure.
        nlohmann::json reply = nlohmann::json::parse(response.Body, nullptr, false);
        if (reply.is_discarded() || !reply.contains("data")) {
            why = "bench login failed: " + response.Body;
            return false;
        }
        players.push_back({reply["data"]["PlayFabId"].get<std::string>(), reply["data"]["SessionTicket"].get<std::string>()});
    }
    // Warm-up: every player's rows exist and the database files have grown (SQLite has also
    // gone through its first checkpoints), so no benchmark pays for a fresh database.
    for (int round = 0; round < 3; ++round)
        for (const BenchPlayer& player : players) {
            nlohmann::json data = nlohmann::json::object();
            for (int k = 0; k < SaveKeys; ++k) data["save_" + std::to_string(k)] = SaveValue(round, k);
            std::string body = nlohmann::json{{"Data", data}}.dump();
            Backend::Api::ApiRequest request;
            request.Path = "/Client/UpdateUserData";
            request.Headers = {{"X-Authorization", player.Ticket}};
            request.Body = body;
            if (host->Endpoint().Handle(request).HttpStatus != 200) {
                why = "bench warm-up save failed";
                return false;
            }
        }
    return true;
}

// Order matters: the server holds a reference to the host, so its loop is stopped, joined and
// destroyed first. The host goes next, before the schema and directory its database uses are
// removed.
BenchBackend::~BenchBackend() {
    if (server && server->thread.joinable()) {
        server->http->Stop();
        server->thread.join();
    }
    server.reset();
    host.reset();
    if (!cleanupSchema.empty()) AdminSql(serverUrl, "DROP SCHEMA " + cleanupSchema + " CASCADE");
    if (!directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

// Cuts a window of SaveBytesPerKey characters out of a fixed pool twice that long. The offset is
// below SaveBytesPerKey, so the window always fits. Save 1, key 2 gives 131 + 1954 = 2085 before
// the modulo, so different saves and keys usually start elsewhere. Both arguments must be
// non-negative.
std::string BenchBackend::SaveValue(int save, int key) {
    static const std::string pool = [] {
        std::string text(SaveBytesPerKey * 2, ' ');
        // The fixed seed makes the pool identical in every run, keeping results comparable.
        uint32_t state = 12345;
        // These 64 characters need no escaping in JSON, so values can be pasted straight into a
        // request body.
        static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (char& c : text) {
            state = state * 1664525u + 1013904223u;
            // Takes the top byte because the low bits of such a generator repeat quickly; 256
            // divides evenly by 64, so no character is favoured.
            c = alphabet[(state >> 24) % 64];
        }
        return text;
    }();
    size_t offset = static_cast<size_t>((save * 131 + key * 977) % SaveBytesPerKey);
    return pool.substr(offset, SaveBytesPerKey);
}

}  // namespace Bench
