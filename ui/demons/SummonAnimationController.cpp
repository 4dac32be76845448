/*
 * Plays a timed effect on a panel: SummonAnimation shows it, starts the countdown in remaining and
 * launches the tweens, then Update counts down and hides the panel at zero. Calling it again
 * mid-play restarts the countdown.
 */
#include "ui/demons/SummonAnimationController.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/demons/DemonCard.h"
#include "ui/demons/DemonLook.h"

namespace UI {

SummonAnimationController* SummonAnimationController::Find(const Engine::Component& from) {
    return from.App().Scenes().FindObjectOfType<SummonAnimationController>(true);
}

void SummonAnimationController::SummonAnimation(Gameplay::DemonCard* card) {
    // Stored ahead of the guard, so DemonCard() reports the latest request even if nothing is
    // played for it.
    demonCard = card;
    if (animationPanel == nullptr || card == nullptr) return;
    animationPanel->SetActive(true);
    remaining = animationLifeTime;
    if (summonAnimationDemon != nullptr) {
        summonAnimationDemon->SetSprite(DemonLook::PortraitSprite(card->DemonId()));
        auto& rect = Engine::UI::RectOf(summonAnimationDemon->Object());
        // Both tweens take 40% of the lifetime: with the default 1.5 s the portrait moves for 0.6
        // s and rests for 0.9 s.
        rect.SetPositionOffset(offSet + Engine::UI::Vec2{0, 60});
        rect.SetScale({0.4f, 0.4f});
        grow.Kill();
        grow = Engine::UI::Tweens::Scale(rect, {1, 1}, animationLifeTime * 0.4f).SetEase(Engine::UI::Ease::OutBack);
        Engine::UI::Tweens::Move(rect, offSet, animationLifeTime * 0.4f).SetEase(Engine::UI::Ease::OutCubic);
    }
    if (sparks != nullptr) sparks->Emit(60);
}

void SummonAnimationController::Update() {
    if (remaining <= 0) return;
    remaining -= Engine::Time::DeltaTime();
    if (remaining <= 0 && animationPanel != nullptr) animationPanel->SetActive(false);
}

void SummonAnimationController::OnDisable() {
    remaining = 0;
    // If the panel is this component's own object, it is already being disabled, so it is not
    // switched again.
    if (animationPanel != nullptr && animationPanel != &Object()) animationPanel->SetActive(false);
}

}  // namespace UI
