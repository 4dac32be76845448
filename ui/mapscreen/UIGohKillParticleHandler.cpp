/*
 * Adds up the watched gate's kills as attack events arrive, then at the clock's end phase turns
 * the total into a pop-up and starts again from zero. Update moves and fades that pop-up by real
 * time, not game time, and hides it once its duration has passed. The pop-up object's active flag
 * links the two halves: while it is set, no new number can start.
 */
#include "ui/mapscreen/UIGohKillParticleHandler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/OnDemonAttackInfo.h"

namespace UI {

void UIGohKillParticleHandler::Inject(Gameplay::GameplayEventManager* events) {
    // The old hub must be left before the pointer is replaced, since afterwards it could no longer
    // be reached.
    if (gameplayEvent != nullptr) gameplayEvent->OnDemonAttacked.Remove(this, &UIGohKillParticleHandler::AddKillsPerTurn);
    gameplayEvent = events;
    if (gameplayEvent != nullptr) gameplayEvent->OnDemonAttacked.Add(this, &UIGohKillParticleHandler::AddKillsPerTurn);
    Gameplay::GameTurnManager::OnTurnEndPhase.Add(this, &UIGohKillParticleHandler::InstanciateKillsParticle);
}

void UIGohKillParticleHandler::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIGohKillParticleHandler::Inject);
}

void UIGohKillParticleHandler::Initialize(Gameplay::Detail::GoH* watched) {
    // Kills already counted belong to the previous gate and must not be credited to the new one.
    kills = 0;
    goh = watched;
}

void UIGohKillParticleHandler::AddKillsPerTurn(const OnDemonAttackInfo& info) {
    if (goh != nullptr && info.goh == goh) kills += info.kills;
}

void UIGohKillParticleHandler::InstanciateKillsParticle() {
    // A catch-up replays thousands of turns in one frame: nothing to see there; nor in a turn
    // without kills.
    const bool live = Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running;
    if (live && kills > 0 && Object().ActiveInHierarchy() && killsCountParticle != nullptr && !killsCountParticle->ActiveSelf()) {
        shownText = std::to_string(kills);
        if (killsCountText != nullptr) killsCountText->SetText(shownText);
        activationTime = Engine::Time::RealtimeSinceStartup();
        killsCountParticle->SetActive(true);
        // The previous run left the number raised and faded, so its position and opacity are
        // restored.
        if (auto* rect = killsCountParticle->GetComponent<Engine::UI::RectTransform>()) rect->SetPositionOffset({0, 0});
        if (auto* group = killsCountParticle->GetComponent<Engine::UI::CanvasGroup>()) group->SetAlpha(1);
    }
    // Cleared even when nothing was shown, so kills from a replayed or hidden turn don't leak into
    // the next number.
    kills = 0;
}

void UIGohKillParticleHandler::Start() {
    // An active pop-up counts as showing, which would block the first real one.
    if (killsCountParticle != nullptr) killsCountParticle->SetActive(false);
}

void UIGohKillParticleHandler::Update() {
    if (killsCountParticle == nullptr || !killsCountParticle->ActiveSelf()) return;
    const double now = Engine::Time::RealtimeSinceStartup();
    if (now > activationTime + particleDuration) {
        killsCountParticle->SetActive(false);
        return;
    }
    // With a duration of 2 and a rise of 36, 1.5 seconds in gives t = 0.75, an offset of -27 and
    // an alpha of 0.5.
    const float t = particleDuration > 0 ? static_cast<float>((now - activationTime) / particleDuration) : 1.0f;
    if (auto* rect = killsCountParticle->GetComponent<Engine::UI::RectTransform>())
        rect->SetPositionOffset({0, -riseDistance * t});
    // Holds for the first half, then fades out.
    if (auto* group = killsCountParticle->GetComponent<Engine::UI::CanvasGroup>())
        group->SetAlpha(t < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.5f) * 2.0f));
}

void UIGohKillParticleHandler::OnDestroy() {
    if (gameplayEvent != nullptr) gameplayEvent->OnDemonAttacked.Remove(this, &UIGohKillParticleHandler::AddKillsPerTurn);
    Gameplay::GameTurnManager::OnTurnEndPhase.Remove(this, &UIGohKillParticleHandler::InstanciateKillsParticle);
}

}  // namespace UI
