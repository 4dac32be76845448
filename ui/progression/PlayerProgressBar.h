// PlayerProgressBar: the player's experience bar — the fill from the level reached to the next
// ("xp / next"), and the level. It follows the player manager (read each frame, rewritten only
// when the experience changes). DOFill animates a gain of `stepCount` up to the current
// experience over `duration` seconds, as the demon bars do.
//
// Component of the bar's object; main thread only. Collaborator (injected): the player manager
// (a plain object of the main scene, so nothing subscribes to it). The builder sets the widgets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Gameplay {
class PlayerManager;
}

namespace UI {

class PlayerProgressBar final : public Engine::Component {
public:
    Engine::UI::Image* xpFill = nullptr;
    Engine::UI::Text* xpText = nullptr;
    Engine::UI::Text* levelText = nullptr;
    float progressFillMultiplier = 1;
    int nextLevelXP = 0;

    void Inject(Gameplay::PlayerManager* playerManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The fill at `level` with `xp` and the cumulative `tiers`, toward `nextLevelXp`.
    static float FillFor(int level, int xp, int nextLevelXp, const std::vector<int>& tiers);
    void Refresh();
    void DOFill(int stepCount, float duration, int nextLevel);
    void UpdateParameters();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine Animate(int stepCount, float duration);

    Gameplay::PlayerManager* playerManager = nullptr;
    int shownXp = -1;
    int shownLevel = -1;
    bool animating = false;
};

}  // namespace UI
