// Animator: a state machine of animation clips on one UI object (screens entering and
// leaving, pulsing buttons).
//
// Parameters are bools, ints, floats and triggers, looked up by name. The first state added is
// the default. Each update the current state's clip advances (game time, or real time with
// SetUnscaledTime) and is sampled; then at most one transition fires: the first, in the order
// added, from the current state (or from any state) whose conditions all hold and whose exit
// time, if it has one, has been reached (normalized: 1 = the clip's end). A transition with no
// condition needs an exit time. Firing consumes the triggers it tested and starts the target
// state from its beginning, sampled at once. Any-state transitions never fire into the state
// that is already current.
//
// A clip holds tracks of keyframes, linear or stepped, for one object found by a path below
// the animator's object ("" = itself, "Panel/Title" = a descendant by names): its
// RectTransform position offset and scale, its alpha (its CanvasGroup's if it has one, else its
// Graphic's), its Graphic colour and its Image sprite (always stepped). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

enum class Interpolation : unsigned char { Linear, Stepped };

class AnimationClip {
public:
    enum class Property : unsigned char { Position, Scale, Alpha, Tint, Sprite };

    struct Key {
        float time = 0;
        float value[4] = {};
        std::string sprite;
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;
    };

    AnimationClip() = default;
    AnimationClip(float lengthSeconds, bool looping) : length(lengthSeconds), loop(looping) {}

    float Length() const { return length; }
    bool Loops() const { return loop; }

    struct VecKey { float time; Vec2 value; };
    struct FloatKey { float time; float value; };
    struct ColorKey { float time; Color value; };
    struct SpriteKey { float time; std::string sprite; };
    AnimationClip& Position(std::string path, std::vector<VecKey> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Scale(std::string path, std::vector<VecKey> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Alpha(std::string path, std::vector<FloatKey> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Tint(std::string path, std::vector<ColorKey> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Sprite(std::string path, std::vector<SpriteKey> keys);

    const std::vector<Track>& Tracks() const { return tracks; }
    // Applies every track at `time` (seconds, clamped to the clip) below `root`.
    void Sample(Engine::GameObject& root, float time) const;

private:
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
};

class Animator : public Engine::Component {
public:
    enum class Condition : unsigned char { If, IfNot, Greater, Less, Equals, NotEqual };

    class Transition {
    public:
        // Tests a parameter: If / IfNot for bools and triggers, the others against `threshold`.
        Transition& When(std::string parameter, Condition condition = Condition::If, float threshold = 0);
        // Fires only once the source state's normalized time reaches `normalized`.
        Transition& ExitTime(float normalized);

    private:
        friend class Animator;
        struct Test {
            std::string parameter;
            Condition condition;
            float threshold;
        };
        int from = -1;  // -1: any state
        int to = 0;
        bool hasExitTime = false;
        float exitTime = 1;
        std::vector<Test> tests;
    };

    // Parameters are made on first use; a trigger stays set until a transition consumes it.
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    void AddState(std::string name, AnimationClip clip = {}, float speed = 1);
    // `from` empty: from any state. Unknown state names log an error and give a transition
    // that never fires.
    Transition& AddTransition(std::string_view from, std::string_view to);

    // Only layer 0 exists; other layers answer "".
    std::string_view CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    float NormalizedTime() const;
    // Jumps to the state now, from its beginning.
    void Play(std::string_view state);
    void SetUnscaledTime(bool value) { unscaled = value; }

    // Advances by `seconds`, fires a transition if one holds and samples (Update does this
    // each frame with the frame's delta).
    void Step(float seconds);

protected:
    void Update() override;

private:
    struct Parameter {
        std::string name;
        float value = 0;
        bool trigger = false;
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1;
    };

    Parameter& Param(std::string_view name);
    const Parameter* FindParam(std::string_view name) const;
    int FindState(std::string_view name) const;
    bool Holds(const Transition& t) const;
    void Enter(int state);

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int current = -1;
    float time = 0;
    bool unscaled = false;
};

}  // namespace Engine::UI
