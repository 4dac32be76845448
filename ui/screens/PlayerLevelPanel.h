// PlayerLevelPanel: the player's level badge and experience bar at the top of the screen. The
// bar fills from the level's threshold to the next one; past the last tier it stays full.
// Texts change only when the level does, so a steady frame allocates nothing.
// Collaborator (injected): the player manager (without one the panel shows level 0, empty).
// Main thread only; the widget pointers are set by the builder.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Gameplay {
class PlayerManager;
}
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace UI {

class PlayerLevelPanel final : public Engine::Component {
public:
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Image* experienceFill = nullptr;

    void Inject(Gameplay::PlayerManager* manager) { playerManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The fill of the bar for `xp` at `level` with cumulative thresholds `tiers`.
    static float Progress(int level, int xp, const std::vector<int>& tiers);

protected:
    void Update() override;

private:
    Gameplay::PlayerManager* playerManager = nullptr;
    int shownLevel = -1;
};

}  // namespace UI
