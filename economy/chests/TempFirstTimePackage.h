// TempFirstTimePackage: the one-time starter pack. Each time the store loads and the wallet
// holds an inventory without "StarterPack", it buys "StarterPack" with the starter coin "SP";
// owning the item is what stops it the next time, on any start of the game.
//
// A main-scene component; main thread. Collaborators (injected): the economy manager (its
// OnStoreLoaded is subscribed at injection) and the wallet. Register it under its own type.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace Economy {

class EconomyManager;
class PlayerWallet;

class TempFirstTimePackage : public Engine::Component {
public:
    static constexpr const char* ItemId = "StarterPack";
    static constexpr const char* CurrencyId = "SP";
    static constexpr const char* ErrorLogPrefix = "Error opening starter pack: ";

    TempFirstTimePackage() = default;
    ~TempFirstTimePackage() override;

    void Inject(EconomyManager* economyManager, PlayerWallet* playerWallet);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Purchase requests sent by this component (one per store load at most).
    int PurchasesRequested() const { return purchasesRequested; }

protected:
    void OnDestroy() override;

private:
    void HandleStoreLoaded();
    Engine::Routine GrantWhenInventoryLoaded();

    EconomyManager* economyManager = nullptr;
    Engine::Ref<EconomyManager> economyManagerRef;
    PlayerWallet* playerWallet = nullptr;
    int purchasesRequested = 0;
};

}  // namespace Economy
