/*
 * Fills the collection screen with one button per demon card and keeps the count text in step with
 * the wallet. Start builds the buttons and the first count, and later inventory updates rewrite
 * only the count. Pressing a button opens the shared demon card, which is hidden again together
 * with the screen.
 */
#include "ui/demons/DemonScreenManager.h"

#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/demons/DemonButton.h"
#include "ui/demons/DemonInstances.h"
#include "ui/demons/UIDemonCard.h"

namespace UI {

DemonScreenManager::~DemonScreenManager() = default;

void DemonScreenManager::InjectDependencies(Engine::InjectionContext& context) {
    UIScreen::InjectDependencies(context);
    context.Call(this, &DemonScreenManager::InjectCollection);
}

void DemonScreenManager::InjectCollection(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet) {
    // Leaves the old wallet before taking the new one, so a repeated injection neither subscribes
    // twice nor leaves a handler on the old wallet.
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &DemonScreenManager::DisplayDemonCount);
    dataManager = data;
    playerWallet = wallet;
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Add(this, &DemonScreenManager::DisplayDemonCount);
}

void DemonScreenManager::OnDestroy() {
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &DemonScreenManager::DisplayDemonCount);
}

void DemonScreenManager::Start() {
    SetDemonButton();
    DisplayDemonCount();
}

// Joins the data manager's demon count and the number of cards: 3 of 12 reads "3/12".
void DemonScreenManager::DisplayDemonCount() {
    if (demonCountText == nullptr || dataManager == nullptr) return;
    demonCountText->SetText(std::to_string(dataManager->GetDemonCount()) + "/" +
                            std::to_string(dataManager->DemonCardsData().DemonCards().size()));
}

void DemonScreenManager::SetDemonButton() {
    // The old buttons go before the checks below, so a rebuild without data, panel or prefab
    // leaves an empty list rather than stale pointers.
    for (DemonButton* button : demonButtons) Engine::Destroy(button->Object());
    demonButtons.clear();
    if (dataManager == nullptr || demonButtonPanel == nullptr || !demonButtonPrefab) return;
    // Taken by reference, because the card's address is handed to the button and must not point at
    // a loop copy.
    for (auto& card : dataManager->DemonCardsData().DemonCards()) {
        DemonButton& button = demonButtonPrefab(*demonButtonPanel);
        button.Object().SetName("DemonButton_" + std::to_string(card.DemonId()));
        DemonInstances::Inject(button.Object());
        button.InitializeButton(&card, false);
        button.OnDemonButtonPressed.Add(this, &DemonScreenManager::OpenDemonCard);
        demonButtons.push_back(&button);
    }
}

void DemonScreenManager::OpenDemonCard(Gameplay::DemonCard* card) {
    if (uiDemonCard == nullptr) return;
    uiDemonCard->Object().SetActive(true);
    // The empty list lets the arrows cycle through every card; false leaves out the submit button.
    uiDemonCard->InitializeCard(card, false, {});
}

void DemonScreenManager::Hide() {
    UIScreen::Hide();
    if (uiDemonCard != nullptr) uiDemonCard->Hide();
}

void DemonScreenManager::Close() {
    UIScreen::Close();
    if (uiDemonCard != nullptr) uiDemonCard->Hide();
}

}  // namespace UI
