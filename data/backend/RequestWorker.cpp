#include "data/backend/RequestWorker.h"

#include <exception>
#include <string>

#include "engine/core/EngineLog.h"

namespace InGameData {

RequestWorker::RequestWorker() : thread([this] { Run(); }) {}

RequestWorker::~RequestWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    thread.join();
}

void RequestWorker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void RequestWorker::Run() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // A job that throws must not take the thread (and every later request) with it.
        try {
            job();
        } catch (const std::exception& e) {
            Engine::EngineLog::Error(std::string("backend request failed unexpectedly: ") + e.what());
        } catch (...) {
            Engine::EngineLog::Error("backend request failed unexpectedly");
        }
    }
}

}  // namespace InGameData
