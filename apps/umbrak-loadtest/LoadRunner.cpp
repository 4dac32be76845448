/*
 * Splits the simulated players over worker threads, waits for them and folds their separate
 * results into one report. Workers share nothing they write, so no locks are needed: results are
 * read only after the joins. They all get the same start and deadline, which puts their schedules
 * on one time line.
 */
#include "apps/umbrak-loadtest/LoadRunner.h"

#include <memory>
#include <thread>

#include "apps/umbrak-loadtest/PlayerWorker.h"

namespace LoadTest {

LoadRunner::LoadRunner(const LoadTestOptions& options, const LoopbackTarget& target)
    : options(options), target(target) {}

LoadReport LoadRunner::Run() {
    int workerCount = std::min(options.Connections, options.Players);
    // 50 ms ahead, to leave time for building the workers before the first login is due; building
    // that takes longer shows up as schedule lag.
    auto start = SteadyClock::now() + std::chrono::milliseconds(50);
    auto deadline = start + std::chrono::duration_cast<SteadyClock::duration>(
                                std::chrono::duration<double>(options.DurationSeconds));
    std::vector<std::unique_ptr<PlayerWorker>> workers;
    for (int w = 0; w < workerCount; ++w) {
        std::vector<int> players;
        // Striping gives each connection logins from the whole ramp-up: with 100 players and 32
        // workers, worker 0 gets 0, 32, 64 and 96, worker 4 gets 4, 36 and 68.
        for (int p = w; p < options.Players; p += workerCount) players.push_back(p);
        workers.push_back(std::make_unique<PlayerWorker>(options, target, std::move(players), start, deadline,
                                                         options.Seed * 1000003 + static_cast<uint64_t>(w)));
    }
    std::vector<std::thread> threads;
    for (auto& worker : workers) threads.emplace_back([&worker] { worker->Run(); });
    for (auto& t : threads) t.join();
    auto finished = SteadyClock::now();

    LoadReport report;
    report.Options = options;
    // Measured up to the last join, since workers may finish before or after the deadline.
    report.ElapsedSeconds = std::chrono::duration<double>(finished - start).count();
    report.Total.Name = "total";
    for (size_t op = 0; op < OperationCount; ++op) {
        OperationReport merged;
        merged.Name = std::string(OperationNames[op]);
        for (auto& worker : workers) {
            const OperationReport& part = worker->Operations[op];
            merged.Count += part.Count;
            merged.Errors += part.Errors;
            for (const auto& [name, count] : part.ErrorNames) merged.ErrorNames[name] += count;
            merged.Latency.Merge(part.Latency);
        }
        if (merged.Count == 0) continue;
        report.Total.Count += merged.Count;
        report.Total.Errors += merged.Errors;
        report.Total.Latency.Merge(merged.Latency);
        report.Operations.push_back(std::move(merged));
    }
    for (auto& worker : workers) {
        report.PlayersLoggedIn += worker->PlayersLoggedIn;
        report.ScheduleLag.Merge(worker->ScheduleLag);
    }
    return report;
}

}  // namespace LoadTest
