// MainThreadQueue: where worker threads hand work back to the main thread.
//
// Post may be called from any thread. Drain runs on the main thread at the start of each frame
// and calls the posted functions in posting order; a function posted while a drain is running
// waits for the next drain, so a completion that posts another cannot starve the frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Returns how many functions ran.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::vector<std::function<void()>> running;
};

}  // namespace Engine
