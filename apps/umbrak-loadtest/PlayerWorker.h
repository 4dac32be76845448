// PlayerWorker: one connection's share of a load test — its players' schedules in a queue
// ordered by due time, executed one request at a time on one keep-alive connection.
//
// Created and Run by LoadRunner on a thread of its own; results are read after Run returns.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/umbrak-loadtest/LoadReport.h"
#include "apps/umbrak-loadtest/LoadTestOptions.h"
#include "apps/umbrak-loadtest/LoopbackTarget.h"
#include "apps/umbrak-loadtest/Operation.h"

namespace httplib {
class Client;
}

namespace LoadTest {

using SteadyClock = std::chrono::steady_clock;

class PlayerWorker {
public:
    // `players`: global player indexes (device ids derive from them).
    PlayerWorker(const LoadTestOptions& options, const LoopbackTarget& target, std::vector<int> players,
                 SteadyClock::time_point start, SteadyClock::time_point deadline, uint64_t seed);
    ~PlayerWorker();
    PlayerWorker(const PlayerWorker&) = delete;
    PlayerWorker& operator=(const PlayerWorker&) = delete;

    void Run();

    std::array<OperationReport, OperationCount> Operations;
    LatencyHistogram ScheduleLag;
    int PlayersLoggedIn = 0;

private:
    struct Player {
        std::string DeviceId;
        std::string Ticket;
        int32_t Score = 0;
        bool LoggedIn = false;
    };
    struct Task {
        SteadyClock::time_point Due;
        size_t Player;
        Operation Op;
        bool operator>(const Task& other) const { return Due > other.Due; }
    };
    struct Outcome {
        bool Ok = false;
        std::string Error;
        nlohmann::json Data;
    };

    void Execute(const Task& task);
    Outcome Call(Operation op, const std::string& path, const std::string& body, const std::string& ticket);
    void Schedule(size_t player, Operation op, SteadyClock::time_point due);
    // The next run of a periodic action: the interval with ±20 % jitter.
    SteadyClock::time_point Next(double intervalSeconds, SteadyClock::time_point from);
    void StartPeriodic(size_t player, SteadyClock::time_point now);
    std::string SaveBody();

    const LoadTestOptions& options;
    std::unique_ptr<httplib::Client> client;
    std::vector<Player> players;
    std::priority_queue<Task, std::vector<Task>, std::greater<Task>> queue;
    SteadyClock::time_point deadline;
    std::mt19937_64 random;
    std::string payloadPool;
};

}  // namespace LoadTest
