// The commands of umbrak-server: serve, import, migrate, dev-keys.
//
// Each returns the process exit code: 0 success, 1 a runtime failure (database, address,
// content), 2 bad arguments. Messages go to stderr and name what is wrong. Called once from
// main() on the main thread.
#pragma once

#include <optional>
#include <string>

namespace UmbrakServer {

struct ServeOptions {
    std::string Database;
    std::string Listen = "127.0.0.1:8080";
    std::string TitleId;            // empty: the default title id
    int Threads = 64;
    int LeaseSeconds = 180;
    int RateLimitPerMinute = 600;
    size_t MaxBodyBytes = 8 * 1024 * 1024;
    bool AccessLog = true;
    std::string WebDir;             // non-empty: also serve these files (the browser build)
};

struct ImportOptions {
    std::string Database;
    std::string ContentDir;
    std::string ScheduleStart;      // empty, "now" or yyyyMMddHHmm
    std::string TitleId;
};

int Serve(const ServeOptions& options);
int Import(const ImportOptions& options);
int Migrate(const std::string& database);
// Prints a new set of development keys as NAME=value lines: the identity key (server and game),
// the receipt public key (server) and the receipt signing key (game).
int DevKeys();

// "HOST:PORT" or "[IPv6]:PORT"; nullopt when malformed.
struct ListenAddress {
    std::string Host;
    int Port = 0;
};
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

}  // namespace UmbrakServer
