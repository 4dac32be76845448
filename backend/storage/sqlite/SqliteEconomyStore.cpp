/*
 * Maps the economy records to rows of the economy_ tables and back. Each method prepares its own
 * statement on the shared connection, binds numbered parameters, and then either steps through
 * rows, which the Read helpers turn into records, or runs a write. Nothing here begins or commits:
 * the calls take effect together when the surrounding transaction ends. Times are stored as
 * integer ticks, and lists are sorted in SQL so that their order is repeatable.
 */
#include "backend/storage/sqlite/SqliteEconomyStore.h"

#include "backend/storage/sqlite/SqliteConnection.h"

namespace Backend::Storage {

namespace {

// Reads by column position, not by name. Both currency SELECTs must therefore list their columns
// in exactly this order; a column added in the middle shifts every index after it.
CurrencyRecord ReadCurrency(const SqliteStatement& s) {
    CurrencyRecord c;
    c.Code = s.Text(0);
    c.DisplayName = s.Text(1);
    c.InitialDeposit = s.Int(2);
    c.RechargeRate = s.Int(3);
    c.RechargeMax = s.Int(4);
    // The integer is the tick count that PutCurrency wrote with Created.Ticks(), so the time
    // survives the round trip unchanged.
    c.Created = Utility::DateTime(s.Int(5));
    return c;
}

// Shared by catalog items, store items and drop tables. Their SELECTs all return id, position and
// document in that order, whatever the id column is called. The document is passed on as text and
// is not parsed here.
ContentDocumentRecord ReadDocument(const SqliteStatement& s) {
    return ContentDocumentRecord{s.Text(0), s.Int(1), s.Text(2)};
}

// Item ids never hold control characters (the core refuses them), so one per line is exact.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes only between entries, with none at the end, because SplitLines would
        // read a trailing newline as one more, empty entry.
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

// The inverse of JoinLines. For "a\nb" the first pass finds the newline at 1, adds "a" and moves
// start to 2; the second finds none, adds "b" and stops.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    // Without this check the loop would turn empty text into a list holding one empty string, and
    // an item without bundle contents would come back with one.
    if (text.empty()) return lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Column n here is parameter n + 2 in BindInstance, since columns count from 0 and ?1 is the
// player: expiration is column 7 and ?9. A new field has to be added in both helpers and in the
// SELECT, INSERT and UPDATE that use them.
ItemInstanceRecord ReadInstance(const SqliteStatement& s) {
    ItemInstanceRecord r;
    r.InstanceId = s.Text(0);
    r.ItemId = s.Text(1);
    r.CatalogVersion = s.Text(2);
    r.ItemClass = s.Text(3);
    r.DisplayName = s.Text(4);
    r.PurchaseDate = Utility::DateTime(s.Int(5));
    r.GrantOrder = s.Int(6);
    // NULL leaves the optional empty. Reading the column without the check would lose the
    // difference between no expiration and an expiration at some tick value.
    if (!s.IsNull(7)) r.Expiration = Utility::DateTime(s.Int(7));
    // Likewise, a stored 0 is a present count of zero, while NULL means that no count is set.
    if (!s.IsNull(8)) r.RemainingUses = s.Int(8);
    r.UnitCurrency = s.Text(9);
    r.UnitPrice = s.Int(10);
    r.BundleParent = s.Text(11);
    r.BundleContents = SplitLines(s.Text(12));
    r.Annotation = s.Text(13);
    r.CustomData = s.Text(14);
    return r;
}

// Binds the instance's fields to ?2…?16 in column order (?1 is the player).
void BindInstance(SqliteStatement& s, const ItemInstanceRecord& r) {
    s.Bind(2, r.InstanceId).Bind(3, r.ItemId).Bind(4, r.CatalogVersion).Bind(5, r.ItemClass);
    s.Bind(6, r.DisplayName).Bind(7, r.PurchaseDate.Ticks()).Bind(8, r.GrantOrder);
    // Ticks can be taken only when an expiration is present, so the optional time is converted to
    // an optional integer first; an empty one is stored as NULL and read back as empty by
    // ReadInstance.
    s.BindOrNull(9, r.Expiration ? std::optional<int64_t>(r.Expiration->Ticks()) : std::nullopt);
    s.BindOrNull(10, r.RemainingUses);
    s.Bind(11, r.UnitCurrency).Bind(12, r.UnitPrice).Bind(13, r.BundleParent);
    // The list shares a single text column, one item id per line; an empty list is stored as empty
    // text.
    s.Bind(14, JoinLines(r.BundleContents)).Bind(15, r.Annotation).Bind(16, r.CustomData);
}

}  // namespace

std::vector<CurrencyRecord> SqliteEconomyStore::ListCurrencies() {
    SqliteStatement s(connection,
                      "SELECT code, display_name, initial_deposit, recharge_rate, recharge_max, created "
                      "FROM economy_currencies ORDER BY code");
    std::vector<CurrencyRecord> list;
    while (s.Step()) list.push_back(ReadCurrency(s));
    return list;
}

// Uses the same column list as ListCurrencies because both rows go through ReadCurrency.
std::optional<CurrencyRecord> SqliteEconomyStore::FindCurrency(std::string_view code) {
    SqliteStatement s(connection,
                      "SELECT code, display_name, initial_deposit, recharge_rate, recharge_max, created "
                      "FROM economy_currencies WHERE code = ?1");
    s.Bind(1, code);
    if (!s.Step()) return std::nullopt;
    return ReadCurrency(s);
}

// Inserts or fully replaces the row with this code. All the other columns are overwritten, created
// included, so a caller changing one field must pass the remaining ones with their current values,
// for example from FindCurrency.
void SqliteEconomyStore::PutCurrency(const CurrencyRecord& c) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_currencies (code, display_name, initial_deposit, recharge_rate, "
                      "recharge_max, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (code) DO UPDATE SET "
                      "display_name = excluded.display_name, initial_deposit = excluded.initial_deposit, "
                      "recharge_rate = excluded.recharge_rate, recharge_max = excluded.recharge_max, "
                      "created = excluded.created");
    s.Bind(1, c.Code).Bind(2, c.DisplayName).Bind(3, c.InitialDeposit).Bind(4, c.RechargeRate);
    s.Bind(5, c.RechargeMax).Bind(6, c.Created.Ticks());
    s.Run();
}

// Removes only the currency's definition. This statement does not touch economy_balances, where
// balances are stored under the same code.
bool SqliteEconomyStore::DeleteCurrency(std::string_view code) {
    SqliteStatement s(connection, "DELETE FROM economy_currencies WHERE code = ?1");
    s.Bind(1, code);
    return s.Run() > 0;
}

std::vector<std::string> SqliteEconomyStore::ListCatalogVersions() {
    SqliteStatement s(connection, "SELECT catalog_version FROM economy_catalogs ORDER BY catalog_version");
    std::vector<std::string> list;
    while (s.Step()) list.push_back(s.Text(0));
    return list;
}

// A new version starts as non-default. For one that exists, DO NOTHING keeps the row as it is; an
// update from the inserted values would reset is_default to 0 and drop the default.
void SqliteEconomyStore::PutCatalogVersion(std::string_view catalogVersion) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_catalogs (catalog_version, is_default) VALUES (?1, 0) "
                      "ON CONFLICT (catalog_version) DO NOTHING");
    s.Bind(1, catalogVersion);
    s.Run();
}

// Empty when no row carries the flag, as when versions have been added but
// SetDefaultCatalogVersion has not been called.
std::optional<std::string> SqliteEconomyStore::DefaultCatalogVersion() {
    SqliteStatement s(connection, "SELECT catalog_version FROM economy_catalogs WHERE is_default = 1");
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// One UPDATE over the whole table sets the flag on the matching row and clears it on the others,
// so there is no moment with two defaults. The version must already be registered: with rows A and
// B, passing C matches neither and leaves both at 0, hence no default.
void SqliteEconomyStore::SetDefaultCatalogVersion(std::string_view catalogVersion) {
    SqliteStatement s(connection,
                      "UPDATE economy_catalogs SET is_default = CASE WHEN catalog_version = ?1 THEN 1 ELSE 0 END");
    s.Bind(1, catalogVersion);
    s.Run();
}

std::vector<ContentDocumentRecord> SqliteEconomyStore::ListCatalogItems(std::string_view catalogVersion) {
    // Position gives the intended order; item_id breaks ties, so two items at position 3 come back
    // in the same order each time.
    SqliteStatement s(connection,
                      "SELECT item_id, position, document FROM economy_catalog_items WHERE catalog_version = ?1 "
                      "ORDER BY position, item_id");
    s.Bind(1, catalogVersion);
    std::vector<ContentDocumentRecord> list;
    while (s.Step()) list.push_back(ReadDocument(s));
    return list;
}

std::optional<ContentDocumentRecord> SqliteEconomyStore::FindCatalogItem(std::string_view catalogVersion,
                                                                         std::string_view itemId) {
    SqliteStatement s(connection,
                      "SELECT item_id, position, document FROM economy_catalog_items "
                      "WHERE catalog_version = ?1 AND item_id = ?2");
    s.Bind(1, catalogVersion).Bind(2, itemId);
    if (!s.Step()) return std::nullopt;
    return ReadDocument(s);
}

// Keyed by catalog version and item id together. Writing an existing pair replaces its position
// and document, while the same id in another catalog version is left alone.
void SqliteEconomyStore::PutCatalogItem(std::string_view catalogVersion, const ContentDocumentRecord& item) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_catalog_items (catalog_version, item_id, position, document) "
                      "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (catalog_version, item_id) DO UPDATE SET "
                      "position = excluded.position, document = excluded.document");
    s.Bind(1, catalogVersion).Bind(2, item.Id).Bind(3, item.Position).Bind(4, item.Document);
    s.Run();
}

// Empties the catalog but keeps its row in economy_catalogs, so the version is still listed and
// stays the default if it was. Together with PutCatalogItem in one transaction this replaces a
// whole catalog, and items absent from the new set don't linger.
void SqliteEconomyStore::DeleteCatalogItems(std::string_view catalogVersion) {
    SqliteStatement s(connection, "DELETE FROM economy_catalog_items WHERE catalog_version = ?1");
    s.Bind(1, catalogVersion);
    s.Run();
}

// Returns the store headers only; the entries of each store are read separately with
// ListStoreItems.
std::vector<StoreRecord> SqliteEconomyStore::ListStores(std::string_view catalogVersion) {
    SqliteStatement s(connection,
                      "SELECT catalog_version, store_id, marketing_data FROM economy_stores "
                      "WHERE catalog_version = ?1 ORDER BY store_id");
    s.Bind(1, catalogVersion);
    std::vector<StoreRecord> list;
    while (s.Step()) list.push_back(StoreRecord{s.Text(0), s.Text(1), s.Text(2)});
    return list;
}

std::optional<StoreRecord> SqliteEconomyStore::FindStore(std::string_view catalogVersion, std::string_view storeId) {
    SqliteStatement s(connection,
                      "SELECT catalog_version, store_id, marketing_data FROM economy_stores "
                      "WHERE catalog_version = ?1 AND store_id = ?2");
    s.Bind(1, catalogVersion).Bind(2, storeId);
    if (!s.Step()) return std::nullopt;
    return StoreRecord{s.Text(0), s.Text(1), s.Text(2)};
}

// On an existing store only marketing_data changes, since the other two columns are the key. Store
// items live in their own table and are not altered by this statement.
void SqliteEconomyStore::PutStore(const StoreRecord& store) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_stores (catalog_version, store_id, marketing_data) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (catalog_version, store_id) DO UPDATE SET marketing_data = excluded.marketing_data");
    s.Bind(1, store.CatalogVersion).Bind(2, store.StoreId).Bind(3, store.MarketingData);
    s.Run();
}

// Both key parts are needed, because the same store id may occur under several catalog versions.
// An unknown store gives an empty list, just like a store without entries.
std::vector<ContentDocumentRecord> SqliteEconomyStore::ListStoreItems(std::string_view catalogVersion,
                                                                      std::string_view storeId) {
    SqliteStatement s(connection,
                      "SELECT item_id, position, document FROM economy_store_items "
                      "WHERE catalog_version = ?1 AND store_id = ?2 ORDER BY position, item_id");
    s.Bind(1, catalogVersion).Bind(2, storeId);
    std::vector<ContentDocumentRecord> list;
    while (s.Step()) list.push_back(ReadDocument(s));
    return list;
}

// Does not check that the store or the item exists in its own table. Writing the same item to the
// store again replaces the entry instead of adding a second one.
void SqliteEconomyStore::PutStoreItem(std::string_view catalogVersion, std::string_view storeId,
                                      const ContentDocumentRecord& entry) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_store_items (catalog_version, store_id, item_id, position, document) "
                      "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (catalog_version, store_id, item_id) DO UPDATE SET "
                      "position = excluded.position, document = excluded.document");
    s.Bind(1, catalogVersion).Bind(2, storeId).Bind(3, entry.Id).Bind(4, entry.Position).Bind(5, entry.Document);
    s.Run();
}

// Clears the entries and leaves the store's own row, so FindStore still returns it. Useful before
// rewriting the entries, since PutStoreItem alone never removes old ones.
void SqliteEconomyStore::DeleteStoreItems(std::string_view catalogVersion, std::string_view storeId) {
    SqliteStatement s(connection, "DELETE FROM economy_store_items WHERE catalog_version = ?1 AND store_id = ?2");
    s.Bind(1, catalogVersion).Bind(2, storeId);
    s.Run();
}

std::vector<ContentDocumentRecord> SqliteEconomyStore::ListDropTables(std::string_view catalogVersion) {
    SqliteStatement s(connection,
                      "SELECT table_id, position, document FROM economy_drop_tables WHERE catalog_version = ?1 "
                      "ORDER BY position, table_id");
    s.Bind(1, catalogVersion);
    std::vector<ContentDocumentRecord> list;
    while (s.Step()) list.push_back(ReadDocument(s));
    return list;
}

// Returns empty when the table id is unknown in this catalog version; other versions are not
// searched.
std::optional<ContentDocumentRecord> SqliteEconomyStore::FindDropTable(std::string_view catalogVersion,
                                                                       std::string_view tableId) {
    SqliteStatement s(connection,
                      "SELECT table_id, position, document FROM economy_drop_tables "
                      "WHERE catalog_version = ?1 AND table_id = ?2");
    s.Bind(1, catalogVersion).Bind(2, tableId);
    if (!s.Step()) return std::nullopt;
    return ReadDocument(s);
}

// Follows the same replace-on-conflict pattern as PutCatalogItem, with table_id as the second key
// part.
void SqliteEconomyStore::PutDropTable(std::string_view catalogVersion, const ContentDocumentRecord& table) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_drop_tables (catalog_version, table_id, position, document) "
                      "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (catalog_version, table_id) DO UPDATE SET "
                      "position = excluded.position, document = excluded.document");
    s.Bind(1, catalogVersion).Bind(2, table.Id).Bind(3, table.Position).Bind(4, table.Document);
    s.Run();
}

// The returned time is when the wallet was created, and an empty result means there is no wallet
// row. It says nothing of balances, which have rows of their own.
std::optional<Utility::DateTime> SqliteEconomyStore::FindWallet(std::string_view playFabId) {
    SqliteStatement s(connection, "SELECT created FROM economy_wallets WHERE playfab_id = ?1");
    s.Bind(1, playFabId);
    if (!s.Step()) return std::nullopt;
    return Utility::DateTime(s.Int(0));
}

// A plain INSERT without a conflict clause, so an existing wallet is never updated here. Callers
// look with FindWallet first, inside the same transaction, to decide whether a wallet has to be
// created.
void SqliteEconomyStore::InsertWallet(std::string_view playFabId, Utility::DateTime created) {
    SqliteStatement s(connection, "INSERT INTO economy_wallets (playfab_id, created) VALUES (?1, ?2)");
    s.Bind(1, playFabId).Bind(2, created.Ticks());
    s.Run();
}

// Lists only currencies for which a balance row was written; a currency that is defined but has no
// row for this player is absent, not returned as 0.
std::vector<BalanceRecord> SqliteEconomyStore::ListBalances(std::string_view playFabId) {
    SqliteStatement s(connection,
                      "SELECT code, balance, recharge_anchor FROM economy_balances WHERE playfab_id = ?1 "
                      "ORDER BY code");
    s.Bind(1, playFabId);
    std::vector<BalanceRecord> list;
    while (s.Step()) list.push_back(BalanceRecord{s.Text(0), s.Int(1), Utility::DateTime(s.Int(2))});
    return list;
}

std::optional<BalanceRecord> SqliteEconomyStore::FindBalance(std::string_view playFabId, std::string_view code) {
    SqliteStatement s(connection,
                      "SELECT code, balance, recharge_anchor FROM economy_balances WHERE playfab_id = ?1 AND code = ?2");
    s.Bind(1, playFabId).Bind(2, code);
    if (!s.Step()) return std::nullopt;
    return BalanceRecord{s.Text(0), s.Int(1), Utility::DateTime(s.Int(2))};
}

// Stores the absolute balance, not a change to it: to add 5 to a balance of 10 the caller writes
// 15. The read and this write belong in one ReadWrite transaction, otherwise another writer's
// change in between would be overwritten. The recharge anchor is replaced as well, so pass the old
// one to keep it.
void SqliteEconomyStore::PutBalance(std::string_view playFabId, const BalanceRecord& balance) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_balances (playfab_id, code, balance, recharge_anchor) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (playfab_id, code) DO UPDATE SET balance = excluded.balance, "
                      "recharge_anchor = excluded.recharge_anchor");
    s.Bind(1, playFabId).Bind(2, balance.Code).Bind(3, balance.Balance).Bind(4, balance.RechargeAnchor.Ticks());
    s.Run();
}

// Oldest purchase first. Instances with the same purchase_date follow grant_order, and instance_id
// settles what is still equal. The column order must match ReadInstance.
std::vector<ItemInstanceRecord> SqliteEconomyStore::ListItemInstances(std::string_view playFabId) {
    SqliteStatement s(connection,
                      "SELECT instance_id, item_id, catalog_version, item_class, display_name, purchase_date, "
                      "grant_order, expiration, remaining_uses, unit_currency, unit_price, bundle_parent, "
                      "bundle_contents, annotation, custom_data FROM economy_item_instances WHERE playfab_id = ?1 "
                      "ORDER BY purchase_date, grant_order, instance_id");
    s.Bind(1, playFabId);
    std::vector<ItemInstanceRecord> list;
    while (s.Step()) list.push_back(ReadInstance(s));
    return list;
}

// Parameters ?1 to ?16 follow the column list one to one, which lets BindInstance fill all but the
// player for both this statement and the update.
void SqliteEconomyStore::InsertItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_item_instances (playfab_id, instance_id, item_id, catalog_version, "
                      "item_class, display_name, purchase_date, grant_order, expiration, remaining_uses, "
                      "unit_currency, unit_price, bundle_parent, bundle_contents, annotation, custom_data) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    s.Bind(1, playFabId);
    BindInstance(s, instance);
    s.Run();
}

// Replaces every field of the instance except its key. The player is part of the WHERE clause, so
// an instance id under another player is not changed. When nothing matches, no row is written and
// the caller is not told.
void SqliteEconomyStore::UpdateItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) {
    SqliteStatement s(connection,
                      "UPDATE economy_item_instances SET item_id = ?3, catalog_version = ?4, item_class = ?5, "
                      "display_name = ?6, purchase_date = ?7, grant_order = ?8, expiration = ?9, "
                      "remaining_uses = ?10, unit_currency = ?11, unit_price = ?12, bundle_parent = ?13, "
                      "bundle_contents = ?14, annotation = ?15, custom_data = ?16 "
                      "WHERE playfab_id = ?1 AND instance_id = ?2");
    s.Bind(1, playFabId);
    BindInstance(s, instance);
    s.Run();
}

// False when this player has no such instance, which lets a caller tell a real removal from a
// repeated or mistaken one.
bool SqliteEconomyStore::DeleteItemInstance(std::string_view playFabId, std::string_view instanceId) {
    SqliteStatement s(connection, "DELETE FROM economy_item_instances WHERE playfab_id = ?1 AND instance_id = ?2");
    s.Bind(1, playFabId).Bind(2, instanceId);
    return s.Run() > 0;
}

// The search does not include the player; the record carries the PlayFabId, so a caller can see
// who redeemed the order.
std::optional<ReceiptRecord> SqliteEconomyStore::FindReceipt(std::string_view provider, std::string_view orderId) {
    SqliteStatement s(connection,
                      "SELECT provider, order_id, playfab_id, item_id, redeemed FROM economy_receipts "
                      "WHERE provider = ?1 AND order_id = ?2");
    s.Bind(1, provider).Bind(2, orderId);
    if (!s.Step()) return std::nullopt;
    return ReceiptRecord{s.Text(0), s.Text(1), s.Text(2), s.Text(3), Utility::DateTime(s.Int(4))};
}

// Has no conflict clause, so a receipt already stored is not overwritten with a new player or
// time.
void SqliteEconomyStore::InsertReceipt(const ReceiptRecord& r) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_receipts (provider, order_id, playfab_id, item_id, redeemed) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, r.Provider).Bind(2, r.OrderId).Bind(3, r.PlayFabId).Bind(4, r.ItemId).Bind(5, r.Redeemed.Ticks());
    s.Run();
}

// Returns gate ids only, in ascending order; the item and the time of the claim stay in the table.
std::vector<int64_t> SqliteEconomyStore::ListClaimedGates(std::string_view playFabId) {
    SqliteStatement s(connection,
                      "SELECT gate_id FROM economy_gate_reward_claims WHERE playfab_id = ?1 ORDER BY gate_id");
    s.Bind(1, playFabId);
    std::vector<int64_t> gates;
    while (s.Step()) gates.push_back(s.Int(0));
    return gates;
}

// Adds one claim per call and does not look for an earlier one; ListClaimedGates shows what the
// player already has.
void SqliteEconomyStore::InsertGateRewardClaim(const GateRewardClaimRecord& c) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_gate_reward_claims (playfab_id, gate_id, item_id, claimed) "
                      "VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, c.PlayFabId).Bind(2, c.GateId).Bind(3, c.ItemId).Bind(4, c.Claimed.Ticks());
    s.Run();
}

// The lower bound is inclusive and there is no upper one. With since at tick 1000 and amounts 5, 7
// and 9 added at ticks 999, 1000 and 1001, the result is 7 + 9 = 16.
int64_t SqliteEconomyStore::SumClientAdditions(std::string_view playFabId, std::string_view code,
                                               Utility::DateTime since) {
    // SUM over no rows yields NULL, so COALESCE turns a player without additions into 0.
    SqliteStatement s(connection,
                      "SELECT COALESCE(SUM(amount), 0) FROM economy_client_additions "
                      "WHERE playfab_id = ?1 AND code = ?2 AND added >= ?3");
    s.Bind(1, playFabId).Bind(2, code).Bind(3, since.Ticks());
    return s.Step() ? s.Int(0) : 0;
}

// Adds a separate row for each addition instead of keeping a running total, because
// SumClientAdditions needs the time of each amount to apply its window.
void SqliteEconomyStore::InsertClientAddition(std::string_view playFabId, std::string_view code, Utility::DateTime at,
                                              int64_t amount) {
    SqliteStatement s(connection,
                      "INSERT INTO economy_client_additions (playfab_id, code, added, amount) VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, playFabId).Bind(2, code).Bind(3, at.Ticks()).Bind(4, amount);
    s.Run();
}

// Covers all currency codes of the player at once. The bound is exclusive, matching the inclusive
// one in SumClientAdditions: deleting before tick 1000 keeps a row at exactly 1000, so a sum since
// 1000 is unchanged. A bound later than the start of a window still in use would shrink its sum.
void SqliteEconomyStore::DeleteClientAdditionsBefore(std::string_view playFabId, Utility::DateTime before) {
    SqliteStatement s(connection, "DELETE FROM economy_client_additions WHERE playfab_id = ?1 AND added < ?2");
    s.Bind(1, playFabId).Bind(2, before.Ticks());
    s.Run();
}

}  // namespace Backend::Storage
