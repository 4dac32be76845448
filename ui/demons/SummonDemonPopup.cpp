/*
 * Presents one demon card as a selectable popup and turns presses into events, leaving the summon
 * and the focus change to the subscribers. InitializePopup sets only the pictures and the progress
 * bar; level, price, badges and button choice are drawn by UpdatePanels. SummonedDemon and
 * BannedDemon are plain public flags, so UpdatePanels or SetFocused has to run after they or the
 * card change.
 */
#include "ui/demons/SummonDemonPopup.h"

#include "accounts/localization/Numbers.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "ui/demons/DemonLevels.h"
#include "ui/demons/DemonLook.h"
#include "ui/demons/DemonProgressBar.h"
#include "ui/demons/UITechResources.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

namespace {

// Accepts a null object and skips SetActive when the state already matches, so repeated refreshes
// do not reactivate anything.
void PopupShow(Engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void SummonDemonPopup::InjectDependencies(Engine::InjectionContext& context) {
    // This override replaces the base version, so the base has to be called explicitly to keep its
    // own injection.
    UIButtonBase::InjectDependencies(context);
    context.Call(this, &SummonDemonPopup::InjectPopup);
}

void SummonDemonPopup::InjectPopup(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet,
                                   InGameData::IUIMessageManager* messages) {
    dataManager = data;
    playerWallet = wallet;
    messageManager = messages;
}

void SummonDemonPopup::Start() {
    if (summonButton != nullptr) summonButton->OnSubmitted.Add(this, &SummonDemonPopup::OnSummonPressed);
    if (levelUpButton != nullptr) levelUpButton->OnSubmitted.Add(this, &SummonDemonPopup::OnInfoPressed);
    if (infoButton != nullptr) infoButton->OnSubmitted.Add(this, &SummonDemonPopup::OnInfoPressed);
}

void SummonDemonPopup::OnEnable() {
    // The focus flag outlives a disable, so the buttons and the progress bar, which exclude each
    // other, are set again from it.
    PopupShow(buttonsPanel, focused);
    if (progressBar != nullptr) PopupShow(&progressBar->Object(), !focused);
}

void SummonDemonPopup::InitializePopup(Gameplay::DemonCard* card) {
    targetDemon = card;
    if (card != nullptr) {
        if (demonImage != nullptr) demonImage->SetSprite(DemonLook::FigureSprite(card->DemonId()));
        if (rarityFrame != nullptr) rarityFrame->SetSprite(DemonLook::RarityFrame(card->DemonRarity()));
    }
    if (progressBar != nullptr) progressBar->Initialize(card);
}

// Looks the demon up in the wallet by id and returns the first match; no target, no wallet or no
// entry all count as 0 cards.
int SummonDemonPopup::OwnedCards() const {
    if (targetDemon == nullptr || playerWallet == nullptr) return 0;
    for (const auto& collectible : playerWallet->DemonCollectibles())
        if (collectible.DemonId() == targetDemon->DemonId()) return collectible.DemonCards();
    return 0;
}

// Compares cards only, not currency or the level cap. Reaching the cost is enough: for a cost of
// 10, 10 cards are ready and 9 are not.
bool SummonDemonPopup::LevelUpReady() const {
    if (targetDemon == nullptr || dataManager == nullptr) return false;
    return OwnedCards() >= DemonLevels::CardCost(dataManager->DemonLevelUpData(), targetDemon->DemonRarity(), targetDemon->Level());
}

void SummonDemonPopup::SetFocused(bool value) {
    focused = value;
    UpdatePanels();
    PopupShow(buttonsPanel, focused);
    if (progressBar != nullptr) PopupShow(&progressBar->Object(), !focused);
}

void SummonDemonPopup::UpdatePanels() {
    const int level = targetDemon != nullptr ? targetDemon->Level() : 0;
    const bool ready = LevelUpReady();
    // Info gives way to level-up while enough cards are owned: at level 5 a ready demon hides it,
    // while at level 13 it is shown whatever the card count.
    if (infoButton != nullptr) PopupShow(&infoButton->Object(), !ready || level > 12);
    if (levelUpButton != nullptr) PopupShow(&levelUpButton->Object(), ready && level < DemonLevels::MaxLevel);
    if (levelText != nullptr) levelText->SetText(std::to_string(level));
    PopupShow(summonedBagde, SummonedDemon);
    PopupShow(bannedBadge, BannedDemon);
    // Without data or a target the price keeps its previous icon and text.
    if (dataManager != nullptr && targetDemon != nullptr) {
        const auto& table = dataManager->DemonLevelUpData();
        if (priceIcon != nullptr) priceIcon->SetSprite(UITechResources::CurrencyIcon(table.currencyType));
        if (priceText != nullptr)
            priceText->SetText(Localization::Numbers::DisplayAsShortNumber(
                DemonLevels::CurrencyCost(table, targetDemon->DemonRarity(), level)));
    }
}

// The popup does not focus itself; focused changes only through SetFocused, which lets the
// listener unfocus another popup first.
void SummonDemonPopup::OnSubmit() { OnPopUpSelected.Raise(this); }

void SummonDemonPopup::OnSummonPressed() {
    // A ban takes precedence: with both flags set the player reads BannedText.
    const char* refusal = BannedDemon ? BannedText : SummonedDemon ? SummonedText : nullptr;
    if (refusal != nullptr) {
        if (messageManager != nullptr) messageManager->DisplayErrorMessage(refusal, false);
        else Engine::EngineLog::Warning(refusal);
        return;
    }
    OnActionSubmitted.Raise(UIDemonActions::summon, this);
}

void SummonDemonPopup::OnInfoPressed() { OnActionSubmitted.Raise(UIDemonActions::info, this); }

}  // namespace UI
