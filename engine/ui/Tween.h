// Tweens: values animated over a duration with an easing: floats (by pointer or setter), a
// RectTransform's position offset and scale, a CanvasGroup's or Graphic's alpha, a Graphic's
// colour. Each runs on game time (scaled, frozen while suspended) or real time, after an
// optional delay, and may call back once when it completes. A tween on a component stops
// silently when that component is freed; Kill stops one early (no callback).
//
// The tweens live in one pool that keeps its slots, so starting and finishing tweens in a
// steady frame allocates nothing once the pool has grown (setter and completion callables of
// up to two pointers are stored in place). The UI system advances them at the start of its
// frame step; Tick is public for tests and for runs without a canvas. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/Geometry.h"

namespace Engine {
class Component;
}

namespace Engine::UI {

class RectTransform;
class CanvasGroup;
class Graphic;

enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    OutBack,
    OutElastic,
};

// The eased fraction for t in 0..1 (OutBack and OutElastic overshoot in between).
float Evaluate(Ease ease, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::uint32_t index, std::uint32_t generation) : index(index), generation(generation) {}

    bool IsActive() const;
    // Stops without the completion callback; harmless on a finished or empty handle.
    void Kill();

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetRealTime(bool real = true);
    TweenHandle& OnComplete(std::function<void()> callback);

private:
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

class Tweens {
public:
    static TweenHandle Value(float* target, float to, float seconds);
    static TweenHandle Float(float from, float to, float seconds, std::function<void(float)> setter);
    static TweenHandle Move(RectTransform& rect, Vec2 toOffset, float seconds);
    static TweenHandle Scale(RectTransform& rect, Vec2 to, float seconds);
    static TweenHandle Fade(CanvasGroup& group, float toAlpha, float seconds);
    static TweenHandle Fade(Graphic& graphic, float toAlpha, float seconds);
    static TweenHandle Tint(Graphic& graphic, Color to, float seconds);

    static void Tick(float gameDelta, float realDelta);
    // Stops every tween on the component (no callbacks).
    static void KillTweensOf(const Engine::Component& component);
    static void KillAll();
    static std::size_t ActiveCount();
    // Grows the pool ahead of time.
    static void Reserve(std::size_t count);
};

}  // namespace Engine::UI
