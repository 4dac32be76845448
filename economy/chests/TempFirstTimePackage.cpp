/*
 * Turns each store-loaded event into a routine that waits for the wallet's inventory, looks for
 * the pack there and, if it is absent, sends one purchase. The wallet has to be injected before
 * the event arrives, or that event is ignored.
 */
#include "economy/chests/TempFirstTimePackage.h"

#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace Economy {

TempFirstTimePackage::~TempFirstTimePackage() = default;

void TempFirstTimePackage::Inject(EconomyManager* economyManager, PlayerWallet* playerWallet) {
    this->economyManager = economyManager;
    economyManagerRef = economyManager;
    this->playerWallet = playerWallet;
    if (economyManager != nullptr) {
        // Removed first so that a second Inject with the same manager does not start two routines
        // for one store load.
        economyManager->OnStoreLoaded.Remove(this, &TempFirstTimePackage::HandleStoreLoaded);
        economyManager->OnStoreLoaded.Add(this, &TempFirstTimePackage::HandleStoreLoaded);
    }
}

void TempFirstTimePackage::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &TempFirstTimePackage::Inject);
}

void TempFirstTimePackage::OnDestroy() {
    // The economy manager may go first when the scene unloads.
    if (EconomyManager* manager = economyManagerRef.Get()) manager->OnStoreLoaded.RemoveAllOf(this);
}

void TempFirstTimePackage::HandleStoreLoaded() {
    if (playerWallet == nullptr) return;
    StartRoutine(GrantWhenInventoryLoaded());
}

Engine::Routine TempFirstTimePackage::GrantWhenInventoryLoaded() {
    // Ownership can be judged only from a loaded inventory; checking earlier could request a pack
    // the player already has.
    co_await Engine::WaitUntil{[this] { return playerWallet->InventoryLoaded(); }};
    if (playerWallet->PlayerHasItem(ItemId)) co_return;
    // Counts requests, not grants: a refused purchase is counted too, and its error is only
    // logged.
    ++purchasesRequested;
    economyManager->PurchaseItem(ItemId, CurrencyId, {}, [](const InGameData::BackendError& error) {
        Engine::EngineLog::Warning(std::string(ErrorLogPrefix) + error.ErrorMessage);
    });
}

}  // namespace Economy
