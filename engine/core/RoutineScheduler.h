// RoutineScheduler: keeps the started routines of every component and resumes those whose wait
// is over, once per frame, in the order they were started.
//
// Owned by the Application; components reach it through StartRoutine/StopRoutine. Stopping a
// routine from inside itself (or disabling its component from inside it) is safe: the frame is
// destroyed as soon as the routine suspends. Main thread only.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait. Returns an empty handle if it already ended.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;
    std::size_t CountOf(const Component& owner) const;

    // The routine step of a frame.
    void Tick();

private:
    struct Record {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool running;
        bool stopRequested;
        bool dead;
    };

    Record* Find(uint64_t id);
    const Record* Find(uint64_t id) const;
    void Resume(std::size_t index);
    void Kill(Record& r);
    void Compact();

    std::vector<Record> records;
    uint64_t lastId = 0;
    int tickDepth = 0;
    bool needsCompaction = false;
};

}  // namespace Engine
