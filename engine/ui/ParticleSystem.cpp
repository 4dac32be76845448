/*
 * Runs a fixed pool of particles whose first `alive` entries are the live ones. Simulate emits at
 * the steady rate, ages the live particles and removes the expired ones; Draw then derives
 * position, size and colour from each particle's age. Settings are read at both stages: speed,
 * lifetime and spin are fixed at birth, while gravity, colours and sizes apply to particles
 * already in flight.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
std::uint8_t MixChannel(std::uint8_t a, std::uint8_t b, float t) {
    // The cast truncates, so adding 0.5 rounds to nearest: halfway from 0 to 255 gives 128.
    return static_cast<std::uint8_t>(Mix(a, b, t) + 0.5f);
}
}  // namespace

ParticleSystem::ParticleSystem() {
    SetRaycastTarget(false);
    SetCapacity(64);
}

void ParticleSystem::SetCapacity(std::size_t count) {
    particles.resize(count);
    // Shrinking drops the live particles at the end of the pool.
    if (alive > count) alive = count;
}

void ParticleSystem::SetSprite(std::string_view name) {
    spriteName.assign(name);
    // Makes the next Draw look the new name up.
    resolvedFor = nullptr;
}

float ParticleSystem::Random01() {
    // xorshift32: deterministic for a seed, no allocation.
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    Emit(count, ScreenRect().Center());
}

void ParticleSystem::Emit(int count, Vec2 at) {
    for (int i = 0; i < count && alive < particles.size(); ++i) {
        Particle& p = particles[alive++];
        // Spread is centred on the direction: -90 with a spread of 60 gives angles from -120 up to
        // -60 degrees.
        const float angle = (settings.direction + (Random01() - 0.5f) * settings.spread) * std::numbers::pi_v<float> / 180;
        const float speed = Between(settings.speed);
        p.origin = at;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        // A positive life is needed because age is divided by it.
        p.life = std::max(0.001f, Between(settings.lifetime));
        p.rotation = 0;
        p.spin = Between(settings.spin);
    }
}

void ParticleSystem::AttractTo(Vec2 screenPoint) {
    attract = true;
    attractPoint = screenPoint;
    attractRect = nullptr;
}

void ParticleSystem::AttractTo(RectTransform& target) {
    attract = true;
    // The rect is not owned and is read again whenever Target is called, so it has to outlive the
    // attraction.
    attractRect = &target;
}

void ParticleSystem::StopAttracting() {
    attract = false;
    attractRect = nullptr;
}

Vec2 ParticleSystem::Target() const {
    return attractRect != nullptr ? attractRect->WorldRect().Center() : attractPoint;
}

Vec2 ParticleSystem::PositionOf(const Particle& p) const {
    // Position is worked out from birth rather than accumulated, so frame length does not change
    // the path, but a change of gravity or target shifts particles in flight at once.
    const float t = p.age;
    const Vec2 free{p.origin.x + p.velocity.x * t + 0.5f * settings.gravity.x * t * t,
                    p.origin.y + p.velocity.y * t + 0.5f * settings.gravity.y * t * t};
    if (!attract) return free;
    // Pulled in quadratically: the burst shows first, the flight ends exactly on the target.
    const float u = std::min(1.0f, p.age / p.life);
    // At half its life a particle is a quarter of the way from its free path to the target; at the
    // end the weight is 1.
    const float w = u * u;
    const Vec2 target = Target();
    return {free.x + (target.x - free.x) * w, free.y + (target.y - free.y) * w};
}

void ParticleSystem::Simulate(float seconds) {
    if (playing && settings.rate > 0) {
        // The fraction left over carries to the next step: 1.6 emits 1 and keeps 0.6, and another
        // 1.6 makes 2.2 and emits 2.
        rateCarry += settings.rate * seconds;
        const int n = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(n);
        Emit(n);
    }
    // The index stays put after a removal, because the particle swapped into that slot has not
    // been aged yet. Particles emitted just above are aged by this step too.
    for (std::size_t i = 0; i < alive;) {
        Particle& p = particles[i];
        p.age += seconds;
        p.rotation += p.spin * seconds;
        if (p.age < p.life) {
            ++i;
            continue;
        }
        // Swap-remove keeps the live ones packed at the front.
        particles[i] = particles[--alive];
        // Raised after the removal, so AliveCount no longer includes this particle.
        if (attract) OnParticleArrived.Raise();
    }
}

void ParticleSystem::Update() {
    Simulate(settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Draw(DrawContext& context) {
    if (alive == 0) return;
    IRenderer& r = context.renderer;
    // The sprite id belongs to the renderer that returned it, so a different renderer needs a new
    // lookup.
    if (!spriteName.empty() && resolvedFor != &r) {
        sprite = r.FindSprite(spriteName);
        resolvedFor = &r;
    }
    const Vec2 scale = Transform().WorldScale();
    for (std::size_t i = 0; i < alive; ++i) {
        const Particle& p = particles[i];
        const float u = std::min(1.0f, p.age / p.life);
        const float size = Mix(settings.startSize, settings.endSize, u) * scale.x;
        const Color c{MixChannel(settings.startColor.r, settings.endColor.r, u),
                      MixChannel(settings.startColor.g, settings.endColor.g, u),
                      MixChannel(settings.startColor.b, settings.endColor.b, u),
                      MixChannel(settings.startColor.a, settings.endColor.a, u)};
        Color drawn = DrawColor(context, Multiply(c, GetColor()));
        // The fade multiplies the colour's own alpha: 200 at a fade of 0.5 draws as 100. Clamping
        // the fade keeps the product within a byte.
        drawn.a = static_cast<std::uint8_t>(static_cast<float>(drawn.a) * std::clamp(Mix(settings.startAlpha, settings.endAlpha, u), 0.0f, 1.0f) + 0.5f);
        if (drawn.a == 0 || size <= 0) continue;
        const Vec2 at = PositionOf(p);
        const Rect dest{at.x - size / 2, at.y - size / 2, size, size};
        if (spriteName.empty()) {
            r.FillRect(dest, drawn);
        } else {
            SpriteDraw d;
            d.sprite = sprite;
            d.dest = dest;
            d.tint = drawn;
            d.rotationDegrees = p.rotation;
            r.DrawSprite(d);
        }
    }
}

}  // namespace Engine::UI
