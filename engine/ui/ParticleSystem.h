// ParticleSystem: short-lived sprites (or squares) emitted from the centre of its rect, in
// bursts (Emit) and at a steady rate, with a lifetime, a start speed and direction spread,
// gravity, size, alpha and colour from birth to death, and spin.
//
// Attract mode makes every particle fly to a target point (the currency panel a reward goes
// to): it starts with its own velocity and is pulled in more and more, arriving exactly at the
// end of its lifetime, when OnParticleArrived is raised for it. The pool has a fixed capacity
// set up front (SetCapacity); a full pool drops new particles, and a steady frame allocates
// nothing. Not a raycast target; drawn even beyond its rect. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class RectTransform;

class ParticleSystem : public Graphic {
public:
    struct Range {
        float min = 0;
        float max = 0;
    };
    struct Settings {
        Range lifetime{1, 1};
        Range speed{100, 100};  // points per second
        // Direction of travel in degrees, clockwise from "right" (screen y points down: -90 is
        // up), and the spread around it (the full angle).
        float direction = -90;
        float spread = 360;
        Vec2 gravity{0, 0};  // points per second squared
        float startSize = 16;
        float endSize = 16;
        float startAlpha = 1;
        float endAlpha = 0;
        Color startColor{255, 255, 255, 255};
        Color endColor{255, 255, 255, 255};
        Range spin{0, 0};  // degrees per second
        float rate = 0;     // particles per second while playing
        bool unscaledTime = false;
    };

    Utility::Event<> OnParticleArrived;

    ParticleSystem();

    void SetCapacity(std::size_t count);
    std::size_t Capacity() const { return particles.size(); }
    std::size_t AliveCount() const { return alive; }

    Settings& Configure() { return settings; }
    const Settings& GetSettings() const { return settings; }
    void SetSprite(std::string_view name);
    void SetSeed(std::uint32_t seed) { random = seed != 0 ? seed : 1; }

    // Emits `count` particles now, from the rect's centre or from `at` (screen points).
    void Emit(int count);
    void Emit(int count, Vec2 at);
    // Rate emission.
    void Play() { playing = true; }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    void Clear() { alive = 0; }

    // Particles fly to the screen point (or the centre of the rect, followed as it moves).
    void AttractTo(Vec2 screenPoint);
    void AttractTo(RectTransform& target);
    void StopAttracting();
    bool Attracting() const { return attract; }

    // Advances every particle (Update does it with the frame's delta).
    void Simulate(float seconds);

    const char* TypeName() const override { return "ParticleSystem"; }
    void Draw(DrawContext& context) override;
    bool DrawsOutsideRect() const override { return true; }

protected:
    void Update() override;

private:
    struct Particle {
        Vec2 origin;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float rotation = 0;
        float spin = 0;
    };
    float Random01();
    float Between(Range r) { return r.min + (r.max - r.min) * Random01(); }
    Vec2 Target() const;
    Vec2 PositionOf(const Particle& p) const;

    Settings settings;
    std::vector<Particle> particles;
    std::size_t alive = 0;
    std::string spriteName;
    IRenderer* resolvedFor = nullptr;
    SpriteId sprite = 0;
    std::uint32_t random = 0x9E3779B9u;
    float rateCarry = 0;
    bool playing = false;
    bool attract = false;
    Vec2 attractPoint;
    RectTransform* attractRect = nullptr;
};

}  // namespace Engine::UI
