/*
 * Animates floats, setter callbacks and UI components from one shared pool of slots. The Tweens
 * functions fill a slot through Start and return a handle of index and generation, through which
 * ease, delay and callbacks are set. Tick advances each active entry: it waits out the delay,
 * reads the start value, applies the eased mix, and on the last step frees the slot and then calls
 * the completion callback. Freed slots are reused, and the generation tells an old handle from the
 * slot's new tween.
 */
#include "engine/ui/Tween.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// Maps progress, clamped to 0..1, to a mixing factor. The factor itself may leave that range:
// OutBack gives about 1.088 at t = 0.5.
float Evaluate(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        case Ease::OutElastic: {
            // The ends are returned directly because the formula gives about 1.0005 at t = 1,
            // which would leave the target slightly off.
            if (t == 0 || t == 1) return t;
            constexpr float c4 = 2 * std::numbers::pi_v<float> / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    return t;
}

namespace {

// Selects which fields of an Entry are in use and which type TakeFrom and Apply cast the target
// to, so it must match the component given to Start.
enum class Kind : std::uint8_t { Pointer, Setter, Move, Scale, GroupAlpha, GraphicAlpha, Tint };

struct Entry {
    Kind kind = Kind::Pointer;
    bool active = false;
    // Tells a tween that had no component from one whose component is gone, since target.Get() is
    // null in both cases.
    bool hasTarget = false;
    bool realTime = false;
    // Whether from holds the start value; until then TakeFrom still has to read it.
    bool fromTaken = false;
    Ease ease = Ease::Linear;
    std::uint32_t generation = 1;
    // The first tick that may advance this entry.
    std::uint64_t bornTick = 0;
    float from[4] = {};
    float to[4] = {};
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    float* pointer = nullptr;
    Engine::Ref<Engine::Component> target;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
};

struct Pool {
    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t tick = 1;
    std::size_t active = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Returns null once the tween has ended or its slot has been reused, which turns calls on old
// handles into no-ops. The pointer holds only until entries grows.
Entry* Lookup(std::uint32_t index, std::uint32_t generation) {
    Pool& p = ThePool();
    if (index >= p.entries.size()) return nullptr;
    Entry& e = p.entries[index];
    return e.active && e.generation == generation ? &e : nullptr;
}

void Release(std::uint32_t index) {
    Pool& p = ThePool();
    Entry& e = p.entries[index];
    e.active = false;
    // Makes all handles to the finished tween stale before the slot can be handed out again.
    ++e.generation;
    e.target.Reset();
    // Dropping the callbacks here also frees what they captured, rather than keeping it until the
    // slot is reused.
    e.setter = nullptr;
    e.onComplete = nullptr;
    e.pointer = nullptr;
    p.freeSlots.push_back(index);
    --p.active;
}

// Takes a free slot or appends one, and resets the state left by its previous tween. The pointer
// in out is for immediate use, as a later Start may move the entries.
TweenHandle Start(Kind kind, float seconds, Engine::Component* target, Entry*& out) {
    Pool& p = ThePool();
    std::uint32_t index;
    if (!p.freeSlots.empty()) {
        index = p.freeSlots.back();
        p.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(p.entries.size());
        p.entries.emplace_back();
        // Room for every slot on the free list, so releasing never grows it.
        p.freeSlots.reserve(p.entries.capacity());
    }
    Entry& e = p.entries[index];
    e.kind = kind;
    e.active = true;
    e.hasTarget = target != nullptr;
    e.target = Engine::Ref<Engine::Component>(target);
    e.realTime = false;
    e.fromTaken = false;
    e.ease = Ease::Linear;
    // Tick raises p.tick before its loop, so a tween started by a callback during tick 5 is born
    // in 6 and waits for the next call, even if its slot lies further along in the loop.
    e.bornTick = p.tick;
    e.duration = seconds;
    e.delay = 0;
    e.elapsed = 0;
    ++p.active;
    out = &e;
    return TweenHandle(index, e.generation);
}

void TakeFrom(Entry& e) {
    Engine::Component* c = e.target.Get();
    switch (e.kind) {
        case Kind::Pointer: e.from[0] = *e.pointer; break;
        case Kind::Setter: break;
        case Kind::Move: {
            const Vec2 v = static_cast<RectTransform*>(c)->PositionOffset();
            e.from[0] = v.x;
            e.from[1] = v.y;
            break;
        }
        case Kind::Scale: {
            const Vec2 v = static_cast<RectTransform*>(c)->Scale();
            e.from[0] = v.x;
            e.from[1] = v.y;
            break;
        }
        case Kind::GroupAlpha: e.from[0] = static_cast<CanvasGroup*>(c)->Alpha(); break;
        case Kind::GraphicAlpha: e.from[0] = static_cast<Graphic*>(c)->Alpha(); break;
        case Kind::Tint: {
            const Color col = static_cast<Graphic*>(c)->GetColor();
            e.from[0] = col.r;
            e.from[1] = col.g;
            e.from[2] = col.b;
            e.from[3] = col.a;
            break;
        }
    }
    e.fromTaken = true;
}

float Mix(const Entry& e, int i, float k) {
    return e.from[i] + (e.to[i] - e.from[i]) * k;
}

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5f));
}

void Apply(Entry& e, float k) {
    Engine::Component* c = e.target.Get();
    switch (e.kind) {
        case Kind::Pointer: *e.pointer = Mix(e, 0, k); break;
        case Kind::Setter:
            if (e.setter) e.setter(Mix(e, 0, k));
            break;
        case Kind::Move: static_cast<RectTransform*>(c)->SetPositionOffset({Mix(e, 0, k), Mix(e, 1, k)}); break;
        case Kind::Scale: static_cast<RectTransform*>(c)->SetScale(Vec2{Mix(e, 0, k), Mix(e, 1, k)}); break;
        case Kind::GroupAlpha: static_cast<CanvasGroup*>(c)->SetAlpha(Mix(e, 0, k)); break;
        case Kind::GraphicAlpha: static_cast<Graphic*>(c)->SetAlpha(Mix(e, 0, k)); break;
        case Kind::Tint:
            static_cast<Graphic*>(c)->SetColor({Channel(Mix(e, 0, k)), Channel(Mix(e, 1, k)), Channel(Mix(e, 2, k)),
                                                Channel(Mix(e, 3, k))});
            break;
    }
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Lookup(index, generation) != nullptr;
}

// Stops the tween where it is: the value is not moved to its end and the completion callback is
// not called.
void TweenHandle::Kill() {
    if (Lookup(index, generation) != nullptr) Release(index);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Entry* e = Lookup(index, generation)) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Entry* e = Lookup(index, generation)) e->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool real) {
    if (Entry* e = Lookup(index, generation)) e->realTime = real;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Entry* e = Lookup(index, generation)) e->onComplete = std::move(callback);
    return *this;
}

// No component is tracked here, so the float must outlive the tween or the caller must kill it
// first.
TweenHandle Tweens::Value(float* target, float to, float seconds) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::Pointer, seconds, nullptr, e);
    e->pointer = target;
    e->to[0] = to;
    return h;
}

TweenHandle Tweens::Float(float from, float to, float seconds, std::function<void(float)> setter) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::Setter, seconds, nullptr, e);
    e->setter = std::move(setter);
    e->from[0] = from;
    e->to[0] = to;
    // The start is given by the caller, so there is nothing for TakeFrom to read.
    e->fromTaken = true;
    return h;
}

// Only the end is stored. The start is read on the first step after the delay, so the move begins
// wherever the rect is by then.
TweenHandle Tweens::Move(RectTransform& rect, Vec2 toOffset, float seconds) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::Move, seconds, &rect, e);
    e->to[0] = toOffset.x;
    e->to[1] = toOffset.y;
    return h;
}

TweenHandle Tweens::Scale(RectTransform& rect, Vec2 to, float seconds) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::Scale, seconds, &rect, e);
    e->to[0] = to.x;
    e->to[1] = to.y;
    return h;
}

TweenHandle Tweens::Fade(CanvasGroup& group, float toAlpha, float seconds) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::GroupAlpha, seconds, &group, e);
    e->to[0] = toAlpha;
    return h;
}

TweenHandle Tweens::Fade(Graphic& graphic, float toAlpha, float seconds) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::GraphicAlpha, seconds, &graphic, e);
    e->to[0] = toAlpha;
    return h;
}

TweenHandle Tweens::Tint(Graphic& graphic, Color to, float seconds) {
    Entry* e = nullptr;
    TweenHandle h = Start(Kind::Tint, seconds, &graphic, e);
    e->to[0] = to.r;
    e->to[1] = to.g;
    e->to[2] = to.b;
    e->to[3] = to.a;
    return h;
}

void Tweens::Tick(float gameDelta, float realDelta) {
    Pool& p = ThePool();
    const std::uint64_t tick = p.tick++;
    // By index: a completion callback may start tweens, and the pool may grow under us.
    for (std::size_t i = 0; i < p.entries.size(); ++i) {
        Entry* e = &p.entries[i];
        if (!e->active || e->bornTick > tick) continue;
        // The component is gone, so the tween ends without its completion callback.
        if (e->hasTarget && e->target.Get() == nullptr) {
            Release(static_cast<std::uint32_t>(i));
            continue;
        }
        float dt = e->realTime ? realDelta : gameDelta;
        if (e->delay > 0) {
            e->delay -= dt;
            if (e->delay > 0) continue;
            // Time beyond the delay counts towards the animation: a delay of 0.1 and a step of
            // 0.15 leave 0.05 to advance.
            dt = -e->delay;
            e->delay = 0;
        }
        if (!e->fromTaken) TakeFrom(*e);
        e->elapsed += dt;
        // A duration of zero or less finishes on its first step and avoids the division.
        const float t = e->duration > 0 ? std::min(1.0f, e->elapsed / e->duration) : 1.0f;
        Apply(*e, Evaluate(e->ease, t));
        // A setter may have started tweens and moved the entries, so the pointer is fetched again.
        e = &p.entries[i];
        if (t < 1.0f || !e->active) continue;
        // Moved out first because Release clears it. Releasing before the call means the callback
        // finds this tween inactive and can already reuse its slot.
        std::function<void()> done = std::move(e->onComplete);
        Release(static_cast<std::uint32_t>(i));
        if (done) done();
    }
}

// Matches component tweens only; those from Value and Float carry no target and go on running.
void Tweens::KillTweensOf(const Engine::Component& component) {
    Pool& p = ThePool();
    for (std::size_t i = 0; i < p.entries.size(); ++i)
        if (p.entries[i].active && p.entries[i].target.Get() == &component) Release(static_cast<std::uint32_t>(i));
}

void Tweens::KillAll() {
    Pool& p = ThePool();
    for (std::size_t i = 0; i < p.entries.size(); ++i)
        if (p.entries[i].active) Release(static_cast<std::uint32_t>(i));
}

// Includes tweens still waiting out their delay.
std::size_t Tweens::ActiveCount() {
    return ThePool().active;
}

// Both vectors get the same room, so up to count tweens at once start and end without growing the
// pool.
void Tweens::Reserve(std::size_t count) {
    Pool& p = ThePool();
    p.entries.reserve(count);
    p.freeSlots.reserve(count);
}

}  // namespace Engine::UI
