// UIChallengesScreen: the challenges, one card per challenge slot. Card i follows challenge i of
// the challenge manager (none when there are fewer); the cards are filled whenever the screen's
// object is enabled, when the store has loaded and on every OnChallengeUpdated — but only
// while the clock runs live and the store is there, so a catch-up or a load never shows a
// half-built card.
//
// A UIScreen; main thread only. Collaborators (injected): the challenge manager and the economy
// manager (without either the cards stay as they are). The builder fills challengesCards.
#pragma once

#include <vector>

#include "ui/screens/UIScreen.h"

namespace Economy {
class EconomyManager;
}
namespace Gameplay {
class ChallengeManager;
}

namespace UI {

class ChallengeCard;

class UIChallengesScreen final : public UIScreen {
public:
    std::vector<ChallengeCard*> challengesCards;

    ~UIChallengesScreen() override;
    void Inject(Gameplay::ChallengeManager* challengeManager, Economy::EconomyManager* economyManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetChallengesCards();

protected:
    void OnEnable() override;

private:
    void Unsubscribe();

    Engine::Ref<Gameplay::ChallengeManager> challengeManager;
    Engine::Ref<Economy::EconomyManager> economyManager;
};

}  // namespace UI
