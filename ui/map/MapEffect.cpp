/*
 * Simulates a small particle effect whose live puffs fill the front of a fixed array, the first
 * count entries. Play or SetEmission starts emission, and each Simulate call ages and moves the
 * puffs, then adds new ones at the rate of the kind's look. Randomness comes from a per-effect
 * generator, so equal seeds and equal calls give equal motion.
 */
#include "ui/map/MapEffect.h"

#include <cmath>

namespace UI {

namespace {
// sprite, size, life, rate, burst, drift, jitter, spread, duration, alpha
constexpr MapEffectLook MapEffectLooks[] = {
    {"map_cloud", 1.1f, 3.0f, 4.5f, 0.5f, 1, {0.10f, -0.05f}, 0.10f, 0.30f, 0, 0.85f},   // crime cloud
    {"map_flame", 0.6f, 0.7f, 1.1f, 1.5f, 1, {0, -0.45f}, 0.08f, 0.25f, 6, 0.85f},       // heat, low
    {"map_flame", 0.75f, 0.8f, 1.2f, 2.2f, 2, {0, -0.55f}, 0.10f, 0.30f, 7, 0.9f},       // heat, mid
    {"map_flame", 0.9f, 0.9f, 1.3f, 3.0f, 2, {0, -0.70f}, 0.12f, 0.35f, 8, 1.0f},        // heat, high
    {"map_wisp", 0.9f, 3.5f, 5.5f, 0.8f, 3, {0.05f, -0.35f}, 0.15f, 1.2f, 4, 0.8f},      // wandering souls
    {"map_ember", 0.35f, 1.5f, 2.5f, 5.0f, 4, {0.15f, -0.70f}, 0.35f, 0.8f, 3, 1.0f},    // embers on the wind
    {"map_smoke", 2.2f, 4.0f, 6.0f, 0.7f, 2, {0.25f, -0.10f}, 0.08f, 1.0f, 5, 0.45f},    // drifting smoke
};
// Rows are looked up by enum value, so they must follow the order of MapEffectKind; this checks
// only their number.
static_assert(sizeof(MapEffectLooks) / sizeof(MapEffectLooks[0]) == static_cast<std::size_t>(MapEffectKind::Count));
}  // namespace

// A zero state would make the generator return zero for ever, hence the substitute seed.
MapEffect::MapEffect(MapEffectKind kind, Engine::UI::Vec2 centre, std::uint32_t seed)
    : kind(kind), centre(centre), random(seed != 0 ? seed : 0x2545F491u) {}

void MapEffect::Reset(MapEffectKind newKind, Engine::UI::Vec2 newCentre, std::uint32_t seed) {
    kind = newKind;
    centre = newCentre;
    // Old puffs need no clearing: entries from count on are not simulated, and Spawn overwrites
    // them.
    count = 0;
    emitting = false;
    emitLeft = 0;
    carry = 0;
    random = seed != 0 ? seed : 0x2545F491u;
}

const MapEffectLook& MapEffect::LookOf(MapEffectKind kind) {
    return MapEffectLooks[static_cast<std::size_t>(kind)];
}

float MapEffect::Random01() {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    // The top 24 bits divided by 2^24 fit a float exactly and stay below 1.
    return static_cast<float>(random >> 8) / 16777216.0f;
}

void MapEffect::Play() {
    emitting = true;
    emitLeft = Look().duration;
    for (int i = 0; i < Look().burst; ++i) Spawn();
}

void MapEffect::SetEmission(bool on) {
    if (on && !emitting) {
        emitting = true;
        emitLeft = Look().duration;
        // Shows a puff without waiting for the rate, which at 0.5 per second could take two
        // seconds.
        if (count == 0) Spawn();
    } else if (!on) {
        emitting = false;
    }
}

// Peaks at a fifth of the life: t = 0.1 gives 0.5, t = 0.2 gives 1, t = 0.6 gives 0.5. The index
// must be below PuffCount().
float MapEffect::PuffAlpha(int i) const {
    const Puff& p = puffs[static_cast<std::size_t>(i)];
    const float t = p.life > 0 ? p.age / p.life : 1;
    if (t < 0.2f) return t / 0.2f;
    return t >= 1 ? 0 : (1 - t) / 0.8f;
}

void MapEffect::Spawn() {
    // A full pool drops the new puff instead of replacing a live one.
    if (count >= MaxPuffs) return;
    const MapEffectLook& look = Look();
    Puff& p = puffs[static_cast<std::size_t>(count++)];
    const float angle = Random01() * 6.2831853f;
    // The square root spreads births evenly over the disc; a plain random distance would crowd the
    // centre.
    const float distance = look.spread * std::sqrt(Random01());
    p.position = {centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle)};
    const float turn = Random01() * 6.2831853f;
    const float speed = look.jitter * Random01();
    p.velocity = {look.drift.x + speed * std::cos(turn), look.drift.y + speed * std::sin(turn)};
    p.age = 0;
    p.life = look.lifeMin + (look.lifeMax - look.lifeMin) * Random01();
}

void MapEffect::Simulate(float seconds) {
    if (seconds <= 0) return;
    for (int i = 0; i < count;) {
        Puff& p = puffs[static_cast<std::size_t>(i)];
        p.age += seconds;
        if (p.age >= p.life) {
            // The last puff fills the gap, and i stays put so that the moved puff is aged in this
            // step too.
            p = puffs[static_cast<std::size_t>(--count)];
            continue;
        }
        p.position.x += p.velocity.x * seconds;
        p.position.y += p.velocity.y * seconds;
        ++i;
    }
    if (!emitting) return;
    const MapEffectLook& look = Look();
    if (look.duration > 0) {
        emitLeft -= seconds;
        if (emitLeft <= 0) emitting = false;
    }
    // The fraction carries over between frames: at 0.5 per second, two steps of one second make
    // one puff.
    carry += look.rate * seconds;
    while (carry >= 1) {
        carry -= 1;
        Spawn();
    }
}

}  // namespace UI
