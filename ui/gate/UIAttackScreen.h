// UIAttackScreen (the attack overview): one card for each gate in progress — open, or closed
// with its reward still to claim — in the order of the game's gates, each opening its gate's
// screen. Without a card, while gates are still to come, it says when the next one opens
// (counting down). Cards are made again each time the screen is shown and not refreshed while
// it stays up.
//
// The cards come from a fixed pool built with the screen (gates in progress at once are few;
// more than the pool are left out with a log line). Built by BuildAttackScreen; the data
// manager is injected. Main thread.
#pragma once

#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/InjectionContext.h"
#include "ui/gate/GateLook.h"
#include "ui/screens/UIScreen.h"

namespace Localization {
class LocalizationText;
}
namespace InGameData {
class GameDataManager;
}
namespace Gameplay::Detail {
class GoH;
}

namespace UI::Gate {

class AttackScreenCard;

class UIAttackScreen final : public UIScreen {
public:
    static constexpr const char* NextGateKey = "attack_nextGate";

    std::vector<AttackScreenCard*> cardPool;
    Engine::GameObject* nextGohOpensPanel = nullptr;
    Localization::LocalizationText* nextGohOpensLoc = nullptr;

    void Inject(Audio::IAudioManager* audio, InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Show() override;
    void SetAttackCards(const std::vector<Gameplay::Detail::GoH*>& gates);
    const std::vector<AttackScreenCard*>& AttackCards() const { return attackCards; }
    Utility::DateTime NearestGohOpenDate() const { return nearestGohOpenDate; }
    bool AreGohQueued() const { return areGohQeueud; }

protected:
    void Update() override;

private:
    InGameData::GameDataManager* dataManager = nullptr;
    std::vector<AttackScreenCard*> attackCards;
    Utility::DateTime nearestGohOpenDate;
    bool areGohQeueud = false;
    ShownNumber shownSeconds;
};

}  // namespace UI::Gate
