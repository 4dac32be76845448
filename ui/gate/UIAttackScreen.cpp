/*
 * Fills a fixed pool of cards from the game's gates and, when none qualifies, runs a countdown to
 * the next opening. Show passes the loaded gates to SetAttackCards, which rebuilds the list of
 * active cards and, if it stays empty, looks for the earliest opening date. Update reads that date
 * while the countdown panel is visible.
 */
#include "ui/gate/UIAttackScreen.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "audio/IAudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"
#include "ui/gate/AttackScreenCard.h"

namespace UI::Gate {

using Gameplay::GameTurnManager;
using Gameplay::Detail::GoHState;

void UIAttackScreen::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIAttackScreen::Inject);
}

void UIAttackScreen::Inject(Audio::IAudioManager* audio, InGameData::GameDataManager* data) {
    UIScreen::Inject(audio);
    dataManager = data;
}

void UIAttackScreen::Show() {
    UIScreen::Show();
    if (dataManager != nullptr && dataManager->FinishedLoading()) SetAttackCards(dataManager->GatesOfHell());
}

void UIAttackScreen::SetAttackCards(const std::vector<Gameplay::Detail::GoH*>& gates) {
    areGohQeueud = false;
    // Pool entries are used without a null check, so each has to be set, while null gates in the
    // list are skipped.
    for (AttackScreenCard* card : cardPool) card->Object().SetActive(false);
    attackCards.clear();
    InGameData::DemonCardData* cards =
        dataManager != nullptr && dataManager->FinishedLoading() ? &dataManager->DemonCardsData() : nullptr;
    for (Gameplay::Detail::GoH* gate : gates) {
        if (gate == nullptr) continue;
        const GoHState state = gate->State();
        if (state == GoHState::open || (state == GoHState::closed && !gate->RewardClaimed())) {
            if (attackCards.size() >= cardPool.size()) {
                Engine::EngineLog::Warning("Attack overview: more gates in progress than cards; gate " +
                                           std::to_string(gate->Id()) + " left out");
                continue;
            }
            // The number of cards in use is also the index of the next free one: with two in use,
            // cardPool[2] is taken.
            AttackScreenCard* card = cardPool[attackCards.size()];
            card->Object().SetActive(true);
            card->InitializeAttackScreenCard(gate, cards);
            attackCards.push_back(card);
        }
        if (state == GoHState::queued || state == GoHState::created) areGohQeueud = true;
    }
    // The opening date is not recomputed on this path, so NearestGohOpenDate keeps its earlier
    // value.
    if (!attackCards.empty()) {
        if (nextGohOpensPanel != nullptr) nextGohOpensPanel->SetActive(false);
        return;
    }
    // A far date as the starting value lets the first queued gate replace it in the comparison
    // below.
    nearestGohOpenDate = Utility::DateTime(3000, 1, 1);
    for (const Gameplay::Detail::GoH* gate : gates)
        if (gate != nullptr && gate->State() == GoHState::queued && gate->TimeOpen() < nearestGohOpenDate)
            nearestGohOpenDate = gate->TimeOpen();
    shownSeconds.Reset();
    if (areGohQeueud && nextGohOpensPanel != nullptr) nextGohOpensPanel->SetActive(true);
}

void UIAttackScreen::Update() {
    UIScreen::Update();
    if (nextGohOpensPanel == nullptr || !nextGohOpensPanel->ActiveInHierarchy() || nextGohOpensLoc == nullptr) return;
    // The cast drops fractions, so 59.9 and 59.2 both give 59 and the text is rebuilt only when
    // the whole second changes.
    const auto seconds = static_cast<int64_t>((nearestGohOpenDate - GameTurnManager::CurrentDate()).TotalSeconds());
    if (!shownSeconds.Changed(seconds)) return;
    const std::string args[] = {GameTurnManager::TimeUntilDateMsg(nearestGohOpenDate, 2)};
    nextGohOpensLoc->SetKeyAndUpdate(NextGateKey, args);
}

}  // namespace UI::Gate
