// FaultInjectingTransport: wraps a real transport and, on demand, makes requests fail the ways
// a network does — no reply (the request never arrives), a lost reply (it arrives but the
// answer does not), a given reply, or a hold that keeps the worker waiting until released —
// so failure paths and ordering are testable without timing.
//
// Configured from any thread (tests), used from the worker thread; every member is
// thread-safe. The hold makes a test's assertions independent of how fast the worker runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/backend/IBackendTransport.h"

namespace InGameData {

class FaultInjectingTransport final : public IBackendTransport {
public:
    explicit FaultInjectingTransport(std::unique_ptr<IBackendTransport> inner);
    ~FaultInjectingTransport() override;

    // The next `count` requests go through untouched, so a fault planned after them lands on a
    // given later request however the calls are spread over frames.
    void PassNext(int count);
    // The next `count` requests get no reply and never reach the inner transport.
    void FailNext(int count);
    // The next `count` requests reach the inner transport, but their replies are lost.
    void DropNext(int count);
    // The next request gets `reply` instead of reaching the inner transport.
    void ReplyNext(TransportReply reply);
    // Every request waits this long before it is sent (zero: none).
    void SetDelay(std::chrono::milliseconds delay);
    // Requests wait before being sent until Release (or the destructor).
    void Hold();
    void Release();
    // Blocks until `count` requests are waiting at the hold.
    void WaitUntilHeld(int count);

    // Operations in the order they reached this transport, and how many replies it gave.
    std::vector<std::string> Operations() const;
    std::vector<std::string> Bodies() const;
    int Completed() const;
    // Blocks until `count` requests have completed here (injected or real).
    void WaitUntilCompleted(int count);

    TransportReply Send(const TransportRequest& request) override;

private:
    enum class Fault { Pass, Fail, Drop, Reply };
    struct Planned {
        Fault Kind;
        TransportReply Reply;
    };

    std::unique_ptr<IBackendTransport> inner;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Planned> plan;
    std::chrono::milliseconds delay{0};
    bool held = false;
    int waiting = 0;
    int completed = 0;
    std::vector<std::string> operations;
    std::vector<std::string> bodies;
};

}  // namespace InGameData
