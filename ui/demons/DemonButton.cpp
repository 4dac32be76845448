/*
 * Keeps one demon tile in step with two sources: the wallet, whose inventory event reruns
 * UpdateLock, and the card, whose level Update reads each frame. InitializeButton stores the card
 * and finishes with UpdateLock. InjectWallet only moves the subscription, so a wallet injected
 * after InitializeButton affects the picture from the next inventory event on.
 */
#include "ui/demons/DemonButton.h"

#include "economy/wallet/PlayerWallet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "ui/demons/DemonLook.h"
#include "ui/demons/DemonProgressBar.h"

namespace UI {

DemonButton::~DemonButton() = default;

void DemonButton::InjectDependencies(Engine::InjectionContext& context) {
    UIButtonBase::InjectDependencies(context);
    context.Call(this, &DemonButton::InjectWallet);
}

// The old wallet is unsubscribed before the pointer changes, so injecting again, even with the
// same wallet, leaves a single subscription.
void DemonButton::InjectWallet(Economy::PlayerWallet* wallet) {
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &DemonButton::UpdateLock);
    playerWallet = wallet;
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Add(this, &DemonButton::UpdateLock);
}

void DemonButton::OnDestroy() {
    if (playerWallet != nullptr) playerWallet->OnPlayerInventoryUpdated.Remove(this, &DemonButton::UpdateLock);
    UIButtonBase::OnDestroy();
}

void DemonButton::InitializeButton(Gameplay::DemonCard* card, bool) {
    targetDemonCard = card;
    initialized = true;
    if (progressBar != nullptr) progressBar->Initialize(card);
    if (rarityFrame != nullptr && card != nullptr) rarityFrame->SetSprite(DemonLook::RarityFrame(card->DemonRarity()));
    UpdateLock();
}

// No matching entry leaves `owned` at 0, which locks just like an entry with zero cards; one card
// is enough for the full figure.
void DemonButton::UpdateLock() {
    int owned = 0;
    if (playerWallet != nullptr && targetDemonCard != nullptr)
        for (const auto& collectible : playerWallet->DemonCollectibles())
            if (collectible.DemonId() == targetDemonCard->DemonId()) owned = collectible.DemonCards();
    showsLocked = playerWallet == nullptr || !playerWallet->InventoryLoaded() || !initialized || owned == 0;
    if (demonImage != nullptr && targetDemonCard != nullptr)
        demonImage->SetSprite(showsLocked ? DemonLook::SilhouetteSprite(targetDemonCard->DemonId())
                                          : DemonLook::FigureSprite(targetDemonCard->DemonId()));
}

// -1 stands for no card and is also the starting value, so the label is first written once a card
// is set.
void DemonButton::Update() {
    if (levelText == nullptr) return;
    const int level = targetDemonCard != nullptr ? targetDemonCard->Level() : -1;
    if (level == shownLevel) return;
    shownLevel = level;
    levelText->SetText(level >= 0 ? std::to_string(level) : std::string());
}

void DemonButton::OnSubmit() {
    if (targetDemonCard != nullptr) OnDemonButtonPressed.Raise(targetDemonCard);
}

}  // namespace UI
