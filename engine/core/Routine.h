// Routine: a C++20 coroutine run by the engine on behalf of a component.
//
//     Engine::Routine Blink() {
//         while (true) { co_await Engine::WaitSeconds{0.5f}; Toggle(); }
//     }
//     ... StartRoutine(Blink());
//
// A routine runs at once up to its first co_await (inside StartRoutine), then resumes in the
// routine step of a later frame: never in the frame in which it started waiting. It ends when
// its body returns, when it is stopped through its handle, or when its component is disabled or
// destroyed. Waits:
//   NextFrame{}            the next frame
//   WaitSeconds{s}         until game time (scaled, frozen while suspended) has advanced s
//   WaitRealSeconds{s}     until RealtimeSinceStartup has advanced s
//   WaitUntil{pred}        the first frame in which pred() is true (tested once per frame)
// The frame is allocated once when the routine is created; waiting and resuming allocate
// nothing. Main thread only.
//
// Lambda coroutines: a routine must not use captures of a lambda object that dies before the
// routine ends; prefer member functions, and pass values as parameters (they live in the frame).
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace Engine {

namespace Detail {

struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    long sinceFrame = 0;  // frame in which the wait began
    double deadline = 0;
    bool (*test)(void*) = nullptr;
    void* testState = nullptr;
};

long RoutineFrameCount() noexcept;

}  // namespace Detail

class Routine {
public:
    struct promise_type {
        Detail::RoutineWait wait;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Logged and the routine ends: nothing throws out of the frame loop.
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle); }
    // Hands the coroutine over (to the scheduler); this object becomes empty.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Identifies one started routine. An empty handle (or one whose routine ended) stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id(id) {}
    bool IsEmpty() const { return id == 0; }
    uint64_t Id() const { return id; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t id = 0;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// The predicate lives in the awaiter, which lives in the coroutine frame while it waits.
template <typename Pred>
struct WaitUntil {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        Detail::RoutineWait& w = h.promise().wait;
        w = Detail::RoutineWait{};
        w.kind = Detail::RoutineWait::Kind::Until;
        w.sinceFrame = Detail::RoutineFrameCount();
        w.test = [](void* state) { return static_cast<bool>((*static_cast<Pred*>(state))()); };
        w.testState = &pred;
    }
    void await_resume() const noexcept {}
};

template <typename Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

}  // namespace Engine
