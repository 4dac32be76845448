/*
 * Runs a reward flight from burst to self-destruction. The Emit methods all end in Burst, which
 * aims and emits the coins and marks the effect as running; Update then steers them, waits until
 * none is alive, shows the closing impact and destroys the object after a short linger. OnArrived,
 * called by the particle system's event, only counts coins and plays sounds, so the end of a
 * flight does not depend on it. Timing uses the real clock, matching the unscaled particles.
 */
#include "ui/screens/CurrencyRewardParticles.h"

#include <algorithm>
#include <cctype>

#include "audio/AudioEventEmitter.h"
#include "audio/IAudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/CurrenciesPanel.h"

namespace UI {

using Engine::UI::Vec2;

void CurrencyRewardParticles::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &CurrencyRewardParticles::Inject);
}

// Scans the Text components it finds, so an object without one cannot match; the first match wins,
// and the result is null when there is none.
Engine::GameObject* CurrencyRewardParticles::FindNamed(const char* name) const {
    // The labels live on the screens' canvas, anywhere in the loaded scenes.
    std::vector<Engine::UI::Text*> texts;
    App().Scenes().FindObjectsOfType<Engine::UI::Text>(texts, true);
    for (Engine::UI::Text* t : texts)
        if (t->Object().Name() == name) return &t->Object();
    return nullptr;
}

void CurrencyRewardParticles::Awake() {
    if (Engine::GameObject* o = FindNamed(GoldChangeAmountName)) goldChangeText = o->GetComponent<Engine::UI::Text>();
    rewardAmountText = FindNamed(RewardAmountTextName);
}

void CurrencyRewardParticles::OnDestroy() {
    // Without this the event could still call into the destroyed effect.
    if (particleSystem != nullptr) particleSystem->OnParticleArrived.Remove(this, &CurrencyRewardParticles::OnArrived);
}

void CurrencyRewardParticles::EmitGoldParticles(int amount, Vec2 start, Vec2 end, int goldReward) {
    if (Engine::GameObject* o = FindNamed(GoldChangeAmountName)) goldChangeText = o->GetComponent<Engine::UI::Text>();
    if (goldChangeText != nullptr) {
        goldChangeText->SetText("+" + std::to_string(goldReward));
        goldChangeText->Object().SetActive(true);
    }
    Burst(amount, start, end);
}

void CurrencyRewardParticles::EmitParticles(int amount, Vec2 start, Vec2 end) { Burst(amount, start, end); }

void CurrencyRewardParticles::EmitToCurrency(int amount, Vec2 start, const std::string& contentId,
                                             CurrenciesPanel& panel) {
    currenciesPanel = &panel;
    // The kept id is what makes Update re-aim the coins; with an empty one they fly to the end
    // point given at the start.
    followedId = contentId;
    Burst(amount, start, GetCurrencyPosition(contentId, panel));
}

Vec2 CurrencyRewardParticles::GetCurrencyPosition(const std::string& contentId, const CurrenciesPanel& panel) {
    std::string id = contentId;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The match may be anywhere in the lowered id and is tried in this order, so an id holding
    // both "ru" and "go" counts as rubies.
    if (id.find("ru") != std::string::npos) return panel.rubiesPosition;
    if (id.find("go") != std::string::npos) return panel.goldPosition;
    if (id.find("ma") != std::string::npos) return panel.manaPosition;
    return {0, 0};
}

void CurrencyRewardParticles::Burst(int amount, Vec2 start, Vec2 end) {
    DisplayImpact(start);
    target = end;
    if (particleSystem != nullptr) {
        // Added here, not on awake: a builder sets the particle system after adding the effect.
        // Adding twice is harmless.
        particleSystem->OnParticleArrived.Add(this, &CurrencyRewardParticles::OnArrived);
        auto& s = particleSystem->Configure();
        // With the defaults this is 0.35 + 0.65 = 1 second, so coins live between 0.85 and 1
        // second and need not all land together.
        const float life = timeCreating + timeCollecting;
        s.lifetime = {life * 0.85f, life};
        particleSystem->AttractTo(end);
        particleSystem->Emit(amount, start);
    }
    emitted += amount;
    running = true;
    // A burst during the linger of an earlier one also calls off the pending removal, since Update
    // destroys only a finished effect.
    finished = false;
}

void CurrencyRewardParticles::DisplayImpact(Vec2 position) {
    if (impactParticleSystem != nullptr) impactParticleSystem->Emit(12, position);
}

void CurrencyRewardParticles::OnArrived() {
    ++arrived;
    const double now = Engine::Time::RealtimeSinceStartup();
    // lastCoinSound starts at -1, so the first coin is heard even at time 0. Coins landing at 0,
    // 0.05 and 0.09 s give sounds at 0 and 0.09.
    if (audioManager != nullptr && coinSound != nullptr && now - lastCoinSound >= CoinSoundSpacing) {
        lastCoinSound = now;
        audioManager->PlayEvent(coinSound, Audio::AudioChannelType::SFX);
    }
}

void CurrencyRewardParticles::ResetChangeAmount() {
    if (currenciesPanel != nullptr) currenciesPanel->DisableBalanceChangeLabels();
}

void CurrencyRewardParticles::Update() {
    // The landing sparks play out before the object goes.
    if (finished && Engine::Time::RealtimeSinceStartup() >= removeAt && !Object().IsMarkedForDestroy())
        Engine::Destroy(Object());
    if (!running || particleSystem == nullptr) return;
    // The counter may move (layout, a screen sliding in): the flight follows it.
    if (!followedId.empty() && currenciesPanel != nullptr) {
        target = GetCurrencyPosition(followedId, *currenciesPanel);
        particleSystem->AttractTo(target);
    }
    if (particleSystem->AliveCount() > 0) return;
    running = false;
    finished = true;
    particleSystem->Clear();
    DisplayImpact(target);
    ResetChangeAmount();
    // The linger of 0.4 s equals the longest spark lifetime set in BuildRewardEffect, so the last
    // impact can play out before the object is destroyed.
    removeAt = Engine::Time::RealtimeSinceStartup() + LingerSeconds;
}

CurrencyRewardParticles& BuildRewardEffect(Engine::GameObject& parent, CurrenciesPanel* panel, int capacity) {
    Engine::GameObject& object = Engine::UI::CreateUIObject(parent, "CurrencyRewardParticles");
    Engine::UI::RectOf(object).Stretch();
    auto& effect = object.AddComponent<CurrencyRewardParticles>();
    effect.currenciesPanel = panel;

    Engine::GameObject& coins = Engine::UI::CreateUIObject(object, "Coins");
    auto& particles = coins.AddComponent<Engine::UI::ParticleSystem>();
    particles.SetCapacity(static_cast<std::size_t>(capacity));
    particles.SetSprite("particle_coin");
    // No lifetime is set here because Burst derives it from the two time fields for each burst.
    auto& s = particles.Configure();
    s.speed = {120, 320};
    s.spread = 360;
    s.startSize = 22;
    s.endSize = 16;
    s.startAlpha = 1;
    s.endAlpha = 1;
    s.spin = {-180, 180};
    s.unscaledTime = true;
    // Keeps the flying coins from taking touches meant for the widgets under them.
    particles.SetRaycastTarget(false);
    effect.particleSystem = &particles;

    Engine::GameObject& impact = Engine::UI::CreateUIObject(object, "Impact");
    auto& sparks = impact.AddComponent<Engine::UI::ParticleSystem>();
    // Room for four impacts of 12 sparks; one flight uses two, at its start and its end.
    sparks.SetCapacity(48);
    sparks.SetSprite("particle_spark");
    auto& i = sparks.Configure();
    i.lifetime = {0.25f, 0.4f};
    i.speed = {60, 160};
    i.startSize = 18;
    i.endSize = 4;
    i.unscaledTime = true;
    sparks.SetRaycastTarget(false);
    effect.impactParticleSystem = &sparks;

    effect.coinSound = &object.AddComponent<Audio::AudioEventEmitter>("coin");
    return effect;
}

}  // namespace UI
