/*
 * Lays out one card per milestone in a row and keeps that row current. Inject subscribes
 * SetUpPanel to the manager's ready event, and Start calls it directly when the road was set up
 * earlier, so either order of loading ends in the same layout. SetUpPanel fixes shownCards, and
 * Update takes that as the bound of its refresh, so before the setup it touches no card.
 */
#include "ui/progression/TrophyRoadPanel.h"

#include <algorithm>

#include "engine/core/EngineLog.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "ui/progression/TrophyRoadCard.h"

namespace UI {

TrophyRoadPanel::~TrophyRoadPanel() {
    if (trophyRoadManager) trophyRoadManager->OnTrophyRoadReady.Remove(this, &TrophyRoadPanel::SetUpPanel);
}

void TrophyRoadPanel::OnDestroy() {
    if (trophyRoadManager) trophyRoadManager->OnTrophyRoadReady.Remove(this, &TrophyRoadPanel::SetUpPanel);
    // With the reference emptied, the destructor's check fails and the subscription is not removed
    // a second time.
    trophyRoadManager.Reset();
}

void TrophyRoadPanel::Inject(Gameplay::TrophyRoadManager* manager) {
    // The old manager is left before the pointer changes; otherwise it would go on calling this
    // panel, and injecting the same manager twice would subscribe it twice.
    if (trophyRoadManager) trophyRoadManager->OnTrophyRoadReady.Remove(this, &TrophyRoadPanel::SetUpPanel);
    trophyRoadManager = manager;
    if (trophyRoadManager) trophyRoadManager->OnTrophyRoadReady.Add(this, &TrophyRoadPanel::SetUpPanel);
}

void TrophyRoadPanel::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &TrophyRoadPanel::Inject);
}

// The screens load after the game: the road is usually ready before the panel exists.
void TrophyRoadPanel::Start() {
    if (trophyRoadManager && trophyRoadManager->IsSetUp()) SetUpPanel();
}

void TrophyRoadPanel::SetUpPanel() {
    if (!trophyRoadManager) return;
    const size_t milestones = trophyRoadManager->Milestones().size();
    if (milestones > trCards.size())
        Engine::EngineLog::Warning("The trophy road has " + std::to_string(milestones) + " milestones, the panel shows " +
                                   std::to_string(trCards.size()));
    // The smaller count wins: 12 milestones on 10 cards show 10, and 3 milestones on 10 cards show
    // 3 and hide the other 7.
    shownCards = static_cast<int>(std::min(milestones, trCards.size()));
    for (size_t i = 0; i < trCards.size(); ++i) {
        TrophyRoadCard* card = trCards[i];
        if (card == nullptr) continue;
        const bool shown = static_cast<int>(i) < shownCards;
        card->Object().SetActive(shown);
        if (!shown) continue;
        auto& rect = Engine::UI::RectOf(card->Object());
        // At 175 per card, index 2 sits at x = 350; the y set in the scene is kept.
        rect.SetAnchoredPosition({cardSizeX * static_cast<float>(i), rect.AnchoredPosition().y});
        // Levels count from 1 and cards from 0, so card 0 gets level 1.
        card->InitializeTRCard(static_cast<int>(i) + 1);
    }
    auto& content = Engine::UI::RectOf(Object());
    // The content is exactly as wide as the shown cards, 10 cards giving 1750, so hidden ones add
    // no width.
    content.SetSizeDelta({cardSizeX * static_cast<float>(shownCards), content.SizeDelta().y});
}

void TrophyRoadPanel::Update() {
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    for (int i = 0; i < shownCards; ++i)
        if (TrophyRoadCard* card = trCards[static_cast<size_t>(i)]) card->UpdateParameters();
}

}  // namespace UI
