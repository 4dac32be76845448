/*
 * Draws a demon's owned cards against the cost of its next level. Initialize, DOFill and Update
 * all end in Refresh, which reads the wallet, the card and the level table afresh, so changes in
 * them show by the next frame. progressFillMultiplier scales the owned count during a DOFill,
 * making bar and number climb together.
 */
#include "ui/demons/DemonProgressBar.h"

#include <algorithm>
#include <fmt/format.h>

#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "ui/demons/DemonLevels.h"
#include "ui/demons/DemonLook.h"

namespace UI {

namespace {

// Skips SetActive when the state already matches, since Refresh asks for the same visibility frame
// after frame.
void ProgressShow(Engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

// For a GameObject pointer the plain overload above is preferred, so the inner call ends there
// instead of recursing.
template <typename W>
void ProgressShow(W* widget, bool shown) {
    if (widget != nullptr) ProgressShow(&widget->Object(), shown);
}

}  // namespace

DemonProgressBar::~DemonProgressBar() = default;

void DemonProgressBar::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DemonProgressBar::Inject);
}

void DemonProgressBar::Inject(Economy::PlayerWallet* wallet, InGameData::GameDataManager* data) {
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &DemonProgressBar::OnInventoryUpdated);
    playerWallet = wallet;
    dataManager = data;
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Add(this, &DemonProgressBar::OnInventoryUpdated);
}

void DemonProgressBar::OnDestroy() {
    // The tween writes through a pointer to this object's progressFillMultiplier, so it has to
    // stop before the object goes away.
    progressTween.Kill();
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &DemonProgressBar::OnInventoryUpdated);
}

void DemonProgressBar::Initialize(Gameplay::DemonCard* card) {
    targetDemon = card;
    if (card != nullptr) {
        // The rarity serves as an index into four frames; an out-of-range value or an empty slot
        // keeps the current frame.
        const int rarity = static_cast<int>(card->DemonRarity());
        if (barFrame != nullptr && rarity >= 0 && rarity < 4 && rarityFrames[rarity] != nullptr)
            barFrame->SetSprite(rarityFrames[rarity]);
        if (maxLvlBackground != nullptr) maxLvlBackground->SetColor(DemonLook::RarityColor(card->DemonRarity()));
    }
    // Clears the remembered numbers so that Refresh writes the label anew for this card.
    shownCount = shownRequired = -1;
    Refresh();
}

int DemonProgressBar::OwnedCards() const {
    if (targetDemon == nullptr || playerWallet == nullptr) return 0;
    for (const auto& collectible : playerWallet->DemonCollectibles())
        if (collectible.DemonId() == targetDemon->DemonId()) return collectible.DemonCards();
    return 0;
}

// 0 covers both missing data and a level without a price; Refresh treats either as a full bar.
int DemonProgressBar::RequiredCards() const {
    if (targetDemon == nullptr || dataManager == nullptr) return 0;
    return DemonLevels::CardCost(dataManager->DemonLevelUpData(), targetDemon->DemonRarity(), targetDemon->Level());
}

int DemonProgressBar::LastLevelCards() const {
    if (targetDemon == nullptr || dataManager == nullptr) return 0;
    return DemonLevels::LastLevelCards(dataManager->DemonLevelUpData(), targetDemon->DemonRarity(), targetDemon->Level());
}

// Expects the wallet to hold the new cards already. With 20 owned and a stepCount of 5 the
// multiplier starts at 15 / 20 = 0.75, so the count climbs from 15 to 20. Owning none sets 1 and
// avoids dividing by zero. The earlier tween is killed first because both would write the same
// float.
void DemonProgressBar::DOFill(int stepCount, float seconds) {
    progressTween.Kill();
    const int owned = OwnedCards();
    progressFillMultiplier = owned > 0 ? static_cast<float>(owned - stepCount) / static_cast<float>(owned) : 1.0f;
    progressTween = Engine::UI::Tweens::Value(&progressFillMultiplier, 1.0f, seconds);
    Refresh();
}

void DemonProgressBar::Update() { Refresh(); }

void DemonProgressBar::Refresh() {
    if (targetDemon == nullptr) return;
    const int owned = OwnedCards();
    const int required = RequiredCards();
    // With 30 owned, 40 required and a multiplier of 0.5, counted is 15, the fill 0.375 and the
    // label "15 / 40".
    const float counted = progressFillMultiplier * static_cast<float>(owned);
    const float fill = required > 0 ? std::clamp(counted / static_cast<float>(required), 0.0f, 1.0f) : 1.0f;
    const bool full = fill >= 1.0f;
    shownFill = fill;
    shownFull = full;

    // cardsCountOnly keeps the bar and its numbers visible even when full and holds back the
    // upgrade parts.
    ProgressShow(background, !full || cardsCountOnly);
    ProgressShow(progressFill, !full || cardsCountOnly);
    ProgressShow(progressText, !full || cardsCountOnly);
    ProgressShow(progressFillComplete, full && !cardsCountOnly);
    ProgressShow(upgradeText, full && !cardsCountOnly);
    ProgressShow(levelUpIndicator, full && !cardsCountOnly);

    const int count = static_cast<int>(counted);
    if (progressText != nullptr && (count != shownCount || required != shownRequired)) {
        progressText->SetText(fmt::format("{} / {}", count, required));
        shownCount = count;
        shownRequired = required;
    }
    if (progressFill != nullptr) progressFill->SetFillAmount(fill);

    // Must follow the general visibility above, because a level without a price counts as full
    // there and would leave the upgrade prompts showing.
    if (DemonLevels::AtMaxLevel(targetDemon->Level())) {
        ProgressShow(maxLevelText, true);
        ProgressShow(maxLvlBackground, true);
        ProgressShow(progressText, false);
        ProgressShow(upgradeText, false);
        ProgressShow(levelUpIndicator, false);
        ProgressShow(levelUpButton, false);
    } else {
        ProgressShow(maxLevelText, false);
        // A bar without a maximum-level label keeps its background's visibility untouched below
        // the maximum.
        if (maxLevelText != nullptr) ProgressShow(maxLvlBackground, false);
    }
}

}  // namespace UI
