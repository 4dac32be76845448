// EconomyManager: loads the backend's catalog and store "MainStore" once the player is logged in
// and the wallet holds an inventory, keeps the game's store object, and performs every purchase:
// virtual-currency purchases on the backend, real-money purchases through the platform store
// (whose signed receipt the backend validates and grants). After each purchase it reloads the
// wallet and raises OnItemPurchased with what was bought and granted.
//
// A real-money receipt stays unfinished in the platform store until the backend has granted it
// (or refused it for good), so a validation that failed on the way is sent again: when the store
// has loaded, when the platform store hands over an earlier run's purchase, and every
// UnfinishedRetrySeconds of real time while the game runs. The backend grants each order once,
// so sending a receipt again never grants twice.
//
// A main-scene component; main thread. Collaborators (injected): the backend client, the store
// factory (one of its own over the client when none is registered), the player manager, the
// popup manager, the data manager, the wallet (IPlayerInventory) and the platform store; any but
// the client may be missing. The real-money products are configured (SetIAPItemData) before
// injection, where the platform store is initialised with them. The store loads once per run.
// Answers that arrive after the manager was destroyed are dropped without calling back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/backend/IBackendClient.h"
#include "economy/store/IAPItemData.h"
#include "economy/store/IPlayerInventory.h"
#include "economy/store/PlayFabStoreFactory.h"
#include "economy/store/PurchaseResults.h"
#include "economy/store/UmbrakStore.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/IPlatformStore.h"

namespace Gameplay {
class PlayerManager;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace Economy {

class EconomyManager : public Engine::Component {
public:
    static constexpr const char* StoreLoadErrorPrefix = "ERROR WHILE LOADING STORE: ";
    static constexpr const char* PurchaseWaitKey = "msg_procAdquisition";
    static constexpr const char* RealMoneyWaitKey = "msg_procPurchase";
    // A warning, followed by the platform store's reason, when it cannot start.
    static constexpr const char* PlatformStoreOffLog =
        "Real-money purchases are off against this server (set UMBRAK_DEV_STORE_KEY, see `umbrak-server dev-keys`): ";
    // The pace of sending unfinished real-money receipts again while the game runs.
    static constexpr double UnfinishedRetrySeconds = 60.0;

    EconomyManager();
    ~EconomyManager() override;

    void Inject(InGameData::IBackendClient* client, PlayFabStoreFactory* storeFactory,
                Gameplay::PlayerManager* playerManager, InGameData::IUIMessageManager* messageManager,
                InGameData::GameDataManager* dataManager, IPlayerInventory* playerWallet,
                Platform::IPlatformStore* iapManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Configuration: the real-money products (set before injection).
    void SetIAPItemData(IAPItemData data) { iapItemData = std::move(data); }
    const IAPItemData& GetIAPItemData() const { return iapItemData; }

    // Raised once the store object exists.
    Utility::Event<> OnStoreLoaded;
    // Raised after every purchase (virtual or real money), after the wallet reload was asked.
    Utility::Event<const PurchaseResults&> OnItemPurchased;

    // Null until the store has loaded.
    UmbrakStore* Store() const { return store.get(); }
    InGameData::GameDataManager* DataManager() const { return dataManager; }

    // Buys `itemId` of "MainStore" with `currencyId`. Success: the result is converted, the
    // wallet reloads, OnItemPurchased, then `onSuccess`. Failure: `onError`, the backend's
    // message (a text, not a key) as an error popup unless Silent, the waiting message hidden. Without a loaded store or for an
    // id the store lacks, `onError` runs at once. Either callback may be empty.
    // Whether a refused purchase shows the error popup, or its caller shows one (or none).
    enum class PurchaseErrors { Popup, Silent };
    void PurchaseItem(const std::string& itemId, const std::string& currencyId,
                      InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                      InGameData::ErrorCallback onError, PurchaseErrors errors = PurchaseErrors::Popup);
    // Buys a real-money item through the platform store; the backend validates the receipt and
    // grants the item. `onSuccess` gets the item id once granted, `onError` "IAP Error: <why>".
    // A receipt the backend did not answer for stays unfinished and is sent again later.
    void PurchaseRealMoneyItem(const std::string& itemId, std::function<void(const std::string&)> onSuccess,
                               std::function<void(const std::string&)> onError);
    // The platform's product for that catalog item (its localized price), none when unknown.
    std::optional<Platform::StoreProduct> GetRMProductData(const std::string& id) const;

    // The purchase answer as the game shows it: the first granted item is the parent; demon
    // cards (with the uses added), resources and chests are listed.
    PurchaseResults PurchaseItemResultToResult(const InGameData::PurchaseItemResult& result);
    // The contents of a real-money item: its bundle, plus itself for a card, resource or chest.
    PurchaseResults RealMoneyResult(const std::string& itemId);

    // Builds the store object from a loaded store and raises OnStoreLoaded (the load's last
    // step; tests and tools that load the store themselves use it too), then sends the
    // unfinished real-money receipts.
    void SetStore(std::shared_ptr<PlayFabStore> playFabStore);

    // Sends each unfinished real-money receipt not already on its way to the backend, once the
    // store has loaded and the player is logged in (else nothing).
    void ValidateUnfinishedPurchases();

protected:
    void OnDestroy() override;

private:
    void HandleObjectsReady();
    Engine::Routine LoadStoreWhenReady();
    void InitializePlatformStore();
    Engine::Routine RetryUnfinishedPurchases();
    // `live`: the purchase the player is waiting for, answered through the callbacks; else an
    // unfinished one sent again, answered in the log only.
    void ValidateReceipt(const std::string& itemId, const Platform::StoreReceipt& receipt, bool live,
                         std::function<void(const std::string&)> onSuccess,
                         std::function<void(const std::string&)> onError);
    // `announce`: granted by this answer (else earlier, its answer lost), so OnItemPurchased.
    void ReceiptGranted(const std::string& itemId, const Platform::StoreReceipt& receipt, bool live, bool announce,
                        const std::function<void(const std::string&)>& onSuccess);
    void ReceiptRefused(const std::string& itemId, const Platform::StoreReceipt& receipt, bool live,
                        const InGameData::BackendError& error, const std::function<void(const std::string&)>& onError);
    // The catalog item a platform product grants.
    std::string ItemIdForProduct(const std::string& productId) const;
    void RealMoneyFailed(const std::string& reason, const std::function<void(const std::string&)>& onError);

    InGameData::IBackendClient* client = nullptr;
    PlayFabStoreFactory* storeFactory = nullptr;
    std::unique_ptr<PlayFabStoreFactory> ownFactory;
    Gameplay::PlayerManager* playerManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    IPlayerInventory* playerWallet = nullptr;
    Platform::IPlatformStore* iapManager = nullptr;
    IAPItemData iapItemData;
    std::unique_ptr<UmbrakStore> store;
    bool loadStarted = false;
    bool retryStarted = false;
    // Transaction ids of the receipts on their way to the backend: each is sent once at a time.
    std::set<std::string> validating;
    // Cleared when the component goes, so backend answers that arrive later touch nothing.
    std::shared_ptr<bool> alive;
};

}  // namespace Economy
