/*
 * Draws the experience bar in two modes that share the same widgets. Normally Update calls
 * Refresh, which polls the player manager and measures the fill within the current level. During
 * DOFill's routine the animating flag holds Refresh back, and UpdateParameters draws the fill as a
 * share of the whole next-level threshold instead.
 */
#include "ui/progression/PlayerProgressBar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"

namespace UI {

void PlayerProgressBar::Inject(Gameplay::PlayerManager* manager) { playerManager = manager; }

void PlayerProgressBar::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &PlayerProgressBar::Inject);
}

// At level 2 with tiers 100, 250 and 500, the bar starts at 250, so 300 experience toward 500
// fills (300 - 250) / (500 - 250) = 0.2. A level past the table uses the last tier, and a
// threshold not above the start gives a full bar, avoiding a division by zero.
float PlayerProgressBar::FillFor(int level, int xp, int nextLevelXp, const std::vector<int>& tiers) {
    const int reached = level >= 1 && !tiers.empty()
                            ? tiers[static_cast<size_t>(std::min(level, static_cast<int>(tiers.size())) - 1)]
                            : 0;
    if (nextLevelXp <= reached) return 1;
    return std::clamp(static_cast<float>(xp - reached) / static_cast<float>(nextLevelXp - reached), 0.0f, 1.0f);
}

void PlayerProgressBar::Start() { Refresh(); }

void PlayerProgressBar::Update() {
    if (!animating) Refresh();
}

void PlayerProgressBar::Refresh() {
    if (playerManager == nullptr) return;
    const int xp = playerManager->PlayerXP();
    const int level = playerManager->PlayerLevel();
    if (xp == shownXp && level == shownLevel) return;
    shownXp = xp;
    shownLevel = level;
    nextLevelXP = playerManager->NextLevelXP();
    if (xpFill != nullptr) xpFill->SetFillAmount(FillFor(level, xp, nextLevelXP, playerManager->levelXPTires()));
    if (xpText != nullptr) xpText->SetText(std::to_string(xp) + " / " + std::to_string(nextLevelXP));
    if (levelText != nullptr) levelText->SetText(std::to_string(level));
}

void PlayerProgressBar::DOFill(int stepCount, float duration, int nextLevel) {
    nextLevelXP = nextLevel;
    // An earlier animation would otherwise keep writing to the same widgets.
    StopAllRoutines();
    StartRoutine(Animate(stepCount, duration));
}

void PlayerProgressBar::UpdateParameters() {
    if (playerManager == nullptr) return;
    const int xp = playerManager->PlayerXP();
    const float fill = nextLevelXP > 0 ? std::clamp(static_cast<float>(xp) / static_cast<float>(nextLevelXP), 0.0f, 1.0f) : 1;
    if (xpFill != nullptr) xpFill->SetFillAmount(fill * progressFillMultiplier);
    if (xpText != nullptr)
        xpText->SetText(std::to_string(static_cast<int>(progressFillMultiplier * static_cast<float>(xp))) + " / " +
                        std::to_string(nextLevelXP));
}

Engine::Routine PlayerProgressBar::Animate(int stepCount, float duration) {
    animating = true;
    const int xp = playerManager != nullptr ? playerManager->PlayerXP() : 0;
    // With 200 experience and a gain of 50 the multiplier starts at 0.75, so the text counts from
    // 150 to 200.
    const float from = xp > 0 ? static_cast<float>(xp - stepCount) / static_cast<float>(xp) : 1;
    const double begin = Engine::Time::GameTime();
    for (;;) {
        const float t = duration > 0 ? static_cast<float>((Engine::Time::GameTime() - begin) / duration) : 1;
        progressFillMultiplier = from + (1 - from) * std::min(t, 1.0f);
        UpdateParameters();
        // Tested after drawing, so the final state is shown; a zero duration draws once and ends.
        if (t >= 1) break;
        co_await Engine::NextFrame{};
    }
    animating = false;
    // Back to the level's own bar.
    shownXp = -1;
}

}  // namespace UI
