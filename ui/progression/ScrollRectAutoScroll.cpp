/*
 * Runs one coroutine per opening: OnEnable starts it, OnDisable stops it through the stored
 * handle, and each step sets the position through Apply. The target is worked out after the wait,
 * so it reflects the claims and level at that moment.
 */
#include "ui/progression/ScrollRectAutoScroll.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/ScrollView.h"
#include "progression/PlayerManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "progression/trophyroad/TrophyRoadMilestone.h"

namespace UI {

void ScrollRectAutoScroll::Inject(Gameplay::PlayerManager* player, Gameplay::TrophyRoadManager* trophyRoad) {
    playerManager = player;
    trophyRoadManager = trophyRoad;
}

void ScrollRectAutoScroll::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &ScrollRectAutoScroll::Inject);
}

float ScrollRectAutoScroll::TrophyRoadEndingPoint(int firstUnclaimed, int playerLevel, float roadLength) {
    // Card k sits (k - 1) card widths in: the glide ends with that card at the left edge.
    const float steps = std::max(1.0f, roadLength - 1);
    if (static_cast<float>(firstUnclaimed) <= roadLength)
        return std::clamp(static_cast<float>(firstUnclaimed - 1) / steps, 0.0f, 1.0f);
    if (playerLevel < 2) return 0;
    return std::clamp(static_cast<float>(playerLevel - 1) / steps, 0.0f, 1.0f);
}

float ScrollRectAutoScroll::Ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

void ScrollRectAutoScroll::Apply(float value) {
    if (auto* view = Object().GetComponent<Engine::UI::ScrollView>()) view->SetNormalizedPosition({value, value});
}

void ScrollRectAutoScroll::OnEnable() { routine = StartRoutine(Scroll()); }

void ScrollRectAutoScroll::OnDisable() { StopRoutine(routine); }

Engine::Routine ScrollRectAutoScroll::Scroll() {
    Apply(0);
    // Changes the member itself, so the halving carries over to the next opening: from 1, the
    // waits are 0.5, 0.25 and so on.
    if (isTrophyRoadScroll) delay /= 2;
    co_await Engine::WaitSeconds{delay};
    if (isTrophyRoadScroll && trophyRoadManager != nullptr) {
        const auto& milestones = trophyRoadManager->Milestones();
        // The road's own length when it has one: the glide is measured in its cards.
        if (!milestones.empty()) playerMaxLevel = static_cast<float>(milestones.size());
        // One past the road's end means that everything is claimed; it stands unless the loop
        // finds an unclaimed milestone.
        int first = static_cast<int>(playerMaxLevel) + 1;
        for (size_t i = 0; i < milestones.size(); ++i)
            if (!milestones[i].Claimed()) {
                first = static_cast<int>(i) + 1;
                break;
            }
        endingPoint = TrophyRoadEndingPoint(first, playerManager != nullptr ? playerManager->PlayerLevel() : 0, playerMaxLevel);
    }
    const double start = Engine::Time::GameTime();
    for (;;) {
        const float elapsed = static_cast<float>(Engine::Time::GameTime() - start);
        // A scroll time of zero or less counts as finished and jumps straight to the end. The last
        // pass has x at 1 or more, where Ease gives exactly 1, so the glide lands on endingPoint.
        const float x = scrollTime > 0 ? elapsed / scrollTime : 1;
        t = Ease(x) * endingPoint;
        Apply(t);
        if (x >= 1) break;
        co_await Engine::NextFrame{};
    }
}

}  // namespace UI
