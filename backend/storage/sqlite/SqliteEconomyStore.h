// SqliteEconomyStore: the SQLite form of EconomyStore, on the connection of one transaction.
//
// Created by SqliteTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/EconomyStore.h"

namespace Backend::Storage {

// The header only stores and returns a reference, so the name is enough; the .cpp includes the
// full definition.
class SqliteConnection;

// Keeps no cached rows, so each read queries the database and sees what earlier calls in the same
// transaction wrote, even before COMMIT. After a rollback there is nothing in the object to reset.
class SqliteEconomyStore final : public EconomyStore {
public:
    // Borrows the connection without owning it: the connection has to outlive the store.
    explicit SqliteEconomyStore(SqliteConnection& connection) : connection(connection) {}
    // Statements run through this reference join the store's transaction and are committed or
    // rolled back with its writes.
    SqliteConnection& Connection() { return connection; }

    std::vector<CurrencyRecord> ListCurrencies() override;
    std::optional<CurrencyRecord> FindCurrency(std::string_view code) override;
    void PutCurrency(const CurrencyRecord& currency) override;
    bool DeleteCurrency(std::string_view code) override;

    // Versions are registered apart from their contents: adding items does not add the version to
    // this list.
    std::vector<std::string> ListCatalogVersions() override;
    void PutCatalogVersion(std::string_view catalogVersion) override;
    std::optional<std::string> DefaultCatalogVersion() override;
    void SetDefaultCatalogVersion(std::string_view catalogVersion) override;

    // Document records are returned by value, so they stay usable after the transaction has ended.
    std::vector<ContentDocumentRecord> ListCatalogItems(std::string_view catalogVersion) override;
    std::optional<ContentDocumentRecord> FindCatalogItem(std::string_view catalogVersion,
                                                         std::string_view itemId) override;
    void PutCatalogItem(std::string_view catalogVersion, const ContentDocumentRecord& item) override;
    void DeleteCatalogItems(std::string_view catalogVersion) override;

    std::vector<StoreRecord> ListStores(std::string_view catalogVersion) override;
    std::optional<StoreRecord> FindStore(std::string_view catalogVersion, std::string_view storeId) override;
    // Header and entries are written by separate calls; use one transaction so that readers don't
    // see a store half filled.
    void PutStore(const StoreRecord& store) override;
    std::vector<ContentDocumentRecord> ListStoreItems(std::string_view catalogVersion,
                                                      std::string_view storeId) override;
    void PutStoreItem(std::string_view catalogVersion, std::string_view storeId,
                      const ContentDocumentRecord& entry) override;
    void DeleteStoreItems(std::string_view catalogVersion, std::string_view storeId) override;

    std::vector<ContentDocumentRecord> ListDropTables(std::string_view catalogVersion) override;
    std::optional<ContentDocumentRecord> FindDropTable(std::string_view catalogVersion,
                                                       std::string_view tableId) override;
    void PutDropTable(std::string_view catalogVersion, const ContentDocumentRecord& table) override;

    // Wallet and balances are separate rows, and creating the wallet writes no balances.
    std::optional<Utility::DateTime> FindWallet(std::string_view playFabId) override;
    void InsertWallet(std::string_view playFabId, Utility::DateTime created) override;
    std::vector<BalanceRecord> ListBalances(std::string_view playFabId) override;
    std::optional<BalanceRecord> FindBalance(std::string_view playFabId, std::string_view code) override;
    void PutBalance(std::string_view playFabId, const BalanceRecord& balance) override;

    std::vector<ItemInstanceRecord> ListItemInstances(std::string_view playFabId) override;
    // Insert is for new instances and Update for existing ones; neither falls back to the other.
    void InsertItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) override;
    void UpdateItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) override;
    bool DeleteItemInstance(std::string_view playFabId, std::string_view instanceId) override;

    // Provider and order id form the lookup together, so equal order ids from two providers are
    // different receipts.
    std::optional<ReceiptRecord> FindReceipt(std::string_view provider, std::string_view orderId) override;
    void InsertReceipt(const ReceiptRecord& receipt) override;

    std::vector<int64_t> ListClaimedGates(std::string_view playFabId) override;
    void InsertGateRewardClaim(const GateRewardClaimRecord& claim) override;

    // These three work on a log of timed amounts: insert one row per addition, sum a recent
    // window, then delete rows older than any window still needed.
    int64_t SumClientAdditions(std::string_view playFabId, std::string_view code, Utility::DateTime since) override;
    void InsertClientAddition(std::string_view playFabId, std::string_view code, Utility::DateTime at,
                              int64_t amount) override;
    void DeleteClientAdditionsBefore(std::string_view playFabId, Utility::DateTime before) override;

private:
    // Being a reference, it can't be pointed at another connection, so a store stays tied to one
    // connection for life.
    SqliteConnection& connection;
};

}  // namespace Backend::Storage
