// PlayerWallet: the player's balances (souls, mana, gold, rubies, experience, daily reward
// coins) and demon cards. Gold, rubies, mana, the coins and the cards live on the backend: the
// wallet loads them when the game data is ready and after every purchase, and changes gold,
// rubies and mana only through the store object's currency functions, applying a change when the
// backend confirms it. Mana also regenerates locally while the game runs. Level-ups of demons
// (card check, then payment) go through here.
//
// A main-scene component; main thread. Collaborators (injected): the economy manager (its store
// object makes the currency calls), the data manager (level tables, demon cards), the popup
// manager, the mana-full scheduler (may be missing) and the backend client (the inventory
// reads). Register it under PlayerWallet, Economy::IPlayerInventory and InGameData::IDemonWallet.
// A currency change asked before the store object exists fails through `onError`. Several
// changes may be in flight; each applies its own answer. Answers that arrive after the wallet
// was destroyed (the scene went) are dropped without calling back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/backend/IBackendClient.h"
#include "data/pipeline/IGameDataCollaborators.h"
#include "economy/store/CurrencyType.h"
#include "economy/store/IPlayerInventory.h"
#include "economy/wallet/DemonCollectible.h"
#include "economy/wallet/IManaFullScheduler.h"
#include "economy/wallet/InventoryReaderPlayFab.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace Gameplay {
struct DemonCard;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace Economy {

class EconomyManager;
class UmbrakStore;

class PlayerWallet : public Engine::Component, public IPlayerInventory, public InGameData::IDemonWallet {
public:
    using SuccessHandler = std::function<void()>;
    using ErrorHandler = std::function<void(const std::string&)>;

    static constexpr const char* NotEnoughSouls = "Not enough Souls";
    static constexpr const char* NotEnoughMana = "Not enough Mana";
    static constexpr const char* NotEnoughGold = "Not enough Gold";
    static constexpr const char* NotEnoughRubies = "Not enough Rubies";
    static constexpr const char* UnspendableCurrency = "Unspendable currency";
    static constexpr const char* StoreNotLoaded = "The store is not loaded yet; no currency can change";

    PlayerWallet();
    ~PlayerWallet() override;

    void Inject(EconomyManager* economyManager, InGameData::GameDataManager* dataManager,
                InGameData::IUIMessageManager* messageManager, IManaFullScheduler* notificationsManager,
                InGameData::IBackendClient* client);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Raised after every successful inventory load.
    Utility::Event<> OnPlayerInventoryUpdated;

    // IPlayerInventory
    void LoadInventory() override;
    bool InventoryLoaded() const override { return result.has_value() && !loading; }

    // The first collectible of that demon; one (locked, no cards) is appended when there is none.
    DemonCollectible& GetDemonCollectible(int demonId);
    const std::vector<DemonCollectible>& DemonCollectibles() const { return demonCollectibles; }
    // The demon's cards reach the card cost of `demonLevel` for its rarity.
    bool CanDemonLevelUp(int demonId, int demonLevel);
    // False before an inventory has loaded.
    bool PlayerHasItem(const std::string& itemId) const;
    // The purchase date of the first such item; the zero date-time when none (or nothing loaded).
    Utility::DateTime ItemPurchaseDate(const std::string& itemId) const;

    void SpendCurrency(CurrencyType cType, int amount, SuccessHandler onTransactionSuccessful, ErrorHandler onError);
    void AddCurrency(CurrencyType cType, int amount, SuccessHandler onTransactionSuccessful, ErrorHandler onError);
    // Pays rubies and receives gold in one backend call. With too few rubies nothing happens
    // (the caller checks first and reports it).
    void AddGOCurrencyAndSpendRUCurrency(int amount_spend, int amount_add, SuccessHandler onTransactionSuccessful,
                                         ErrorHandler onError);
    // Card check, then the level's price; a failed card check calls neither callback.
    void LevelUpDemon(Gameplay::DemonCard& targetDemon, SuccessHandler onLevelUpSuccessful, ErrorHandler onError);

    int Souls() const { return souls; }
    int Mana() const { return mana; }
    int Gold() const { return gold; }
    int Ruby() const { return ruby; }
    int ExpPoints() const { return expPoints; }
    int DailyRewardCoin() const { return dailyRewardCoin; }
    int ManaCap() const { return manaCap; }
    int ManaSecondsBetween() const { return manaSecondsBetween; }
    int ManaRate() const { return manaRate; }
    // The last successful inventory answer.
    const std::optional<InGameData::GetUserInventoryResult>& InventoryResult() const { return result; }

    // One regeneration step: towards the cap by ManaRate, down to the cap when above it.
    void ManaTick();

    // IDemonWallet
    int DemonCardAmount(int demonId) const override;
    bool IsDemonUnlocked(int demonId) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnInventoryLoaded(const InGameData::GetUserInventoryResult& inventory);
    void ScheduleManaFull();
    Engine::Routine ManaRegeneration();
    // Null, with `onError` told, when the store object does not exist yet.
    UmbrakStore* StoreFor(const ErrorHandler& onError) const;
    int* Balance(CurrencyType cType);
    // The answers of a currency call; both do nothing once the wallet is gone.
    InGameData::SuccessCallback<InGameData::ExecuteCloudScriptResult> ApplyChangeOnSuccess(CurrencyType cType,
                                                                                           SuccessHandler onSuccess);
    InGameData::ErrorCallback ForwardErrorMessage(ErrorHandler onError) const;

    EconomyManager* economyManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    IManaFullScheduler* notificationsManager = nullptr;
    InGameData::IBackendClient* client = nullptr;
    std::unique_ptr<InventoryReaderPlayFab> inventoryReader;

    std::vector<DemonCollectible> demonCollectibles;
    std::optional<InGameData::GetUserInventoryResult> result;
    bool loading = false;
    int souls = 0;
    int mana = 10;
    int gold = 350;
    int ruby = 100;
    int expPoints = 0;
    int dailyRewardCoin = 0;
    int manaCap = 1000;
    int manaSecondsBetween = 9;
    int manaRate = 1;
    // Cleared when the component goes, so backend answers that arrive later touch nothing.
    std::shared_ptr<bool> alive;
};

}  // namespace Economy
