// PlayerScreen: the player's statistics — level, souls collected, demons summoned over the whole
// game and gates annihilated. The texts follow the values while the screen is there (read each
// frame, rewritten only when one changes: the player manager is a plain object of the main
// scene, which may go before this screen does, so nothing here subscribes to it).
//
// A UIScreen; main thread only. Collaborators (injected): the player manager and the data
// manager (either may be missing: its texts stay as built). The text pointers are set by the
// builder.
#pragma once

#include <cstdint>

#include "ui/screens/UIScreen.h"

namespace Engine::UI {
class Text;
}
namespace Gameplay {
class PlayerManager;
}
namespace InGameData {
class GameDataManager;
}

namespace UI {

class PlayerScreen final : public UIScreen {
public:
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Text* soulsCollected = nullptr;
    Engine::UI::Text* demonsUsed = nullptr;
    Engine::UI::Text* gohsAnihilated = nullptr;

    void Inject(Gameplay::PlayerManager* playerManager, InGameData::GameDataManager* dataManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Refresh();

protected:
    void OnEnable() override;
    void Update() override;

private:
    Gameplay::PlayerManager* playerManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    int shownLevel = -1;
    uint64_t shownSouls = UINT64_MAX;
    int shownGates = -1;
    int shownDemons = -1;
};

}  // namespace UI
