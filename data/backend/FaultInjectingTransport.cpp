/*
 * Passes requests to an inner transport, or replaces the outcome with one queued beforehand. Each
 * Send waits out a hold, records the request, takes the front entry of the plan, sleeps for the
 * delay and then acts on the entry. One mutex guards the shared state, and one condition variable
 * serves the hold and both waiting calls, so each waiter tests its own condition again after a
 * wake-up.
 */
#include "data/backend/FaultInjectingTransport.h"

#include <thread>

namespace InGameData {

FaultInjectingTransport::FaultInjectingTransport(std::unique_ptr<IBackendTransport> inner) : inner(std::move(inner)) {}

FaultInjectingTransport::~FaultInjectingTransport() { Release(); }

void FaultInjectingTransport::PassNext(int count) {
    std::lock_guard lock(mutex);
    // A pass takes a place in the queue like any fault: PassNext(2) followed by FailNext(1) fails
    // the third request from now.
    for (int i = 0; i < count; ++i) plan.push_back({Fault::Pass, {}});
}

void FaultInjectingTransport::FailNext(int count) {
    std::lock_guard lock(mutex);
    for (int i = 0; i < count; ++i) plan.push_back({Fault::Fail, {}});
}

void FaultInjectingTransport::DropNext(int count) {
    std::lock_guard lock(mutex);
    for (int i = 0; i < count; ++i) plan.push_back({Fault::Drop, {}});
}

void FaultInjectingTransport::ReplyNext(TransportReply reply) {
    std::lock_guard lock(mutex);
    plan.push_back({Fault::Reply, std::move(reply)});
}

void FaultInjectingTransport::SetDelay(std::chrono::milliseconds value) {
    std::lock_guard lock(mutex);
    delay = value;
}

void FaultInjectingTransport::Hold() {
    std::lock_guard lock(mutex);
    held = true;
}

void FaultInjectingTransport::Release() {
    // Notified under the lock: a released worker may finish and the owner destroy this object
    // as soon as the lock is free.
    std::lock_guard lock(mutex);
    held = false;
    changed.notify_all();
}

void FaultInjectingTransport::WaitUntilHeld(int count) {
    std::unique_lock lock(mutex);
    // Call Hold first: without a hold, Send raises and lowers the count under one lock, and this
    // wait never sees it.
    changed.wait(lock, [&] { return waiting >= count; });
}

std::vector<std::string> FaultInjectingTransport::Operations() const {
    std::lock_guard lock(mutex);
    return operations;
}

std::vector<std::string> FaultInjectingTransport::Bodies() const {
    std::lock_guard lock(mutex);
    return bodies;
}

int FaultInjectingTransport::Completed() const {
    std::lock_guard lock(mutex);
    return completed;
}

void FaultInjectingTransport::WaitUntilCompleted(int count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return completed >= count; });
}

TransportReply FaultInjectingTransport::Send(const TransportRequest& request) {
    std::optional<Planned> fault;
    std::chrono::milliseconds wait;
    {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [&] { return !held; });
        --waiting;
        // Recorded after the hold, so a waiting request is not in Operations yet. The plan is also
        // read only now, so a fault queued during the hold still applies to it.
        operations.push_back(request.Operation);
        bodies.push_back(request.Body);
        if (!plan.empty()) {
            fault = std::move(plan.front());
            plan.pop_front();
        }
        // Copied so that the sleep and the inner call run without the lock, and other threads can
        // go on planning or reading meanwhile.
        wait = delay;
    }
    if (wait.count() > 0) std::this_thread::sleep_for(wait);

    TransportReply reply;
    if (!fault || fault->Kind == Fault::Pass) {
        reply = inner->Send(request);
    } else if (fault->Kind == Fault::Fail) {
        reply.FailureMessage = "injected failure: the backend could not be reached";
    } else if (fault->Kind == Fault::Drop) {
        // The inner transport does the work, so its side effects remain; only its reply is
        // discarded.
        inner->Send(request);
        reply.FailureMessage = "injected failure: the reply was lost";
    } else {
        reply = std::move(fault->Reply);
    }
    std::lock_guard lock(mutex);
    // Counted just before returning, so a thread woken by WaitUntilCompleted may run before the
    // caller has the reply.
    ++completed;
    changed.notify_all();
    return reply;
}

}  // namespace InGameData
