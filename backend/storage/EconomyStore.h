// EconomyStore: currencies, catalogs, stores, drop tables, player wallets and inventories,
// redeemed store receipts, claimed gate rewards and the client's own currency additions.
//
// Used only inside Database::Transact, from the thread running the transaction, in the same
// model as the other families: lookups return nullopt when nothing matches, failures throw
// StorageError. Catalog items, store entries, store marketing data and drop-table nodes are kept
// as the JSON text the core writes (the core owns their shape); everything a purchase changes —
// balances and item instances — is in typed columns, so a debit and its grant are plain row
// changes of one transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

namespace Backend::Storage {

struct CurrencyRecord {
    std::string Code;          // two characters, e.g. "GO"
    std::string DisplayName;
    int64_t InitialDeposit = 0;
    int64_t RechargeRate = 0;  // units per 24 h; 0: no recharge
    int64_t RechargeMax = 0;
    Utility::DateTime Created; // players whose account is older get no initial deposit
};

// One item of a catalog version, or one entry of a store, or one drop table, with its document.
struct ContentDocumentRecord {
    std::string Id;            // ItemId, or TableId for drop tables
    int64_t Position = 0;      // upload order; listings are ordered by it
    std::string Document;      // JSON text
};

struct StoreRecord {
    std::string CatalogVersion;
    std::string StoreId;
    std::string MarketingData; // JSON text; empty: none
};

// One player's balance of one currency. The balance as stored is the balance at RechargeAnchor;
// the core adds the recharge earned since.
struct BalanceRecord {
    std::string Code;
    int64_t Balance = 0;
    Utility::DateTime RechargeAnchor;
};

struct ItemInstanceRecord {
    std::string InstanceId;    // unique over all players
    std::string ItemId;
    std::string CatalogVersion;
    std::string ItemClass;
    std::string DisplayName;
    Utility::DateTime PurchaseDate;
    int64_t GrantOrder = 0;    // position within the grant of PurchaseDate; listings order by both
    std::optional<Utility::DateTime> Expiration;
    std::optional<int64_t> RemainingUses;
    std::string UnitCurrency;  // empty: a grant, not a purchase
    int64_t UnitPrice = 0;
    std::string BundleParent;  // instance id; empty: none
    std::vector<std::string> BundleContents;
    std::string Annotation;
    std::string CustomData;    // JSON object text; empty: none
};

struct ReceiptRecord {
    std::string Provider;      // "GooglePlay"
    std::string OrderId;
    std::string PlayFabId;
    std::string ItemId;
    Utility::DateTime Redeemed;
};

// A gate reward bought by a player: each gate pays one reward per player.
struct GateRewardClaimRecord {
    std::string PlayFabId;
    int64_t GateId = 0;
    std::string ItemId;
    Utility::DateTime Claimed;
};

class EconomyStore {
public:
    virtual ~EconomyStore() = default;

    // Currencies, ordered by code.
    virtual std::vector<CurrencyRecord> ListCurrencies() = 0;
    virtual std::optional<CurrencyRecord> FindCurrency(std::string_view code) = 0;
    // Inserts or replaces the currency with the same code.
    virtual void PutCurrency(const CurrencyRecord& currency) = 0;
    // True when a currency was removed. Balances of it stay stored (and unread).
    virtual bool DeleteCurrency(std::string_view code) = 0;

    // Catalog versions, ordered by name; a version exists once created, even when empty.
    virtual std::vector<std::string> ListCatalogVersions() = 0;
    virtual void PutCatalogVersion(std::string_view catalogVersion) = 0;
    virtual std::optional<std::string> DefaultCatalogVersion() = 0;
    // Precondition: the version exists.
    virtual void SetDefaultCatalogVersion(std::string_view catalogVersion) = 0;

    virtual std::vector<ContentDocumentRecord> ListCatalogItems(std::string_view catalogVersion) = 0;
    virtual std::optional<ContentDocumentRecord> FindCatalogItem(std::string_view catalogVersion,
                                                                 std::string_view itemId) = 0;
    // Inserts or replaces the item with the same id. Precondition: the version exists.
    virtual void PutCatalogItem(std::string_view catalogVersion, const ContentDocumentRecord& item) = 0;
    virtual void DeleteCatalogItems(std::string_view catalogVersion) = 0;

    // Stores of one catalog version, ordered by id.
    virtual std::vector<StoreRecord> ListStores(std::string_view catalogVersion) = 0;
    virtual std::optional<StoreRecord> FindStore(std::string_view catalogVersion, std::string_view storeId) = 0;
    // Inserts or replaces the store with the same (CatalogVersion, StoreId); its entries stay.
    virtual void PutStore(const StoreRecord& store) = 0;
    virtual std::vector<ContentDocumentRecord> ListStoreItems(std::string_view catalogVersion,
                                                              std::string_view storeId) = 0;
    // Inserts or replaces the entry with the same item id. Precondition: the store exists.
    virtual void PutStoreItem(std::string_view catalogVersion, std::string_view storeId,
                              const ContentDocumentRecord& entry) = 0;
    virtual void DeleteStoreItems(std::string_view catalogVersion, std::string_view storeId) = 0;

    virtual std::vector<ContentDocumentRecord> ListDropTables(std::string_view catalogVersion) = 0;
    virtual std::optional<ContentDocumentRecord> FindDropTable(std::string_view catalogVersion,
                                                               std::string_view tableId) = 0;
    // Inserts or replaces the table with the same id.
    virtual void PutDropTable(std::string_view catalogVersion, const ContentDocumentRecord& table) = 0;

    // A player's wallet exists from the first economy operation on the account; its creation
    // time is the instant its initial deposits count from (the core uses the account's creation).
    virtual std::optional<Utility::DateTime> FindWallet(std::string_view playFabId) = 0;
    // Precondition: no wallet for this player.
    virtual void InsertWallet(std::string_view playFabId, Utility::DateTime created) = 0;
    // Ordered by code.
    virtual std::vector<BalanceRecord> ListBalances(std::string_view playFabId) = 0;
    virtual std::optional<BalanceRecord> FindBalance(std::string_view playFabId, std::string_view code) = 0;
    // Inserts or replaces the balance with the same code.
    virtual void PutBalance(std::string_view playFabId, const BalanceRecord& balance) = 0;

    // Ordered by (PurchaseDate, GrantOrder, InstanceId).
    virtual std::vector<ItemInstanceRecord> ListItemInstances(std::string_view playFabId) = 0;
    // Precondition: no instance with this InstanceId.
    virtual void InsertItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) = 0;
    // Replaces every field of the player's instance with this InstanceId (which must exist).
    virtual void UpdateItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) = 0;
    // True when an instance was removed.
    virtual bool DeleteItemInstance(std::string_view playFabId, std::string_view instanceId) = 0;

    virtual std::optional<ReceiptRecord> FindReceipt(std::string_view provider, std::string_view orderId) = 0;
    // Precondition: no receipt with this (Provider, OrderId).
    virtual void InsertReceipt(const ReceiptRecord& receipt) = 0;

    // The gates whose reward the player has claimed, ascending.
    virtual std::vector<int64_t> ListClaimedGates(std::string_view playFabId) = 0;
    // Precondition: the player has not claimed this gate.
    virtual void InsertGateRewardClaim(const GateRewardClaimRecord& claim) = 0;

    // The client's own additions of one currency (the currency cloud functions) at or after
    // `since`, summed; what the rolling daily cap counts.
    virtual int64_t SumClientAdditions(std::string_view playFabId, std::string_view code, Utility::DateTime since) = 0;
    virtual void InsertClientAddition(std::string_view playFabId, std::string_view code, Utility::DateTime at,
                                      int64_t amount) = 0;
    // Forgets the player's additions before `before` (of every currency): they no longer count.
    virtual void DeleteClientAdditionsBefore(std::string_view playFabId, Utility::DateTime before) = 0;
};

}  // namespace Backend::Storage
