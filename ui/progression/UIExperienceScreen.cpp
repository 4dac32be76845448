/*
 * Plays an experience gain as a chain of coroutines. HandleGainedExperience starts Sequence, which
 * sets the bar to the state before the gain and then runs one DoBarFill per level, waiting on
 * fillDone between them. Tapped only sets a flag that Sequence waits for at the end before it
 * closes the screen. Bounds and XpTextAt hold the arithmetic that the opening state and the fills
 * share, so the two agree on bar and text.
 */
#include "ui/progression/UIExperienceScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/PlayerManager.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

void UIExperienceScreen::Inject(Gameplay::PlayerManager* manager) { playerManager = manager; }

void UIExperienceScreen::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIExperienceScreen::Inject);
}

void UIExperienceScreen::Awake() {
    // The player manager must be injected before Awake, as Inject only stores the pointer and
    // subscribes nothing.
    if (playerManager != nullptr) {
        playerManager->OnGainedExperience.Add(this, &UIExperienceScreen::HandleGainedExperience);
        subscribed = true;
    }
    if (closeButton != nullptr) closeButton->OnSubmitted.Add(this, &UIExperienceScreen::Tapped);
}

void UIExperienceScreen::OnDestroy() {
    if (subscribed && playerManager != nullptr)
        playerManager->OnGainedExperience.Remove(this, &UIExperienceScreen::HandleGainedExperience);
    subscribed = false;
    if (closeButton != nullptr) closeButton->OnSubmitted.Remove(this, &UIExperienceScreen::Tapped);
}

// With tiers {0, 100, 250}, level 1 gives 0 to 100 and level 2 gives 100 to 250. Level 3 is past
// the table, so the clamp makes both bounds 250. An empty table gives 0 and 0.
void UIExperienceScreen::Bounds(const std::vector<int>& tiers, int level, int& lower, int& upper) {
    auto tier = [&](int index) {
        if (tiers.empty()) return 0;
        return tiers[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(tiers.size()) - 1))];
    };
    lower = level >= 1 ? tier(level - 1) : 0;
    upper = tier(level);
}

std::string UIExperienceScreen::XpTextAt(float fill, int lower, int upper) {
    // Works back from fill to experience: a fill of 0.5 between 100 and 250 reads "175/250".
    const long shown = std::lround(static_cast<double>(upper - lower) * fill + lower);
    return std::to_string(shown) + "/" + std::to_string(upper);
}

void UIExperienceScreen::InitializeBar(const Gameplay::ExperienceInfo& info) {
    int lower = 0, upper = 0;
    Bounds(playerManager != nullptr ? playerManager->levelXPTires() : std::vector<int>{}, info.startingLevel, lower, upper);
    // Equal bounds, as at the end of the table, would divide by zero; the bar is shown full
    // instead.
    const float x = upper > lower ? static_cast<float>(info.startingXp - lower) / static_cast<float>(upper - lower) : 1;
    if (barFill != nullptr) barFill->SetFillAmount(x);
    if (xpText != nullptr) xpText->SetText(XpTextAt(x, lower, upper));
    if (levelText != nullptr) levelText->SetText(std::to_string(info.startingLevel));
}

void UIExperienceScreen::HandleGainedExperience(const Gameplay::ExperienceInfo& info) {
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    // A new gain replaces the sequence under way (its fill included).
    StopAllRoutines();
    routine = StartRoutine(Sequence(info));
}

// info is taken by value because the coroutine runs on over many frames, after the event's
// reference may have ended.
Engine::Routine UIExperienceScreen::Sequence(Gameplay::ExperienceInfo info) {
    playing = true;
    tapped = false;
    if (screen != nullptr) screen->SetActive(true);
    if (animator != nullptr) animator->Play("Entrance");
    // Clears the burst that an earlier sequence with a level-up left active.
    if (levelUpParticles != nullptr) levelUpParticles->SetActive(false);
    InitializeBar(info);
    co_await Engine::WaitSeconds{entranceDelay};
    if (animator != nullptr) animator->SetTrigger(finishEntranceTrigger);
    // Runs once more than the levels gained: from level 2 with 2 gained it fills 2, 3 and 4. The
    // first two end in the level-up effect, the last stops at the final amount.
    for (int i = 0; i <= info.LevelsGained(); ++i) {
        if (levelText != nullptr) levelText->SetText(std::to_string(info.startingLevel + i));
        // Must be cleared before the fill starts: a fill with no distance to cover never waits for
        // a frame, and clearing the flag after it would leave the wait below without an end.
        fillDone = false;
        StartRoutine(DoBarFill(info.startingXp, info.EndXP(), info.startingLevel + i, 1));
        co_await Engine::WaitUntil{[this] { return fillDone; }};
        if (i < info.LevelsGained()) {
            if (animator != nullptr) animator->SetTrigger(levelUpTrigger);
            if (levelUpParticles != nullptr) levelUpParticles->SetActive(true);
            ++levelUpsShown;
        }
    }
    // A tap that came during the fill does not count: the player taps the finished bar.
    tapped = false;
    co_await Engine::WaitUntil{[this] { return tapped; }};
    Close();
}

// Gets the whole gain and clamps it to this level's part. With tiers {0, 100, 250, 500} and a gain
// from 50 to 300, level 1 runs from 0.5 to 1, level 2 from 0 to 1 and level 3 from 0 to 0.2.
Engine::Routine UIExperienceScreen::DoBarFill(int startingXp, int endXp, int level, float speed) {
    int lower = 0, upper = 0;
    Bounds(playerManager != nullptr ? playerManager->levelXPTires() : std::vector<int>{}, level, lower, upper);
    // At least 1, so equal bounds do not divide by zero.
    const float span = static_cast<float>(std::max(1, upper - lower));
    const float start = std::clamp(static_cast<float>(startingXp - lower) / span, 0.0f, 1.0f);
    const float end = std::clamp(static_cast<float>(endXp - lower) / span, 0.0f, 1.0f);
    // Speed is in full bars per second, so half a bar at speed 1 takes 0.5 s. The floor of 0.01
    // keeps a zero speed from dividing by zero.
    const double seconds = (end - start) / std::max(speed, 0.01f);
    const double begin = Engine::Time::GameTime();
    for (;;) {
        const double elapsed = Engine::Time::GameTime() - begin;
        // With no time to fill, the bar goes straight to end and the loop leaves on its first
        // pass.
        const float fill = seconds > 0 ? start + (end - start) * static_cast<float>(std::min(elapsed / seconds, 1.0)) : end;
        if (barFill != nullptr) barFill->SetFillAmount(fill);
        if (xpText != nullptr) xpText->SetText(XpTextAt(fill, lower, upper));
        // Tested after the write, so the last value shown is the end value even when a frame
        // overshoots the time.
        if (elapsed >= seconds) break;
        co_await Engine::NextFrame{};
    }
    fillDone = true;
}

void UIExperienceScreen::Tapped() { tapped = true; }

void UIExperienceScreen::Close() {
    playing = false;
    if (screen != nullptr) screen->SetActive(false);
}

}  // namespace UI
