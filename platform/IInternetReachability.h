// IInternetReachability: whether the backend can be reached (the game's InternetIsReachable).
//
// InternetIsReachable is called on the main thread. AlwaysReachable serves the embedded backend;
// LastRequestReachability follows the outcome of the latest backend request (HTTP) and may be
// told outcomes from any thread; FakeReachability is set by tests.
#pragma once

#include <atomic>

namespace Platform {

class IInternetReachability {
public:
    virtual ~IInternetReachability() = default;
    virtual bool InternetIsReachable() const = 0;
};

class AlwaysReachable final : public IInternetReachability {
public:
    bool InternetIsReachable() const override { return true; }
};

class LastRequestReachability final : public IInternetReachability {
public:
    // Reachable until a request says otherwise.
    bool InternetIsReachable() const override { return reachable.load(); }
    void RecordOutcome(bool delivered) { reachable.store(delivered); }

private:
    std::atomic<bool> reachable{true};
};

class FakeReachability final : public IInternetReachability {
public:
    bool InternetIsReachable() const override { return reachable; }
    void Set(bool value) { reachable = value; }

private:
    bool reachable = true;
};

}  // namespace Platform
