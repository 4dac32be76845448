// ScrollRectAutoScroll: scrolls a long list by itself when it opens — back to the start, a
// short wait, then an eased glide to endingPoint (normalized, both axes). On the trophy road
// the glide ends with the first milestone not yet claimed at the left edge (or the player's
// level when all are; the start below level 2), and each opening waits half as long as the
// one before.
//
// Component on the object of the scroll view it drives; main thread only. Collaborators
// (injected): the player manager and the trophy road manager (used only by a trophy-road
// scroll). Disabling stops the glide where it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"

namespace Engine::UI {
class ScrollView;
}
namespace Gameplay {
class PlayerManager;
class TrophyRoadManager;
}  // namespace Gameplay

namespace UI {

class ScrollRectAutoScroll final : public Engine::Component {
public:
    float scrollTime = 3;
    float delay = 1;
    bool isTrophyRoadScroll = false;
    float playerMaxLevel = 30;
    float endingPoint = 1;
    float t = 0;

    void Inject(Gameplay::PlayerManager* playerManager, Gameplay::TrophyRoadManager* trophyRoadManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Where a trophy-road glide ends on a road of `roadLength` cards; `firstUnclaimed` is 1-based,
    // roadLength + 1 when every milestone is claimed.
    static float TrophyRoadEndingPoint(int firstUnclaimed, int playerLevel, float roadLength);
    // Ease in and out (smoothstep) of 0..1.
    static float Ease(float x);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Scroll();
    void Apply(float value);

    Gameplay::PlayerManager* playerManager = nullptr;
    Gameplay::TrophyRoadManager* trophyRoadManager = nullptr;
    Engine::RoutineHandle routine;
};

}  // namespace UI
