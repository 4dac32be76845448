// BenchBackend: one storage kind ready for benchmarking — the database, a backend host on it
// with logged-in players, and an HTTP server on a loopback port — built once per process and
// shared by the benchmark threads.
//
// "sqlite" lives in a temporary directory; "postgres" in a fresh schema on the server named by
// UMBRAK_BENCH_POSTGRES_URL (bench/run-backend.sh starts one). Both are removed at exit.
// Get() is thread-safe; players are split so that concurrent threads never share one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/BackendHost.h"
#include "backend/storage/Database.h"

namespace Bench {

struct BenchPlayer {
    std::string PlayFabId;
    std::string Ticket;
};

class BenchBackend {
public:
    static constexpr int Players = 256;
    static constexpr int SaveKeys = 5;
    static constexpr int SaveBytesPerKey = 4096;  // a save of 20 KiB, as the game writes

    // nullptr (and `why` set) when the kind is not available here.
    static BenchBackend* Get(const std::string& kind, std::string& why);

    Backend::Storage::Database& Database() { return host->Database(); }
    Backend::BackendHost& Host() { return *host; }
    int Port() const { return port; }
    const std::vector<BenchPlayer>& PlayersList() const { return players; }
    // The i-th save value of a key: 4 KiB of text that differs from save to save.
    static std::string SaveValue(int save, int key);

    ~BenchBackend();

private:
    BenchBackend() = default;
    bool Start(const std::string& kind, std::string& why);

    struct Server;
    std::string cleanupSchema;  // postgres: dropped at exit
    std::string serverUrl;
    std::string directory;      // sqlite: removed at exit
    std::unique_ptr<Backend::BackendHost> host;
    std::unique_ptr<Server> server;
    int port = 0;
    std::vector<BenchPlayer> players;
};

}  // namespace Bench
