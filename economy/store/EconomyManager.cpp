/*
 * Carries a purchase from the request to the wallet reload and the event, on two separate paths.
 * Virtual-currency purchases go through the store object and come back as a list of granted items.
 * Real-money purchases go to the platform store first, and their receipt then passes through
 * ValidateReceipt into ReceiptGranted or ReceiptRefused; receipts left over from before enter at
 * the same point, with `live` false. The set `validating` keeps the two sources from sending one
 * receipt twice at a time, and the shared `alive` flag guards the callbacks that use the manager.
 * SetItemData has to precede Inject, and SetStore has to run before leftovers are sent.
 */
#include "economy/store/EconomyManager.h"

#include "accounts/localization/LocalizationReference.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/StoreSettings.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "progression/PlayerManager.h"

namespace Economy {
namespace {

// Answers that arrive after the component went must touch nothing of it.
bool Alive(const std::shared_ptr<bool>& flag) { return flag != nullptr && *flag; }

// The backend's answers that settle a receipt; any other failure may pass (the network, the
// session, a catalog that does not sell the product yet), so the receipt is sent again.
constexpr int InvalidReceiptCode = 1021;
// Counts as a grant, not a refusal: ValidateReceipt passes it to ReceiptGranted with `announce`
// false.
constexpr int ReceiptAlreadyUsedCode = 1022;
constexpr int ReceiptCancelledCode = 1023;

// The error's short name where it has one, else its message, so that logs and callers do not get
// an empty reason while a message exists.
std::string Reason(const InGameData::BackendError& error) {
    return error.ErrorName.empty() ? error.ErrorMessage : error.ErrorName;
}

}  // namespace


EconomyManager::EconomyManager() : alive(std::make_shared<bool>(true)) {}

// Callbacks hold their own shared_ptr to the flag, so it outlives the manager and they can still
// read the false written here.
EconomyManager::~EconomyManager() { *alive = false; }

void EconomyManager::Inject(InGameData::IBackendClient* client, PlayFabStoreFactory* storeFactory,
                            Gameplay::PlayerManager* playerManager, InGameData::IUIMessageManager* messageManager,
                            InGameData::GameDataManager* dataManager, IPlayerInventory* playerWallet,
                            Platform::IPlatformStore* iapManager) {
    this->client = client;
    this->storeFactory = storeFactory;
    // ownFactory keeps the replacement alive; storeFactory is a plain pointer in either case, so
    // the rest of the code need not know which one it uses.
    if (storeFactory == nullptr && client != nullptr) {
        ownFactory = std::make_unique<PlayFabStoreFactory>(*client);
        this->storeFactory = ownFactory.get();
    }
    this->playerManager = playerManager;
    this->messageManager = messageManager;
    this->dataManager = dataManager;
    this->playerWallet = playerWallet;
    this->iapManager = iapManager;
    if (dataManager != nullptr) dataManager->ObjectsReady().Add(this, &EconomyManager::HandleObjectsReady);
    // Comes last because it reads iapManager and the configured products, which are copied into
    // the platform store at this moment.
    InitializePlatformStore();
}

void EconomyManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &EconomyManager::Inject);
}

// The flag is cleared here as well as in the destructor, so answers that arrive between the two
// are dropped too. The subscription made in Inject is taken back, or the event would keep a
// handler of a dead object.
void EconomyManager::OnDestroy() {
    *alive = false;
    if (dataManager != nullptr) dataManager->ObjectsReady().Remove(this, &EconomyManager::HandleObjectsReady);
}

void EconomyManager::InitializePlatformStore() {
    if (iapManager == nullptr || iapManager->IsInitialized()) return;
    std::shared_ptr<bool> guard = alive;
    // Set before Initialize, so a purchase handed over during the start already finds its handler.
    // If the game's store is not loaded by then, ValidateUnfinishedPurchases returns without
    // sending, and SetStore sends the receipt later.
    iapManager->SetUnfinishedPurchaseHandler([this, guard](const Platform::StoreReceipt&) {
        if (Alive(guard)) ValidateUnfinishedPurchases();
    });
    std::vector<Platform::StoreProduct> products;
    // Only the platform's id and the price go over. The catalog id stays here, and
    // ItemIdForProduct finds it again from the product id.
    for (const IAPItemParameters& item : iapItemData.items) products.push_back({item.iapItemID, item.localizedPrice});
    // Without its key the development store is off by configuration (a server run without
    // UMBRAK_DEV_STORE_KEY): only real-money purchases stop, so this is a warning, not a fault.
    iapManager->Initialize(std::move(products), [](bool ok, const std::string& error) {
        if (!ok) Engine::EngineLog::Warning(std::string(PlatformStoreOffLog) + error);
    });
}

void EconomyManager::HandleObjectsReady() {
    // `store` covers one set from outside through SetStore, `loadStarted` a load still waiting or
    // under way; either stops a second load.
    if (store != nullptr || loadStarted || client == nullptr) return;
    loadStarted = true;
    StartRoutine(LoadStoreWhenReady());
}

Engine::Routine EconomyManager::LoadStoreWhenReady() {
    // A missing wallet counts as loaded, so the routine then waits for the login alone.
    co_await Engine::WaitUntil{[this] {
        return client->IsClientLoggedIn() && (playerWallet == nullptr || playerWallet->InventoryLoaded());
    }};
    PlayFabStoreFactory::RequestData request;
    request.StoreId = StoreSettings::STORE_ID;
    std::shared_ptr<bool> guard = alive;
    request.SuccessCallback = [this, guard](std::shared_ptr<PlayFabStore> loaded) {
        if (!Alive(guard)) return;
        SetStore(std::move(loaded));
    };
    // Uses no member, so it needs no guard.
    request.ErrorCallback = [](const InGameData::BackendError& error) {
        Engine::EngineLog::Error(std::string(StoreLoadErrorPrefix) + error.ErrorMessage);
    };
    storeFactory->LoadStore(std::move(request));
}

void EconomyManager::SetStore(std::shared_ptr<PlayFabStore> playFabStore) {
    // The store must exist before the event, whose listeners may call Store(), and before the
    // receipts are sent, since ValidateUnfinishedPurchases does nothing without it.
    store = std::make_unique<UmbrakStore>(std::move(playFabStore), playerManager, iapManager);
    OnStoreLoaded.Raise();
    ValidateUnfinishedPurchases();
    // A further SetStore replaces the store object but must not start a second endless retry loop
    // beside the first.
    if (!retryStarted && iapManager != nullptr) {
        retryStarted = true;
        StartRoutine(RetryUnfinishedPurchases());
    }
}

Engine::Routine EconomyManager::RetryUnfinishedPurchases() {
    while (true) {
        // The wait comes first because SetStore has just sent the receipts itself.
        co_await Engine::WaitRealSeconds{UnfinishedRetrySeconds};
        ValidateUnfinishedPurchases();
    }
}

void EconomyManager::ValidateUnfinishedPurchases() {
    // Leaving silently loses nothing: the receipts stay in the platform store, and a later call
    // finds them again.
    if (iapManager == nullptr || client == nullptr || store == nullptr || !client->IsClientLoggedIn()) return;
    for (const Platform::StoreReceipt& receipt : iapManager->UnfinishedPurchases()) {
        // A purchase the player is waiting for is in this set too, so a retry that falls into its
        // validation does not send it a second time.
        if (validating.count(receipt.TransactionId)) continue;
        ValidateReceipt(ItemIdForProduct(receipt.ProductId), receipt, false, nullptr, nullptr);
    }
}

// Reverses the mapping of PurchaseRealMoneyItem. An item without configured parameters is bought
// under its own id there, so an unknown product id is taken as the item id here.
std::string EconomyManager::ItemIdForProduct(const std::string& productId) const {
    const IAPItemParameters* params = iapItemData.GetIAPItemParamsForProduct(productId);
    return params != nullptr ? params->catalogueItemId : productId;
}

void EconomyManager::PurchaseItem(const std::string& itemId, const std::string& currencyId,
                                  InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                                  InGameData::ErrorCallback onError, PurchaseErrors errors) {
    if (messageManager != nullptr && itemId.find(StoreSettings::FLOATINGBARREL_ID_PREFIX) == std::string::npos)
        messageManager->DisplayMessage(Localization::LocalizationReference::GetString(PurchaseWaitKey), false);

    std::shared_ptr<bool> guard = alive;
    // An answer that arrives after the scene went is dropped: its callers went with it.
    auto fail = [this, guard, onError, errors](const InGameData::BackendError& error) {
        if (!Alive(guard)) return;
        if (onError) onError(error);
        if (messageManager == nullptr) return;
        // The backend's message is a text of its own, not a localization key.
        if (errors == PurchaseErrors::Popup) messageManager->DisplayErrorMessage(error.ErrorMessage, false);
        messageManager->HideMessage();
    };
    // The locally made error takes the same way as a backend one, so callback, popup and waiting
    // message are handled alike.
    if (store == nullptr) {
        InGameData::BackendError error;
        error.ErrorMessage = "The store is not loaded yet";
        error.ErrorName = "StoreNotLoaded";
        return fail(error);
    }
    store->PurchaseItem(
        itemId, currencyId,
        [this, guard, onSuccess](const InGameData::PurchaseItemResult& result) {
            if (!Alive(guard)) return;
            // Listeners get the converted result, the caller the backend's raw answer. The wallet
            // reload has been asked for by then, but neither should count on it being finished.
            PurchaseResults results = PurchaseItemResultToResult(result);
            if (playerWallet != nullptr) playerWallet->LoadInventory();
            OnItemPurchased.Raise(results);
            if (onSuccess) onSuccess(result);
        },
        fail);
}

// Example: a bundle followed by a card with 3 uses added gives the bundle as parent and one
// content entry, the card with Quantity 3. The loop starts at the first item again, so a card
// bought alone is both parent and content. An answer without items leaves the parent at its
// default.
PurchaseResults EconomyManager::PurchaseItemResultToResult(const InGameData::PurchaseItemResult& result) {
    PurchaseResults results;
    results.result = result;
    if (!result.Items.empty()) results.parentItem = StoreItemObject(result.Items.front().ItemId, this, dataManager);
    for (const InGameData::ItemInstance& granted : result.Items) {
        switch (StoreUtility::StringToItemClass(granted.ItemClass)) {
            case StoreItemClass::demonCard: {
                StoreItemObject card(granted.ItemId, this, dataManager);
                // Without a reported increment the card counts as one.
                card.Quantity = granted.UsesIncrementedBy.value_or(1);
                results.bundledContents.push_back(std::move(card));
                break;
            }
            case StoreItemClass::resource:
            case StoreItemClass::chest: results.bundledContents.emplace_back(granted.ItemId, this, dataManager); break;
            default: break;
        }
    }
    return results;
}

// The validation answer is not used for the contents, so they are built from the item's own data.
// A chest with an empty bundle thus gives the chest as parent and the same chest as the only
// content.
PurchaseResults EconomyManager::RealMoneyResult(const std::string& itemId) {
    PurchaseResults results;
    results.parentItem = StoreItemObject(itemId, this, dataManager);
    results.bundledContents = results.parentItem.GetBundledItems();
    const StoreItemClass itemClass = results.parentItem.ItemClass;
    if (itemClass == StoreItemClass::demonCard || itemClass == StoreItemClass::resource ||
        itemClass == StoreItemClass::chest)
        results.bundledContents.push_back(results.parentItem);
    return results;
}

void EconomyManager::PurchaseRealMoneyItem(const std::string& itemId, std::function<void(const std::string&)> onSuccess,
                                           std::function<void(const std::string&)> onError) {
    if (messageManager != nullptr)
        messageManager->DebugLog(Localization::LocalizationReference::GetString(RealMoneyWaitKey), false);
    if (iapManager == nullptr || !iapManager->IsInitialized()) return RealMoneyFailed("PurchasingUnavailable", onError);
    // The platform store knows the item by iapItemID, or by the catalog id when none is
    // configured. The callbacks keep the catalog id, because the grant is reported under it.
    const IAPItemParameters* params = iapItemData.GetIAPItemParams(itemId);
    const std::string productId = params != nullptr ? params->iapItemID : itemId;
    std::shared_ptr<bool> guard = alive;
    iapManager->Buy(
        productId,
        [this, guard, itemId, onSuccess, onError](const Platform::StoreReceipt& receipt) {
            if (!Alive(guard)) return;
            ValidateReceipt(itemId, receipt, true, onSuccess, onError);
        },
        [this, guard, onError](const std::string& reason) {
            if (!Alive(guard)) return;
            RealMoneyFailed(reason, onError);
        });
}

void EconomyManager::ValidateReceipt(const std::string& itemId, const Platform::StoreReceipt& receipt, bool live,
                                     std::function<void(const std::string&)> onSuccess,
                                     std::function<void(const std::string&)> onError) {
    if (client == nullptr) return RealMoneyFailed("NoBackend", onError);
    // Entered before the request goes out, so that even an answer given at once finds the id to
    // erase. Grant and refusal both erase it.
    validating.insert(receipt.TransactionId);
    InGameData::ValidateGooglePlayPurchaseRequest request;
    request.ReceiptJson = receipt.ReceiptJson;
    request.Signature = receipt.Signature;
    std::shared_ptr<bool> guard = alive;
    // The callbacks copy item id and receipt, since the references passed in may be gone when the
    // backend answers.
    client->ValidateGooglePlayPurchase(
        request,
        [this, guard, itemId, receipt, live, onSuccess](const InGameData::ValidateGooglePlayPurchaseResult&) {
            if (!Alive(guard)) return;
            ReceiptGranted(itemId, receipt, live, true, onSuccess);
        },
        [this, guard, itemId, receipt, live, onSuccess, onError](const InGameData::BackendError& error) {
            if (!Alive(guard)) return;
            // Only this player's own receipts are sent, so a redeemed order is our grant whose
            // answer was lost.
            if (error.Error == ReceiptAlreadyUsedCode) return ReceiptGranted(itemId, receipt, live, false, onSuccess);
            ReceiptRefused(itemId, receipt, live, error, onError);
        });
}

void EconomyManager::ReceiptGranted(const std::string& itemId, const Platform::StoreReceipt& receipt, bool live,
                                    bool announce, const std::function<void(const std::string&)>& onSuccess) {
    validating.erase(receipt.TransactionId);
    // Finished only now that the backend has granted the order; finishing earlier would leave
    // nothing to send again after a failed validation.
    if (iapManager != nullptr) iapManager->FinishPurchase(receipt.TransactionId);
    if (!live)
        Engine::EngineLog::Info("Unfinished real-money purchase " + receipt.TransactionId + " of " + itemId +
                                (announce ? " granted" : " was granted before; finished"));
    if (onSuccess) onSuccess(itemId);
    // Reloaded even for an order granted earlier, since the answer that would have caused the
    // reload was lost. Only the event depends on `announce`.
    if (playerWallet != nullptr) playerWallet->LoadInventory();
    if (announce) OnItemPurchased.Raise(RealMoneyResult(itemId));
}

void EconomyManager::ReceiptRefused(const std::string& itemId, const Platform::StoreReceipt& receipt, bool live,
                                    const InGameData::BackendError& error,
                                    const std::function<void(const std::string&)>& onError) {
    // Frees the id, so that a receipt that is not settled can go out again on the next retry.
    validating.erase(receipt.TransactionId);
    // Example: a network failure on a live purchase is not settled, so the player sees an error
    // and the receipt stays unfinished. The retry sends it with `live` false, and a grant then
    // raises OnItemPurchased without the original callback.
    const bool settled = error.Error == InvalidReceiptCode || error.Error == ReceiptCancelledCode;
    if (settled) {
        // It can never be granted: keeping it would only send it again forever.
        if (iapManager != nullptr) iapManager->FinishPurchase(receipt.TransactionId);
        Engine::EngineLog::Error("Real-money receipt " + receipt.TransactionId + " of " + itemId +
                                 " refused by the backend (" + Reason(error) + ": " + error.ErrorMessage +
                                 "); finished without a grant");
    } else if (!live) {
        Engine::EngineLog::Warning("Unfinished real-money purchase " + receipt.TransactionId + " of " + itemId +
                                   " not validated (" + Reason(error) + "); it is sent again later");
    }
    // A live failure is logged in RealMoneyFailed, which is why the warning above is for resent
    // receipts only.
    if (live) RealMoneyFailed(Reason(error), onError);
}

// Shared end of the real-money failures reported to the player: log, popup, then callback. The
// reason "PurchasingUnavailable" reaches the caller as "IAP Error: PurchasingUnavailable".
void EconomyManager::RealMoneyFailed(const std::string& reason,
                                     const std::function<void(const std::string&)>& onError) {
    Engine::EngineLog::Warning("Real-money purchase failed: " + reason);
    if (messageManager != nullptr)
        messageManager->DisplayErrorMessage("An error occured.\nError message: " + reason, false);
    if (onError) onError("IAP Error: " + reason);
}

std::optional<Platform::StoreProduct> EconomyManager::GetRMProductData(const std::string& id) const {
    if (iapManager == nullptr) return std::nullopt;
    const IAPItemParameters* params = iapItemData.GetIAPItemParams(id);
    const std::string productId = params != nullptr ? params->iapItemID : id;
    std::string price = iapManager->LocalizedPrice(productId);
    // An empty price is taken as a product the platform does not know. Otherwise the result
    // carries the platform's product id, which may differ from the `id` passed in.
    if (price.empty()) return std::nullopt;
    return Platform::StoreProduct{productId, std::move(price)};
}

}  // namespace Economy
