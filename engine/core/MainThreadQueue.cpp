/*
 * Passes closures between threads through two vectors: Post appends to one under the mutex, and
 * Drain swaps it with the other and runs that batch unlocked.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/EngineLog.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex);
        // Swapping under the lock and running outside it lets work() call Post without deadlocking
        // on the non-recursive mutex or growing the vector being iterated.
        running.swap(queue);
    }
    const std::size_t n = running.size();
    for (auto& work : running) {
        try {
            work();
        } catch (const std::exception& e) {
            EngineLog::Error(std::string("Exception in a main-thread completion: ") + e.what());
        } catch (...) {
            EngineLog::Error("Unknown exception in a main-thread completion");
        }
    }
    running.clear();
    return n;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

}  // namespace Engine
