/*
 * Hands the manager's challenges to the cards by position. Both events and OnEnable lead to
 * SetChallengesCards, which reads the whole list afresh each time, so it can be called in any
 * order and as often as needed. A call that comes too early changes nothing, and a later one makes
 * up for it.
 */
#include "ui/progression/UIChallengesScreen.h"

#include "economy/store/EconomyManager.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/challenges/ChallengeManager.h"
#include "ui/progression/ChallengeCard.h"

namespace UI {

UIChallengesScreen::~UIChallengesScreen() { Unsubscribe(); }

void UIChallengesScreen::Unsubscribe() {
    if (challengeManager)
        challengeManager->OnChallengeUpdated.Remove(this, &UIChallengesScreen::SetChallengesCards);
    if (economyManager) economyManager->OnStoreLoaded.Remove(this, &UIChallengesScreen::SetChallengesCards);
}

void UIChallengesScreen::Inject(Gameplay::ChallengeManager* challenges, Economy::EconomyManager* economy) {
    // Runs while the members still point to the old managers, as afterwards their subscriptions
    // could no longer be removed.
    Unsubscribe();
    challengeManager = challenges;
    economyManager = economy;
    if (challengeManager) challengeManager->OnChallengeUpdated.Add(this, &UIChallengesScreen::SetChallengesCards);
    if (economyManager) economyManager->OnStoreLoaded.Add(this, &UIChallengesScreen::SetChallengesCards);
}

void UIChallengesScreen::InjectDependencies(Engine::InjectionContext& context) {
    UIScreen::InjectDependencies(context);
    context.Call(this, &UIChallengesScreen::Inject);
}

void UIChallengesScreen::OnEnable() {
    UIScreen::OnEnable();
    // Updates that came while the clock was not running were dropped, so the cards are filled
    // again when the screen is enabled.
    SetChallengesCards();
}

void UIChallengesScreen::SetChallengesCards() {
    if (!challengeManager || !economyManager || economyManager->Store() == nullptr) return;
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    const auto& challenges = challengeManager->Challenges();
    for (size_t i = 0; i < challengesCards.size(); ++i) {
        ChallengeCard* card = challengesCards[i];
        if (card == nullptr) continue;
        card->challengeIndex = static_cast<int>(i);
        // The index is set first, so the card has its slot number when SetChallenge runs. With 2
        // challenges and 3 cards, the third gets null.
        card->SetChallenge(i < challenges.size() ? challenges[i] : nullptr);
    }
}

}  // namespace UI
