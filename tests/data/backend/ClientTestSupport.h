// Helpers of the backend client suites: a temporary directory, a recorder of callback outcomes,
// and a pump that drains the main-thread queue until the answers expected have arrived.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "data/backend/BackendError.h"
#include "data/backend/IBackendClient.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/support/TempDirectory.h"

namespace InGameData::Testing {

struct TempDirectory : UmbrakTesting::TempDirectory {
    TempDirectory() : UmbrakTesting::TempDirectory("umbrak-client") {}
};

// One call's outcome: how many callbacks ran, on which thread, with what.
template <typename Result>
struct Outcome {
    int Calls = 0;
    std::optional<Result> Value;
    std::optional<BackendError> Error;
    std::thread::id Thread;

    SuccessCallback<Result> OnSuccess() {
        return [this](const Result& result) {
            ++Calls;
            Value = result;
            Thread = std::this_thread::get_id();
        };
    }
    ErrorCallback OnError() {
        return [this](const BackendError& error) {
            ++Calls;
            Error = error;
            Thread = std::this_thread::get_id();
        };
    }
    bool Done() const { return Calls > 0; }
};

// Drains `queue` until `done` holds. The bound only turns a lost answer into a failure instead
// of a hang, and is generous because a loaded machine can make a first run's content import
// slow; nothing here measures speed. Giving up ends the process: the callbacks still pending
// would write into outcomes that no longer exist.
inline bool PumpUntil(Engine::MainThreadQueue& queue, const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (!done()) {
        if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "no answer from the backend client within 10 minutes";
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
    return true;
}

template <typename... O>
bool Pump(Engine::MainThreadQueue& queue, O&... outcomes) {
    return PumpUntil(queue, [&] { return (outcomes.Done() && ...); });
}

}  // namespace InGameData::Testing
