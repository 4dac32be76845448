/*
 * Drives coroutines through records in a vector: Start adds one and runs it to its first wait, the
 * awaiters store a wait condition in the promise, and Tick resumes the records whose condition
 * IsDue accepts. Ending a routine goes through Kill, which marks the record dead and destroys the
 * coroutine frame. Dead records stay in place while tickDepth is above zero, so indices held
 * further up the call stack stay valid; Compact removes them once the depth is back to zero.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Time.h"

namespace Engine {

namespace Detail {
long RoutineFrameCount() noexcept {
    return Time::FrameCount();
}
}  // namespace Detail

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception in flight so its type can be told apart. Once this function
        // returns, the coroutine reaches its final suspend point and Resume sees done().
        throw;
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in a routine: ") + e.what());
    } catch (...) {
        EngineLog::Error("Unknown exception in a routine");
    }
}

namespace {

using Kind = Detail::RoutineWait::Kind;

void SetWait(Routine::Handle h, Kind kind, double deadline) {
    Detail::RoutineWait& w = h.promise().wait;
    // Resets the whole wait first, so a test pointer left by an earlier WaitUntil does not linger.
    w = Detail::RoutineWait{};
    w.kind = kind;
    w.sinceFrame = Time::FrameCount();
    w.deadline = deadline;
}

bool IsDue(const Detail::RoutineWait& w, long frame) {
    // A wait begun in frame 10 is not due before frame 11, even a WaitSeconds{0} whose deadline
    // has already been reached.
    if (frame <= w.sinceFrame) return false;
    switch (w.kind) {
        case Kind::None:
        case Kind::NextFrame:
            return true;
        case Kind::GameSeconds:
            return Time::GameTime() >= w.deadline;
        case Kind::RealSeconds:
            return Time::RealtimeSinceStartup() >= w.deadline;
        case Kind::Until:
            return w.test(w.testState);
    }
    return true;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, Kind::NextFrame, 0);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, Kind::GameSeconds, Time::GameTime() + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, Kind::RealSeconds, Time::RealtimeSinceStartup() + seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (Record& r : records)
        if (!r.dead && r.handle) r.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = ++lastId;
    records.push_back(Record{id, &owner, h, false, false, false});
    Resume(records.size() - 1);
    // The routine may have finished or been stopped inside Resume, and Compact may have removed
    // its record, so it is looked up again by id.
    const Record* r = Find(id);
    return r != nullptr && !r->dead ? RoutineHandle(id) : RoutineHandle();
}

void RoutineScheduler::Resume(std::size_t index) {
    records[index].running = true;
    Routine::Handle h = records[index].handle;
    // While the depth is nonzero Compact returns at once, so a nested Start or Stop cannot shift
    // this record to another index.
    ++tickDepth;
    h.resume();
    --tickDepth;
    // The vector may have grown while the routine ran; index again.
    Record& r = records[index];
    r.running = false;
    if (h.done() || r.stopRequested) Kill(r);
    Compact();
}

void RoutineScheduler::Kill(Record& r) {
    if (r.dead) return;
    // A coroutine must not be destroyed while it is executing. The request is noted here, and
    // Resume calls Kill again after the routine suspends and running is cleared.
    if (r.running) {
        r.stopRequested = true;
        return;
    }
    r.dead = true;
    Routine::Handle h = r.handle;
    r.handle = {};
    needsCompaction = true;
    // Destroying the frame runs destructors of its locals, which may stop other routines:
    // the record is already dead, so that cannot reach it again.
    ++tickDepth;
    h.destroy();
    --tickDepth;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Record* r = Find(handle.Id())) Kill(*r);
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Loops by index and rereads the size, because frame destructors run by Kill may start
    // routines and reallocate the vector.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].owner == &owner && !records[i].dead) Kill(records[i]);
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Record* r = Find(handle.Id());
    // A routine stopped from inside itself already counts as not running, though its frame exists
    // until it suspends.
    return r != nullptr && !r->stopRequested;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [](const Record& r) { return !r.dead && !r.stopRequested; }));
}

std::size_t RoutineScheduler::CountOf(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&owner](const Record& r) {
        return !r.dead && !r.stopRequested && r.owner == &owner;
    }));
}

void RoutineScheduler::Tick() {
    const long frame = Time::FrameCount();
    ++tickDepth;
    // Routines started during this step wait at least until the next frame, so the bound is
    // fixed here.
    for (std::size_t i = 0, n = records.size(); i < n; ++i) {
        Record& r = records[i];
        if (r.dead || r.running || r.stopRequested) continue;
        if (r.owner->IsMarkedForDestroy()) continue;
        if (!IsDue(r.handle.promise().wait, frame)) continue;
        Resume(i);
    }
    --tickDepth;
    Compact();
}

RoutineScheduler::Record* RoutineScheduler::Find(uint64_t id) {
    // Start increments lastId before using it, so the first id is 1 and 0 can stand for an empty
    // handle.
    if (id == 0) return nullptr;
    for (Record& r : records)
        if (r.id == id && !r.dead) return &r;
    return nullptr;
}

const RoutineScheduler::Record* RoutineScheduler::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const Record& r : records)
        if (r.id == id && !r.dead) return &r;
    return nullptr;
}

void RoutineScheduler::Compact() {
    if (tickDepth > 0 || !needsCompaction) return;
    std::erase_if(records, [](const Record& r) { return r.dead; });
    needsCompaction = false;
}

}  // namespace Engine
