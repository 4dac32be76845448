// MapEffect: one small effect on the map (a crime cloud over a cell, a heat fire, an ambient
// wisp), a fixed pool of puffs in map units: each puff is one sprite of the effect's fixed size
// that drifts and fades in and out over its life. Fixed sizes keep the renderer on one raster
// per zoom, and the pool means a steady frame allocates nothing.
//
// Kinds carry their look (sprite, size, colour, rate, motion, duration); a looping kind emits
// until its emission is switched off, the others for their duration after Play. Existing puffs
// always live out their lives. Owned by a map cell or the ambient spawner; main thread.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/Geometry.h"

namespace UI {

enum class MapEffectKind : std::uint8_t { CrimeCloud, HeatLow, HeatMid, HeatHigh, Wisps, Embers, Smoke, Count };

struct MapEffectLook {
    const char* sprite;
    float size;          // map units, the side of each puff
    float lifeMin, lifeMax;
    float rate;          // puffs per second while emitting
    int burst;           // puffs at Play
    Engine::UI::Vec2 drift;   // map units per second (y down)
    float jitter;        // random speed added in any direction
    float spread;        // how far from the centre a puff is born
    float duration;      // seconds of emission after Play; 0 = until switched off
    float peakAlpha;
};

class MapEffect {
public:
    static constexpr int MaxPuffs = 10;

    struct Puff {
        Engine::UI::Vec2 position;
        Engine::UI::Vec2 velocity;
        float age = 0;
        float life = 1;
    };

    MapEffect(MapEffectKind kind, Engine::UI::Vec2 centre, std::uint32_t seed);

    static const MapEffectLook& LookOf(MapEffectKind kind);

    // Makes this a fresh effect of another kind (pooled effects are reused).
    void Reset(MapEffectKind newKind, Engine::UI::Vec2 newCentre, std::uint32_t seed);

    MapEffectKind Kind() const { return kind; }
    const MapEffectLook& Look() const { return LookOf(kind); }
    Engine::UI::Vec2 Centre() const { return centre; }
    void SetCentre(Engine::UI::Vec2 value) { centre = value; }

    // Starts emitting (again), with a burst.
    void Play();
    void SetEmission(bool on);
    bool Emitting() const { return emitting; }
    // Emitting, or puffs still in the air.
    bool Alive() const { return emitting || count > 0; }
    int PuffCount() const { return count; }
    const Puff& PuffAt(int i) const { return puffs[static_cast<std::size_t>(i)]; }
    // 0..1 of the puff's peak: fades in over the first fifth of its life, out over the rest.
    float PuffAlpha(int i) const;

    void Simulate(float seconds);

private:
    float Random01();
    void Spawn();

    MapEffectKind kind;
    Engine::UI::Vec2 centre;
    std::array<Puff, MaxPuffs> puffs{};
    int count = 0;
    bool emitting = false;
    float emitLeft = 0;
    float carry = 0;
    std::uint32_t random;
};

}  // namespace UI
