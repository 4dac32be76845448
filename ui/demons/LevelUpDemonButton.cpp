/*
 * Keeps the level-up button's visibility and price in line with the target demon and the wallet,
 * and starts the level-up when pressed. SetUpButton chooses the demon, and Refresh then compares
 * the owned cards with the next level's cost, both on request and on inventory updates. A press
 * goes through DemonScreenActions, whose answer releases the input, refreshes the button and, on
 * success, plays the popup.
 */
#include "ui/demons/LevelUpDemonButton.h"

#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "accounts/localization/Numbers.h"
#include "ui/demons/DemonLevelUpPopup.h"
#include "ui/demons/DemonLevels.h"
#include "ui/demons/DemonScreenActions.h"
#include "ui/demons/UITechResources.h"

namespace UI {

LevelUpDemonButton::~LevelUpDemonButton() = default;

void LevelUpDemonButton::InjectDependencies(Engine::InjectionContext& context) {
    UIButtonBase::InjectDependencies(context);
    context.Call(this, &LevelUpDemonButton::InjectLevelUp);
}

void LevelUpDemonButton::InjectLevelUp(Economy::PlayerWallet* wallet, InGameData::GameDataManager* data,
                                       InGameData::IUIMessageManager* messages) {
    // The handler must come off the wallet it was added to, so this runs before the pointer
    // changes.
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &LevelUpDemonButton::OnInventoryUpdated);
    playerWallet = wallet;
    dataManager = data;
    messageManager = messages;
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Add(this, &LevelUpDemonButton::OnInventoryUpdated);
}

void LevelUpDemonButton::OnDestroy() {
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &LevelUpDemonButton::OnInventoryUpdated);
    UIButtonBase::OnDestroy();
}

void LevelUpDemonButton::SetUpButton(Gameplay::DemonCard* card) {
    targetDemon = card;
    // No cost is shown yet for this demon, so -1 makes the next ready Refresh write the price even
    // if the amount is the same.
    shownCost = -1;
    Refresh();
    Engine::EngineLog::Info(InitializedLog);
}

// Zero here means "no demon or data", not a free level; Refresh tests both pointers before it
// compares against this.
int LevelUpDemonButton::RequiredCards() const {
    if (targetDemon == nullptr || dataManager == nullptr) return 0;
    return DemonLevels::CardCost(dataManager->DemonLevelUpData(), targetDemon->DemonRarity(), targetDemon->Level());
}

int LevelUpDemonButton::CurrencyCost() const {
    if (targetDemon == nullptr || dataManager == nullptr) return 0;
    return DemonLevels::CurrencyCost(dataManager->DemonLevelUpData(), targetDemon->DemonRarity(), targetDemon->Level());
}

int LevelUpDemonButton::Currency() const {
    return dataManager != nullptr ? dataManager->DemonLevelUpData().currencyType : 2;
}

// Ready needs a demon, data, a level below the maximum and enough cards: with 10 required, 10
// owned shows the button and 9 hides it. A demon missing from the wallet counts as 0 owned. The
// currency is not checked here.
void LevelUpDemonButton::Refresh() {
    int owned = 0;
    if (targetDemon != nullptr && playerWallet != nullptr)
        for (const auto& collectible : playerWallet->DemonCollectibles())
            if (collectible.DemonId() == targetDemon->DemonId()) owned = collectible.DemonCards();
    const bool ready = targetDemon != nullptr && dataManager != nullptr && !DemonLevels::AtMaxLevel(targetDemon->Level()) &&
                       owned >= RequiredCards();
    // Refresh runs from OnEnable: only a change of the flag may touch the object.
    if (Object().ActiveSelf() != ready && !ready) Object().SetActive(false);
    else if (ready && !Object().ActiveSelf()) Object().SetActive(true);
    SetInteractable(ready);
    // A hidden button keeps its old price text and shownCost, which still match each other when it
    // returns.
    if (!ready) return;
    const int cost = CurrencyCost();
    if (priceText != nullptr && cost != shownCost) {
        priceText->SetText(Localization::Numbers::DisplayAsShortNumber(cost));
        shownCost = cost;
    }
    if (priceIcon != nullptr) priceIcon->SetSprite(UITechResources::CurrencyIcon(Currency()));
}

void LevelUpDemonButton::OnSubmit() {
    DemonScreenActions* actions = DemonScreenActions::Find(*this);
    // The busy check comes before the lock below: Run would ignore the press without calling back,
    // and nothing here would then release the input.
    if (targetDemon == nullptr || actions == nullptr || actions->IsBusy(this)) return;
    // The answer may come after SetUpButton has switched to another demon, so the popup gets the
    // card that was pressed.
    Gameplay::DemonCard* card = targetDemon;
    // Locked before Run, because Run can answer immediately and Finished must come after the lock
    // to undo it.
    if (messageManager != nullptr) messageManager->LockScreenButtons();
    actions->Run(
        this, [id = card->DemonId()](Actions::PlayerActions& player, Actions::ActionDone done) { player.LevelUp(id, std::move(done)); },
        [this, card, actions](const std::optional<Actions::ActionRefusal>& refusal) {
            // The lock is released first, then the button is brought up to date, so onFinished
            // sees the state after the level-up.
            actions->Finished(refusal);
            Refresh();
            if (!refusal) {
                if (auto* popup = DemonLevelUpPopup::Find(*this)) popup->SetLevelUpSequence(card);
            }
            if (onFinished) onFinished(!refusal);
        });
}

}  // namespace UI
