// Clock: where the backend reads "now" (UTC). SystemClock is the wall clock; ManualClock is set
// by tests and tools so expiries, leases and weekly resets can be reached on demand.
//
// Both are safe to call from any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/DateTime.h"

namespace Backend {

class Clock {
public:
    virtual ~Clock() = default;
    virtual Utility::DateTime Now() const = 0;
};

class SystemClock final : public Clock {
public:
    Utility::DateTime Now() const override { return Utility::DateTime::UtcNow(); }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(Utility::DateTime start) : ticks(start.Ticks()) {}
    Utility::DateTime Now() const override { return Utility::DateTime(ticks.load()); }
    void Set(Utility::DateTime now) { ticks.store(now.Ticks()); }
    void Advance(Utility::TimeSpan span) { ticks.fetch_add(span.Ticks()); }

private:
    std::atomic<int64_t> ticks;
};

}  // namespace Backend
