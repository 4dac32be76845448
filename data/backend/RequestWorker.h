// RequestWorker: the one thread that carries the client's requests, strictly in the order they
// were queued, so no request overtakes an earlier one (two saves stay in order).
//
// Enqueue may be called from any thread. The destructor lets the job in progress finish, drops
// the jobs not started yet and joins the thread; it must not run on the worker itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace InGameData {

class RequestWorker {
public:
    RequestWorker();
    ~RequestWorker();
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    void Enqueue(std::function<void()> job);

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;  // last: starts once everything above exists
};

}  // namespace InGameData
