/*
 * Runs an explosion pinned to a map point and sends the prize's particles to the currency counter.
 * Start places the object and sets off sound and emitters, Update keeps it on the map point, and
 * StopEmitting schedules the end. The object destroys itself only when it is released, emission
 * has stopped and no particle is alive. The reward effect is built under the panel's root, so it
 * does not hang on this object.
 */
#include "ui/collectables/AirplaneExplosion.h"

#include <charconv>
#include <vector>

#include "audio/AudioEventEmitter.h"
#include "audio/IAudioManager.h"
#include "economy/store/StoreItemObject.h"
#include "engine/core/Time.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "ui/collectables/SkyPlacement.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"

namespace UI {

using Engine::UI::Vec2;

namespace {

// The prize's rarity: the second "_"-separated piece of its id ("airplane_2_3" → 2), or -1.
int ExplosionRarityOf(const std::string& itemId) {
    const std::size_t first = itemId.find('_');
    if (first == std::string::npos) return -1;
    const std::size_t second = itemId.find('_', first + 1);
    // For "airplane_2_3" the separators are at 8 and 10, so the range holds just "2". Without a
    // second separator it runs to the end of the id.
    const char* begin = itemId.data() + first + 1;
    const char* end = itemId.data() + (second == std::string::npos ? itemId.size() : second);
    int rarity = -1;
    const auto [stop, error] = std::from_chars(begin, end, rarity);
    // Requiring the parse to reach `end` rejects pieces such as "2x"; an empty piece fails with an
    // error. Both give -1.
    return error == std::errc() && stop == end ? rarity : -1;
}

// Climbs to the topmost ancestor, which has no parent.
Engine::GameObject& ExplosionRootOf(Engine::GameObject& object) {
    Engine::GameObject* o = &object;
    while (o->Parent() != nullptr) o = o->Parent();
    return *o;
}

Engine::UI::ParticleSystem& ExplosionEmitter(Engine::GameObject& parent, const char* name, const char* sprite,
                                             std::size_t capacity) {
    Engine::GameObject& object = Engine::UI::CreateUIObject(parent, name);
    Engine::UI::RectOf(object).Stretch();
    auto& particles = object.AddComponent<Engine::UI::ParticleSystem>();
    particles.SetCapacity(capacity);
    particles.SetSprite(sprite);
    // The emitter stretches over its parent, so it must not take presses meant for what lies
    // below.
    particles.SetRaycastTarget(false);
    return particles;
}

}  // namespace

int AirplaneExplosion::ParticleCount(int rarity) {
    switch (rarity) {
        case 0:
            return 3;
        case 1:
            return 5;
        case 2:
            return 10;
        case 3:
            return 15;
        default:
            // Unknown rarities, including the -1 of an unreadable id, give a count that
            // DisplayReward treats as no effect.
            return -1;
    }
}

void AirplaneExplosion::Start() {
    Place();
    // The emitters burn at their rect's centre: lay it out before the first particle leaves.
    Engine::UI::UISystem::Instance().LayoutNow();
    // A single burst of 18; this emitter is not played like the other two.
    if (introCloud != nullptr) introCloud->Emit(18, ScreenPosition());
    if (audioManager != nullptr && explosionSound != nullptr)
        audioManager->PlayEvent(explosionSound, Audio::AudioChannelType::SFX);
    if (center != nullptr) center->Play();
    if (mainCloud != nullptr) mainCloud->Play();
}

void AirplaneExplosion::StopEmitting() {
    // A negative stopAt means no stop was requested. The first call fixes the moment, so repeated
    // calls do not postpone it.
    if (stopAt < 0) stopAt = Engine::Time::RealtimeSinceStartup() + StopDelaySeconds;
}

Vec2 AirplaneExplosion::ScreenPosition() const {
    return camera != nullptr ? SkyPlacement::ScreenPoint(*camera, worldPosition) : Vec2{};
}

void AirplaneExplosion::Place() {
    if (camera == nullptr) return;
    // The emitters follow the map point; what they have let go drifts on by itself.
    const float size = camera->PointsPerUnit() * 1.5f;
    SkyPlacement::Place(Engine::UI::RectOf(Object()), *camera, worldPosition, {size, size});
}

void AirplaneExplosion::Update() {
    Place();
    if (emitting && stopAt >= 0 && Engine::Time::RealtimeSinceStartup() >= stopAt) {
        // Cleared so the shutdown below runs once; particles already in flight are left to finish.
        emitting = false;
        for (Engine::UI::ParticleSystem* p : {center, mainCloud, introCloud})
            if (p != nullptr) {
                p->Configure().rate = 0;
                p->Stop();
            }
    }
    // The mark is checked so that a later Update does not destroy the object a second time.
    if (!released || emitting || Object().IsMarkedForDestroy()) return;
    for (Engine::UI::ParticleSystem* p : {center, mainCloud, introCloud})
        if (p != nullptr && p->AliveCount() > 0) return;
    Engine::Destroy(Object());
}

// Shows only the first purchased item and the first entry of its bundle. Every case without an
// effect returns null before anything is built, so a non-null result means particles were emitted.
CurrencyRewardParticles* AirplaneExplosion::DisplayReward(const InGameData::PurchaseItemResult& result,
                                                          CurrenciesPanel* panel) {
    if (panel == nullptr || result.Items.empty()) return nullptr;
    const std::string& prizeId = result.Items.front().ItemId;
    const Economy::StoreItemObject prize(prizeId, economyManager, dataManager);
    const std::vector<Economy::StoreItemObject> contents = prize.GetBundledItems();
    if (contents.empty()) return nullptr;
    const Economy::StoreItemObject& content = contents.front();
    // Points at one of the sprite-name members, avoiding a string copy; currencies outside the
    // three cases have no sprite and end the method.
    const std::string* sprite = nullptr;
    switch (content.ItemCurrencyReward) {
        case Economy::CurrencyType::ruby:
            sprite = &rubyParticles;
            break;
        case Economy::CurrencyType::gold:
            sprite = &goldParticles;
            break;
        case Economy::CurrencyType::mana:
            sprite = &manaParticles;
            break;
        default:
            return nullptr;
    }
    // The count reflects the prize's rarity, not the sum won: "airplane_2_3" has rarity 2 and
    // sends 10 particles.
    const int amount = ParticleCount(ExplosionRarityOf(prizeId));
    if (amount <= 0) return nullptr;
    // Over the screens, so the particles land on the counter and not under it.
    auto& effect = BuildRewardEffect(ExplosionRootOf(panel->Object()), panel, 64);
    effect.particleSystem->SetSprite(*sprite);
    effect.Inject(audioManager);
    effect.EmitToCurrency(amount, ScreenPosition(), content.ItemId, *panel);
    return &effect;
}

// Creates the object with its three emitters but starts nothing; Start does that. Smoke is created
// first and the burst last, so later siblings are drawn over earlier ones.
AirplaneExplosion& BuildAirplaneExplosion(Engine::GameObject& sky, Engine::UI::OrthographicCamera& camera) {
    Engine::GameObject& object = Engine::UI::CreateUIObject(sky, "AirplaneExplosion");
    auto& explosion = object.AddComponent<AirplaneExplosion>();
    explosion.camera = &camera;
    explosion.explosionSound = &object.AddComponent<Audio::AudioEventEmitter>("explosion");

    auto& smoke = ExplosionEmitter(object, "MainCloud", "explosion_smoke", 48);
    auto& s = smoke.Configure();
    s.lifetime = {1.6f, 2.6f};
    s.speed = {16, 40};
    s.direction = -90;
    s.spread = 50;
    s.startSize = 34;
    // Smoke swells from 34 to 96 while fading to zero alpha, so a particle is already invisible
    // when its life ends.
    s.endSize = 96;
    s.startAlpha = 0.85f;
    s.endAlpha = 0;
    s.spin = {-30, 30};
    s.rate = 10;
    // Keeps the particles on real time, like the clock that stopAt is compared with.
    s.unscaledTime = true;
    explosion.mainCloud = &smoke;

    auto& fire = ExplosionEmitter(object, "Center", "explosion_fire", 32);
    auto& f = fire.Configure();
    f.lifetime = {0.35f, 0.7f};
    f.speed = {12, 48};
    f.direction = -90;
    f.spread = 70;
    // Fire shrinks from 40 to 12, the opposite of the smoke around it.
    f.startSize = 40;
    f.endSize = 12;
    f.startAlpha = 1;
    f.endAlpha = 0;
    f.rate = 16;
    f.unscaledTime = true;
    explosion.center = &fire;

    // The capacity of 24 leaves room for the 18 particles Start emits at once; raising that number
    // beyond it needs a larger capacity here.
    auto& burst = ExplosionEmitter(object, "IntroCloud", "explosion_fire", 24);
    auto& b = burst.Configure();
    b.lifetime = {0.3f, 0.6f};
    b.speed = {80, 200};
    // A full circle, so the burst flies out in all directions, unlike the narrower smoke and fire.
    b.spread = 360;
    b.startSize = 56;
    b.endSize = 20;
    b.startAlpha = 1;
    b.endAlpha = 0;
    b.spin = {-120, 120};
    b.unscaledTime = true;
    explosion.introCloud = &burst;
    return explosion;
}

}  // namespace UI
