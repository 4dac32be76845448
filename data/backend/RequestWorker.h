// RequestWorker: the one thread that carries the client's requests, strictly in the order they
// were queued, so no request overtakes an earlier one (two saves stay in order).
//
// Enqueue may be called from any thread. WaitUntilIdle lets a caller (the game on its way out
// or into the background) wait, bounded, until every queued job has run; Pending names what is
// still waiting. The destructor lets the job in progress finish, drops the jobs not started yet
// and joins the thread; it must not run on the worker itself, nor may WaitUntilIdle.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace InGameData {

class RequestWorker {
public:
    RequestWorker();
    ~RequestWorker();
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    // `label` names the job in Pending (the backend operation).
    void Enqueue(std::function<void()> job, std::string label = {});

    // True once no job is queued or running; false when `timeout` passed first.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    // The labels of the job running and of those queued, in order.
    std::vector<std::string> Pending() const;

private:
    struct Job {
        std::function<void()> Work;
        std::string Label;
    };

    void Run();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::string running;  // the label of the job in progress
    bool busy = false;
    bool stopping = false;
    std::thread thread;  // last: starts once everything above exists
};

}  // namespace InGameData
