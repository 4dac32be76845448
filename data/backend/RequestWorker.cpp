/*
 * Runs queued jobs one at a time on its own thread. The public methods and Run meet through one
 * mutex that guards the queue, the running label and the busy and stopping flags. Jobs run with
 * that mutex released, so callers can queue more or ask for Pending meanwhile.
 */
#include "data/backend/RequestWorker.h"

#include <exception>
#include <string>

#include "engine/core/EngineLog.h"

namespace InGameData {

RequestWorker::RequestWorker() : thread([this] { Run(); }) {}

RequestWorker::~RequestWorker() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the worker cannot test its wait condition, miss the flag and
        // then sleep through the notification.
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    idle.notify_all();
    thread.join();
}

void RequestWorker::Enqueue(std::function<void()> job, std::string label) {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        jobs.push_back({std::move(job), std::move(label)});
    }
    wake.notify_one();
}

bool RequestWorker::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // An empty queue is not enough: the last job has already left it while still running, which
    // busy covers.
    return idle.wait_for(lock, timeout, [this] { return stopping || (!busy && jobs.empty()); });
}

std::vector<std::string> RequestWorker::Pending() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> labels;
    if (busy) labels.push_back(running);
    for (const auto& job : jobs) labels.push_back(job.Label);
    return labels;
}

void RequestWorker::Run() {
    while (true) {
        // Scoped to one pass, so a finished job's captures are destroyed before busy is cleared
        // and without the lock held.
        Job job;
        {
            std::unique_lock lock(mutex);
            busy = false;
            running.clear();
            if (jobs.empty()) idle.notify_all();
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            running = job.Label;
        }
        // A job that throws must not take the thread (and every later request) with it.
        try {
            job.Work();
        } catch (const std::exception& e) {
            Engine::EngineLog::Error(std::string("backend request failed unexpectedly: ") + e.what());
        } catch (...) {
            Engine::EngineLog::Error("backend request failed unexpectedly");
        }
    }
}

}  // namespace InGameData
