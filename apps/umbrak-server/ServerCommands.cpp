/*
 * Turns each command's options into a run of the backend and an exit code. Serve and Import check
 * their arguments, build the settings from options and environment variables, then open a
 * BackendHost; Migrate works on the storage layer directly, and DevKeys touches no database. Log
 * lines go to stderr through spdlog, while results go to stdout. Serve is the only command that
 * starts a thread here: it waits for a stop signal and ends the server while the main thread is
 * inside Run.
 */
#include "apps/umbrak-server/ServerCommands.h"

#include <filesystem>

#include <pthread.h>
#include <signal.h>
#include <sodium.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "backend/BackendHost.h"
#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "backend/core/SessionService.h"
#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "backend/core/economy/EconomyEnvironment.h"
#include "backend/http/HttpServer.h"
#include "backend/storage/OpenDatabase.h"

namespace UmbrakServer {

namespace {

using Backend::BackendHost;
using Backend::BackendHostOptions;
using Backend::BackendSettings;

// spdlog throws when a logger name is registered twice, so the static flag makes later calls do
// nothing. The flag has no lock and relies on calls coming from one thread.
void SetUpLogging() {
    static bool done = false;
    if (done) return;
    done = true;
    spdlog::set_default_logger(spdlog::stderr_color_mt("umbrak-server"));
    // The Z in the pattern is literal text; it is true only because the time type is set to UTC.
    spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%eZ %l %v", spdlog::pattern_time_type::utc);
}

int Fail(const std::string& message) {
    std::cerr << "umbrak-server: " << message << std::endl;
    return 1;
}

int Usage(const std::string& message) {
    std::cerr << "umbrak-server: " << message << std::endl;
    return 2;
}

// An unset variable and an empty one both come back as "". The null test is needed because a
// std::string must not be built from a null pointer.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An empty titleId leaves the default that BackendSettings carries. Keys that are not set become
// empty strings, which Serve tests for when it warns about the secret key.
BackendSettings SettingsFromEnvironment(const std::string& titleId) {
    BackendSettings settings;
    if (!titleId.empty()) settings.TitleId = titleId;
    settings.SecretKey = Environment("UMBRAK_SECRET_KEY");
    settings.DevelopmentIdentityKey = Environment("UMBRAK_DEV_IDENTITY_KEY");
    return settings;
}

// Reads "now" or exactly twelve digits: 202503071430 gives year 2025, month 3, day 7, 14:30.
// Anything else gives nullopt.
std::optional<Utility::DateTime> ParseScheduleStart(const std::string& text) {
    if (text == "now") {
        Utility::DateTime now = Utility::DateTime::UtcNow();
        // Taking off the remainder rounds down to the whole minute, the same precision as the
        // written form: 10:15:42 becomes 10:15:00.
        return Utility::DateTime(now.Ticks() - now.Ticks() % Utility::TimeSpan::TicksPerMinute);
    }
    // With length and digits settled here, none of the std::stoi calls below can throw.
    if (text.size() != 12 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(4, 2)), day = std::stoi(text.substr(6, 2));
    int hour = std::stoi(text.substr(8, 2)), minute = std::stoi(text.substr(10, 2));
    // Twelve digits can still name no real date, such as month 13, so this is asked before the
    // DateTime is built.
    if (!Utility::DateTime::IsValid(year, month, day, hour, minute, 0)) return std::nullopt;
    return Utility::DateTime(year, month, day, hour, minute);
}

}  // namespace

// Splits at the colon after the closing bracket, or without brackets at the last colon. For
// "localhost:8080" the colon is at 9, giving Host "localhost" and Port 8080. The brackets
// themselves are not kept in Host.
std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
    ListenAddress address;
    size_t colon;
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
        address.Host = text.substr(1, close - 1);
        colon = close + 1;
    } else {
        colon = text.rfind(':');
        if (colon == std::string::npos) return std::nullopt;
        address.Host = text.substr(0, colon);
    }
    std::string port = text.substr(colon + 1);
    // Five digits at most keep std::stoi within int; 99999 gets through here and is refused by the
    // range test below. Port 0 is accepted and means any free port.
    if (address.Host.empty() || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    address.Port = std::stoi(port);
    if (address.Port > 65535) return std::nullopt;
    return address;
}

int Serve(const ServeOptions& options) {
    SetUpLogging();
    std::optional<ListenAddress> listen = ParseListenAddress(options.Listen);
    if (!listen) return Usage("--listen must be HOST:PORT (for example 127.0.0.1:8080), not '" + options.Listen + "'");
    if (options.Threads < 1) return Usage("--threads must be at least 1");
    if (options.LeaseSeconds < 1) return Usage("--lease-seconds must be at least 1");

    // Signals are taken by one watcher thread; every other thread (the HTTP pool included,
    // created later) inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // sigtimedwait needs the signals blocked: otherwise SIGTERM would take its default action and
    // end the process. A signal that arrives while the database is being opened stays pending
    // until the watcher asks for it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    BackendHostOptions hostOptions;
    hostOptions.Settings = SettingsFromEnvironment(options.TitleId);
    // Environment is passed as the lookup function, and a bad economy variable counts as a usage
    // error, with exit code 2.
    if (Backend::Status economy = Backend::Economy::ReadEconomyEnvironment(hostOptions.Settings.Economy, Environment);
        !economy)
        return Usage(economy.Error().Message);
    hostOptions.Settings.DeviceLeaseSeconds = options.LeaseSeconds;
    hostOptions.Settings.RateLimitPerMinute = options.RateLimitPerMinute;
    hostOptions.Settings.MaxRequestBodyBytes = options.MaxBodyBytes;
    auto host = BackendHost::Open(options.Database, hostOptions);
    if (!host) return Fail("cannot open database: " + host.Error().Message);
    BackendHost& backend = *host.Value();
    if (backend.Settings().SecretKey.empty())
        spdlog::warn("UMBRAK_SECRET_KEY is not set: Admin and Server calls are refused");
    // Purging is housekeeping: if it fails, serving goes on without a log line.
    if (auto purged = backend.Services().Sessions.PurgeExpired(); purged && purged.Value() > 0)
        spdlog::info("removed {} expired sessions", purged.Value());

    Backend::Http::HttpServerSettings http;
    http.Host = listen->Host;
    http.Port = listen->Port;
    http.Threads = options.Threads;
    http.AccessLog = options.AccessLog;
    if (!options.WebDir.empty()) {
        std::error_code error;
        // The overload with an error_code returns false for a missing or unreadable folder instead
        // of throwing.
        if (!std::filesystem::is_regular_file(std::filesystem::path(options.WebDir) / "index.html", error))
            return Usage("--web: " + options.WebDir + " has no index.html (build it with: bash scripts/web)");
        http.WebDir = options.WebDir;
    }
    Backend::Http::HttpServer server(backend, http);
    // Binding comes before the watcher starts, so this return leaves no running thread. Returning
    // later without a join would destroy a joinable std::thread, which terminates the process.
    if (auto bound = server.Bind(); !bound) return Fail(bound.Error().Message);

    std::atomic<bool> finished{false};
    // The lambda holds references to signals, server and finished, all locals of Serve, so it must
    // be joined before they go out of scope.
    std::thread watcher([&] {
        // 200,000,000 ns is 0.2 s: if Run returns without a signal, the watcher sees finished, and
        // the join ends, within about that time.
        timespec slice{0, 200'000'000};
        while (!finished) {
            siginfo_t info;
            int signal = sigtimedwait(&signals, &info, &slice);
            // A negative result is a timeout or an interrupted wait; either way the loop looks at
            // finished again.
            if (signal < 0) continue;
            spdlog::info("{} received: finishing in-flight requests", signal == SIGTERM ? "SIGTERM" : "SIGINT");
            server.Stop();
            return;
        }
    });

    spdlog::info("serving {} on {}:{} (title {})", backend.Database().Describe(), listen->Host, server.BoundPort(),
                 backend.Settings().TitleId);
    // BoundPort, not listen->Port, because a request for port 0 gets its real number only from
    // Bind. std::endl flushes, so a program reading stdout through a pipe gets the line at once.
    std::cout << "listening on " << listen->Host << ":" << server.BoundPort() << std::endl;
    server.Run();
    finished = true;
    watcher.join();
    spdlog::info("stopped");
    return 0;
}

int Import(const ImportOptions& options) {
    SetUpLogging();
    std::optional<Utility::DateTime> start;
    if (!options.ScheduleStart.empty()) {
        // Checked before the database is opened, so a mistyped date ends with code 2 and touches
        // nothing.
        start = ParseScheduleStart(options.ScheduleStart);
        if (!start)
            return Usage("--schedule-start must be a yyyyMMddHHmm date or 'now', not '" + options.ScheduleStart + "'");
    }
    BackendHostOptions hostOptions;
    hostOptions.Settings = SettingsFromEnvironment(options.TitleId);
    auto host = BackendHost::Open(options.Database, hostOptions);
    if (!host) return Fail("cannot open database: " + host.Error().Message);
    Backend::ImportOptions importOptions{options.ContentDir, start};
    std::vector<std::string> log;
    Backend::Status imported = host.Value()->Services().Importer.Import(importOptions, host.Value()->Services(), log);
    // Printed before the result is checked, so the lines gathered up to a failure are shown too.
    for (const std::string& line : log) std::cout << line << "\n";
    std::cout.flush();
    if (!imported) return Fail("import failed: " + imported.Error().Message);
    std::cout << "imported " << options.ContentDir << " into " << host.Value()->Database().Describe() << std::endl;
    return 0;
}

int Migrate(const std::string& database) {
    SetUpLogging();
    std::unique_ptr<Backend::Storage::Database> db;
    Backend::Storage::StorageStatus opened = Backend::Storage::OpenDatabase(database, db);
    if (!opened.Ok()) return Fail("cannot open database: " + opened.Message());
    std::vector<Backend::Storage::MigrationInfo> pending;
    // The list is taken before Migrate runs because it supplies both the "applying" lines and the
    // count in the last message. With nothing pending the count is 0 and the command still
    // succeeds.
    if (auto checked = db->PendingMigrations(pending); !checked.Ok()) return Fail(checked.Message());
    for (const auto& m : pending) std::cout << "applying " << m.Version << " " << m.Name << "\n";
    if (auto migrated = db->Migrate(); !migrated.Ok()) return Fail(migrated.Message());
    std::cout << db->Describe() << ": schema is current (" << pending.size() << " migration(s) applied now)"
              << std::endl;
    return 0;
}

int DevKeys() {
    // sodium_init returns 1 when the library was already initialised, so only a negative value is
    // a failure. It has to precede the random bytes.
    if (sodium_init() < 0) return Fail("the crypto library cannot start");
    unsigned char identity[32];
    randombytes_buf(identity, sizeof identity);
    // Two hex digits per byte plus the terminating zero: 32 * 2 + 1 = 65 characters.
    char identityHex[sizeof identity * 2 + 1];
    sodium_bin2hex(identityHex, sizeof identityHex, identity, sizeof identity);
    // sodium_memzero is used because a plain memset of a buffer that is not read again may be
    // optimised away.
    sodium_memzero(identity, sizeof identity);
    // The two halves belong together: receipts signed with the secret key printed below are
    // checked with this public key, so replace both at once.
    const Backend::Economy::DevelopmentReceiptKeys receipt = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    std::cout << "# Development keys made now. Keep them out of the repository; see docs/backend.md.\n"
              << "# server and game: signs and checks development Facebook/Google sign-in tokens\n"
              << "UMBRAK_DEV_IDENTITY_KEY=" << identityHex << "\n"
              << "# server: checks the receipts of the game's development store\n"
              << "UMBRAK_DEV_RECEIPT_PUBLIC_KEY=" << receipt.PublicKeyHex << "\n"
              << "# game: signs its development store's receipts\n"
              << "UMBRAK_DEV_STORE_KEY=" << receipt.SecretKeyHex << std::endl;
    return 0;
}

}  // namespace UmbrakServer
