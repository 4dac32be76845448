/*
 * Builds keyframe clips, samples them onto UI objects and switches between them as a state machine
 * driven by named parameters. The builder methods turn typed keys into one common key form, which
 * Sample interpolates and writes to components found by path. Setters store parameter values; Step
 * advances the current state, samples its clip, then tests the transitions and enters the target
 * of the first that holds. Transitions refer to states by index, so states have to be added before
 * the transitions that name them.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// Takes one path segment per pass: "Panel/Title" looks up Panel, then Title below it. An empty
// path returns the root itself, and a missing child ends the loop with null.
GameObject* FindPath(GameObject& root, std::string_view path) {
    GameObject* o = &root;
    while (!path.empty() && o != nullptr) {
        const std::size_t slash = path.find('/');
        o = o->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return o;
}

// Clamps before the cast, since converting an out-of-range float to an integer type is undefined.
// Adding 0.5 rounds: 127.6 becomes 128, while 255 becomes 255.5 and is cut back to 255.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5f));
}

}  // namespace

// Keys must come in ascending time, because Sample scans them forward and stops at the first later
// one. The two unused value slots stay zero. Each call adds another track; where two drive the
// same property of one object, the later one overwrites the earlier.
AnimationClip& AnimationClip::Position(std::string path, std::vector<VecKey> keys, Interpolation i) {
    Track t{std::move(path), Property::Position, i, {}};
    for (const VecKey& k : keys) t.keys.push_back(Key{k.time, {k.value.x, k.value.y, 0, 0}, {}});
    tracks.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<VecKey> keys, Interpolation i) {
    Track t{std::move(path), Property::Scale, i, {}};
    for (const VecKey& k : keys) t.keys.push_back(Key{k.time, {k.value.x, k.value.y, 0, 0}, {}});
    tracks.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::Alpha(std::string path, std::vector<FloatKey> keys, Interpolation i) {
    Track t{std::move(path), Property::Alpha, i, {}};
    for (const FloatKey& k : keys) t.keys.push_back(Key{k.time, {k.value, 0, 0, 0}, {}});
    tracks.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::Tint(std::string path, std::vector<ColorKey> keys, Interpolation i) {
    Track t{std::move(path), Property::Tint, i, {}};
    for (const ColorKey& k : keys)
        t.keys.push_back(Key{k.time, {float(k.value.r), float(k.value.g), float(k.value.b), float(k.value.a)}, {}});
    tracks.push_back(std::move(t));
    return *this;
}

// Names can't be blended, so the numeric values stay zero and Sample takes the name from the key
// that starts the segment.
AnimationClip& AnimationClip::Sprite(std::string path, std::vector<SpriteKey> keys) {
    Track t{std::move(path), Property::Sprite, Interpolation::Stepped, {}};
    for (SpriteKey& k : keys) t.keys.push_back(Key{k.time, {}, std::move(k.sprite)});
    tracks.push_back(std::move(t));
    return *this;
}

void AnimationClip::Sample(GameObject& root, float at) const {
    // A zero or negative length gives an upper bound of 0, keeping the bounds in the order
    // std::clamp requires.
    at = std::clamp(at, 0.0f, length > 0 ? length : 0.0f);
    for (const Track& track : tracks) {
        if (track.keys.empty()) continue;
        GameObject* target = FindPath(root, track.path);
        if (target == nullptr) continue;
        // The segment holding `at`: keys[i] <= at < keys[i + 1].
        std::size_t i = 0;
        while (i + 1 < track.keys.size() && track.keys[i + 1].time <= at) ++i;
        const Key& a = track.keys[i];
        // Past the last key b is a, so the last value holds.
        const Key& b = i + 1 < track.keys.size() ? track.keys[i + 1] : a;
        float k = 0;
        // Linear keys 0 at 0 s and 10 at 2 s, sampled at 0.5 s, give k = 0.25 and the value 2.5.
        // Requiring b later than a avoids dividing by zero; before the first key k stays 0, which
        // holds that key's value.
        if (track.interpolation == Interpolation::Linear && b.time > a.time && at > a.time)
            k = std::min(1.0f, (at - a.time) / (b.time - a.time));
        if (at < a.time) k = 0;
        float v[4];
        for (int c = 0; c < 4; ++c) v[c] = a.value[c] + (b.value[c] - a.value[c]) * k;
        switch (track.property) {
            case Property::Position:
                if (auto* r = target->GetComponent<RectTransform>()) r->SetPositionOffset({v[0], v[1]});
                break;
            case Property::Scale:
                if (auto* r = target->GetComponent<RectTransform>()) r->SetScale(Vec2{v[0], v[1]});
                break;
            case Property::Alpha:
                if (auto* g = target->GetComponent<CanvasGroup>())
                    g->SetAlpha(v[0]);
                else if (auto* gr = target->GetComponent<Graphic>())
                    gr->SetAlpha(v[0]);
                break;
            case Property::Tint:
                if (auto* gr = target->GetComponent<Graphic>())
                    gr->SetColor({Channel(v[0]), Channel(v[1]), Channel(v[2]), Channel(v[3])});
                break;
            case Property::Sprite:
                if (auto* image = target->GetComponent<Image>()) image->SetSprite(a.sprite);
                break;
        }
    }
}

Animator::Transition& Animator::Transition::When(std::string parameter, Condition condition, float threshold) {
    tests.push_back(Test{std::move(parameter), condition, threshold});
    return *this;
}

Animator::Transition& Animator::Transition::ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
}

// Adds the parameter with value 0 if the name is new. The returned reference lasts only until
// another parameter is added, as the vector may reallocate.
Animator::Parameter& Animator::Param(std::string_view name) {
    for (Parameter& p : parameters)
        if (p.name == name) return p;
    parameters.push_back(Parameter{std::string(name), 0, false});
    return parameters.back();
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
    for (const Parameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    Param(name).value = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    Param(name).value = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    Param(name).value = value;
}
void Animator::SetTrigger(std::string_view name) {
    Parameter& p = Param(name);
    // The flag marks the parameter as one that a firing transition resets; bools and numbers lack
    // it and keep their values.
    p.trigger = true;
    p.value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    Parameter& p = Param(name);
    p.value = 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p != nullptr && p->value != 0;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p != nullptr ? static_cast<int>(std::lround(p->value)) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p != nullptr ? p->value : 0;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::AddState(std::string name, AnimationClip clip, float speed) {
    states.push_back(State{std::move(name), std::move(clip), speed});
    // The first state becomes current but is not sampled here; its pose appears with the next
    // Step.
    if (current < 0) {
        current = 0;
        time = 0;
    }
}

// Names become indices here, and -1 stands for any state. Call When and ExitTime on the result at
// once: the next AddTransition may move the vector's elements.
Animator::Transition& Animator::AddTransition(std::string_view from, std::string_view to) {
    Transition t;
    t.from = from.empty() ? -1 : FindState(from);
    t.to = FindState(to);
    if ((!from.empty() && t.from < 0) || t.to < 0) {
        EngineLog::Error("Animator on " + Name() + ": no state '" + std::string(t.to < 0 ? to : from) + "' for a transition");
        // -2 matches no state, so Holds rejects it first and the 0 in `to` is never used.
        t.from = -2;
        t.to = 0;
    }
    transitions.push_back(std::move(t));
    return transitions.back();
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (layer != 0 || current < 0) return {};
    return states[static_cast<std::size_t>(current)].name;
}

// Not wrapped for loops: 5 s into a 2 s clip gives 2.5. A clip without length counts as finished
// at 1, so an exit time of 1 or less is reached at once.
float Animator::NormalizedTime() const {
    if (current < 0) return 0;
    const float length = states[static_cast<std::size_t>(current)].clip.Length();
    return length > 0 ? time / length : 1.0f;
}

void Animator::Play(std::string_view state) {
    const int index = FindState(state);
    if (index < 0) {
        EngineLog::Error("Animator on " + Name() + ": no state '" + std::string(state) + "'");
        return;
    }
    Enter(index);
}

void Animator::Enter(int state) {
    current = state;
    time = 0;
    states[static_cast<std::size_t>(current)].clip.Sample(Object(), 0);
}

bool Animator::Holds(const Transition& t) const {
    if (t.from == -2) return false;
    if (t.from >= 0 && t.from != current) return false;
    if (t.from == -1 && t.to == current) return false;
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    if (!t.hasExitTime && t.tests.empty()) return false;
    // All tests must pass. A parameter that was never set reads as 0, so IfNot holds for it.
    for (const Transition::Test& test : t.tests) {
        const Parameter* p = FindParam(test.parameter);
        const float v = p != nullptr ? p->value : 0;
        bool ok = false;
        switch (test.condition) {
            case Condition::If: ok = v != 0; break;
            case Condition::IfNot: ok = v == 0; break;
            case Condition::Greater: ok = v > test.threshold; break;
            case Condition::Less: ok = v < test.threshold; break;
            case Condition::Equals: ok = v == test.threshold; break;
            case Condition::NotEqual: ok = v != test.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Step(float seconds) {
    if (current < 0) return;
    State& state = states[static_cast<std::size_t>(current)];
    time += seconds * state.speed;
    const float length = state.clip.Length();
    float at = time;
    // Only the sampled time wraps; `time` keeps growing, so an exit time above 1 can wait for
    // several loops.
    if (state.clip.Loops() && length > 0) at = std::fmod(time, length);
    state.clip.Sample(Object(), at);
    for (const Transition& t : transitions) {
        if (!Holds(t)) continue;
        // Only triggers this transition tested are cleared; others stay set for a later one.
        for (const Transition::Test& test : t.tests)
            for (Parameter& p : parameters)
                if (p.name == test.parameter && p.trigger) p.value = 0;
        Enter(t.to);
        break;
    }
}

void Animator::Update() {
    Step(unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Engine::UI
