/*
 * Reads and writes the economy tables, from shared content such as currencies, catalogs, stores
 * and drop tables to the wallets, balances, items, receipts and claims of players, all on the
 * connection of the current transaction. A method builds a statement, binds its values in $n
 * order, and then either runs it or queues it. Reads, and writes whose row count matters, run at
 * once; other writes are queued, so their errors surface at a later statement or at COMMIT. Player
 * methods and content writes also note what they touch in anchors, which PostgresDatabase writes
 * just before the COMMIT. Times are stored as DateTime ticks in integer columns.
 */
#include "backend/storage/postgres/PostgresEconomyStore.h"

#include "backend/storage/postgres/PostgresStatement.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"

namespace Backend::Storage {

namespace {

using Utility::DateTime;

// Reads columns by position, so the SELECT lists in ListCurrencies and FindCurrency must both keep
// this order.
CurrencyRecord ReadCurrency(const PostgresStatement& s, int row) {
    CurrencyRecord c;
    c.Code = s.Text(row, 0);
    c.DisplayName = s.Text(row, 1);
    c.InitialDeposit = s.Int(row, 2);
    c.RechargeRate = s.Int(row, 3);
    c.RechargeMax = s.Int(row, 4);
    c.Created = DateTime(s.Int(row, 5));
    return c;
}

// Rows of (id, position, document).
std::vector<ContentDocumentRecord> ReadDocuments(PostgresStatement& s) {
    std::vector<ContentDocumentRecord> documents;
    // The caller must have bound the parameters already. Run returns the number of rows, which
    // also sizes the vector.
    int rows = s.Run();
    documents.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) documents.push_back({s.Text(row, 0), s.Int(row, 1), s.Text(row, 2)});
    return documents;
}

// For lookups by full key: an empty result becomes nullopt, and otherwise the first row is taken.
std::optional<ContentDocumentRecord> FirstDocument(PostgresStatement& s) {
    if (s.Run() == 0) return std::nullopt;
    return ContentDocumentRecord{s.Text(0, 0), s.Int(0, 1), s.Text(0, 2)};
}

// Packs a list into one text column: {"a", "b"} becomes "a\nb", with no newline at the end. Items
// must not contain a newline themselves, since SplitLines would cut them there.
std::string JoinLines(const std::vector<std::string>& items) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) joined += '\n';
        joined += items[i];
    }
    return joined;
}

// Reverses JoinLines. For "a\nb" the first pass finds the newline at 1, adds "a" and sets start to
// 2; the second finds none, adds "b" and stops.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> items;
    // An empty list is stored as empty text; without this check it would come back as a list
    // holding one empty string.
    if (text.empty()) return items;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        // After a trailing newline, start equals the text's length, which substr accepts, so "a\n"
        // yields "a" and an empty item.
        start = end + 1;
    }
    return items;
}

// The order here fixes the column indexes 0 to 14 that ReadInstance uses. As a macro it joins the
// surrounding literals at compile time, so the whole SQL text stays one literal with a fixed
// address, and the connection keys its prepared statements by that address.
#define INSTANCE_COLUMNS                                                                                    \
    "instance_id, item_id, catalog_version, item_class, display_name, purchase_date, grant_order, "        \
    "expiration, remaining_uses, unit_currency, unit_price, bundle_parent, bundle_contents, annotation, " \
    "custom_data"

// The owning player is not among the columns, since the query already filters on it.
ItemInstanceRecord ReadInstance(const PostgresStatement& s, int row) {
    ItemInstanceRecord r;
    r.InstanceId = s.Text(row, 0);
    r.ItemId = s.Text(row, 1);
    r.CatalogVersion = s.Text(row, 2);
    r.ItemClass = s.Text(row, 3);
    r.DisplayName = s.Text(row, 4);
    r.PurchaseDate = DateTime(s.Int(row, 5));
    r.GrantOrder = s.Int(row, 6);
    // NULL leaves the optional empty, which keeps "no expiration" apart from an expiration at tick
    // 0. The same goes for remaining uses, where 0 is a value of its own.
    if (!s.IsNull(row, 7)) r.Expiration = DateTime(s.Int(row, 7));
    if (!s.IsNull(row, 8)) r.RemainingUses = s.Int(row, 8);
    r.UnitCurrency = s.Text(row, 9);
    r.UnitPrice = s.Int(row, 10);
    r.BundleParent = s.Text(row, 11);
    r.BundleContents = SplitLines(s.Text(row, 12));
    r.Annotation = s.Text(row, 13);
    r.CustomData = s.Text(row, 14);
    return r;
}

// $1 = instance id, $2 = player, then the other columns in INSTANCE_COLUMNS order.
void BindInstance(PostgresStatement& s, std::string_view playFabId, const ItemInstanceRecord& r) {
    // Shared by InsertItemInstance and UpdateItemInstance, so the placeholders in both texts must
    // follow this order. Past the instance id, the column at index n in ReadInstance is parameter
    // n + 2: expiration is read at 7 and bound as $9.
    s.Bind(r.InstanceId).Bind(playFabId).Bind(r.ItemId).Bind(r.CatalogVersion).Bind(r.ItemClass).Bind(r.DisplayName);
    s.Bind(r.PurchaseDate.Ticks()).Bind(r.GrantOrder);
    // Both branches need the same optional type; an absent expiration is then bound as NULL,
    // matching the IsNull check in ReadInstance.
    s.BindOrNull(r.Expiration ? std::optional<int64_t>(r.Expiration->Ticks()) : std::nullopt);
    s.BindOrNull(r.RemainingUses);
    s.Bind(r.UnitCurrency).Bind(r.UnitPrice).Bind(r.BundleParent).Bind(JoinLines(r.BundleContents));
    s.Bind(r.Annotation).Bind(r.CustomData);
}

}  // namespace

// The "C" collation sorts by byte value, so the order does not change with the locale of the
// database.
std::vector<CurrencyRecord> PostgresEconomyStore::ListCurrencies() {
    PostgresStatement s(connection,
                        "SELECT code, display_name, initial_deposit, recharge_rate, recharge_max, created "
                        "FROM economy_currencies ORDER BY code COLLATE \"C\"");
    std::vector<CurrencyRecord> currencies;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) currencies.push_back(ReadCurrency(s, row));
    return currencies;
}

std::optional<CurrencyRecord> PostgresEconomyStore::FindCurrency(std::string_view code) {
    PostgresStatement s(connection,
                        "SELECT code, display_name, initial_deposit, recharge_rate, recharge_max, created "
                        "FROM economy_currencies WHERE code = $1");
    s.Bind(code);
    // An unknown code is a normal answer, returned as nullopt and not as an error.
    if (s.Run() == 0) return std::nullopt;
    return ReadCurrency(s, 0);
}

// Inserts the currency or overwrites the existing one. `excluded` is the row the INSERT proposed,
// and created is replaced too, so a caller who wants to keep the original creation time must pass
// it in.
void PostgresEconomyStore::PutCurrency(const CurrencyRecord& c) {
    // Noted before the statement is built; content writes do this while content reads note
    // nothing, so a transaction that just reads the catalog is not tied to content edits through
    // the anchors.
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "INSERT INTO economy_currencies (code, display_name, initial_deposit, recharge_rate, "
                        "recharge_max, created) VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (code) DO UPDATE SET "
                        "display_name = excluded.display_name, initial_deposit = excluded.initial_deposit, "
                        "recharge_rate = excluded.recharge_rate, recharge_max = excluded.recharge_max, "
                        "created = excluded.created");
    s.Bind(c.Code).Bind(c.DisplayName).Bind(c.InitialDeposit).Bind(c.RechargeRate).Bind(c.RechargeMax);
    s.Bind(c.Created.Ticks());
    // Nothing is returned to the caller, so the write can wait and share a round trip with a later
    // statement or the COMMIT.
    s.Queue();
}

bool PostgresEconomyStore::DeleteCurrency(std::string_view code) {
    anchors.EconomyContent();
    PostgresStatement s(connection, "DELETE FROM economy_currencies WHERE code = $1");
    s.Bind(code);
    // Run at once because the caller is told whether a row was removed. Writes queued earlier in
    // the transaction are sent along with it.
    return s.Run() > 0;
}

std::vector<std::string> PostgresEconomyStore::ListCatalogVersions() {
    PostgresStatement s(connection,
                        "SELECT catalog_version FROM economy_catalogs ORDER BY catalog_version COLLATE \"C\"");
    std::vector<std::string> versions;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) versions.push_back(s.Text(row, 0));
    return versions;
}

// Adding a version that already exists changes nothing; in particular its is_default flag
// survives.
void PostgresEconomyStore::PutCatalogVersion(std::string_view catalogVersion) {
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "INSERT INTO economy_catalogs (catalog_version) VALUES ($1) "
                        "ON CONFLICT (catalog_version) DO NOTHING");
    s.Bind(catalogVersion);
    s.Queue();
}

std::optional<std::string> PostgresEconomyStore::DefaultCatalogVersion() {
    PostgresStatement s(connection, "SELECT catalog_version FROM economy_catalogs WHERE is_default LIMIT 1");
    // No row is flagged until SetDefaultCatalogVersion has marked one, and callers must handle
    // that nullopt.
    if (s.Run() == 0) return std::nullopt;
    return s.Text(0, 0);
}

// Moves the flag in a single UPDATE that touches the old default and the named version. If "A" is
// the default and "B" is passed, A's comparison gives false and B's gives true. The version must
// already exist: for an unknown name only the old default matches, which leaves no default, and no
// error is raised.
void PostgresEconomyStore::SetDefaultCatalogVersion(std::string_view catalogVersion) {
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "UPDATE economy_catalogs SET is_default = (catalog_version = $1) "
                        "WHERE is_default OR catalog_version = $1");
    s.Bind(catalogVersion);
    s.Queue();
}

// Items sharing a position are ordered by id, so repeated reads give the same sequence.
std::vector<ContentDocumentRecord> PostgresEconomyStore::ListCatalogItems(std::string_view catalogVersion) {
    PostgresStatement s(connection,
                        "SELECT item_id, position, document FROM economy_catalog_items WHERE catalog_version = $1 "
                        "ORDER BY position, item_id COLLATE \"C\"");
    s.Bind(catalogVersion);
    return ReadDocuments(s);
}

// Catalog version and item id together identify an item; the same item id may appear in several
// catalog versions.
std::optional<ContentDocumentRecord> PostgresEconomyStore::FindCatalogItem(std::string_view catalogVersion,
                                                                           std::string_view itemId) {
    PostgresStatement s(connection,
                        "SELECT item_id, position, document FROM economy_catalog_items "
                        "WHERE catalog_version = $1 AND item_id = $2");
    s.Bind(catalogVersion).Bind(itemId);
    return FirstDocument(s);
}

// Replaces position and document together when the item exists, so the record passed in must be
// complete and not just the changed part.
void PostgresEconomyStore::PutCatalogItem(std::string_view catalogVersion, const ContentDocumentRecord& item) {
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "INSERT INTO economy_catalog_items (catalog_version, item_id, position, document) "
                        "VALUES ($1, $2, $3, $4) ON CONFLICT (catalog_version, item_id) DO UPDATE SET "
                        "position = excluded.position, document = excluded.document");
    s.Bind(catalogVersion).Bind(item.Id).Bind(item.Position).Bind(item.Document);
    s.Queue();
}

// Removes the items only; this statement leaves the economy_catalogs row and its default flag in
// place.
void PostgresEconomyStore::DeleteCatalogItems(std::string_view catalogVersion) {
    anchors.EconomyContent();
    PostgresStatement s(connection, "DELETE FROM economy_catalog_items WHERE catalog_version = $1");
    s.Bind(catalogVersion);
    s.Queue();
}

std::vector<StoreRecord> PostgresEconomyStore::ListStores(std::string_view catalogVersion) {
    PostgresStatement s(connection,
                        "SELECT catalog_version, store_id, marketing_data FROM economy_stores "
                        "WHERE catalog_version = $1 ORDER BY store_id COLLATE \"C\"");
    s.Bind(catalogVersion);
    std::vector<StoreRecord> stores;
    int rows = s.Run();
    // The record is filled by position, so the SELECT list has to match the field order: catalog
    // version, store id, marketing data.
    for (int row = 0; row < rows; ++row) stores.push_back({s.Text(row, 0), s.Text(row, 1), s.Text(row, 2)});
    return stores;
}

std::optional<StoreRecord> PostgresEconomyStore::FindStore(std::string_view catalogVersion, std::string_view storeId) {
    PostgresStatement s(connection,
                        "SELECT catalog_version, store_id, marketing_data FROM economy_stores "
                        "WHERE catalog_version = $1 AND store_id = $2");
    s.Bind(catalogVersion).Bind(storeId);
    // A store without a row is reported as nullopt even if economy_store_items holds entries under
    // its id, because that table is not consulted here.
    if (s.Run() == 0) return std::nullopt;
    return StoreRecord{s.Text(0, 0), s.Text(0, 1), s.Text(0, 2)};
}

// The key columns cannot differ on a conflict, so marketing_data is all there is to update. The
// store's items live in their own table and are not touched.
void PostgresEconomyStore::PutStore(const StoreRecord& store) {
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "INSERT INTO economy_stores (catalog_version, store_id, marketing_data) VALUES ($1, $2, $3) "
                        "ON CONFLICT (catalog_version, store_id) DO UPDATE SET marketing_data = excluded.marketing_data");
    s.Bind(store.CatalogVersion).Bind(store.StoreId).Bind(store.MarketingData);
    s.Queue();
}

// Returns the entries of one store in one catalog version, with the item id breaking ties in
// position.
std::vector<ContentDocumentRecord> PostgresEconomyStore::ListStoreItems(std::string_view catalogVersion,
                                                                        std::string_view storeId) {
    PostgresStatement s(connection,
                        "SELECT item_id, position, document FROM economy_store_items "
                        "WHERE catalog_version = $1 AND store_id = $2 ORDER BY position, item_id COLLATE \"C\"");
    s.Bind(catalogVersion).Bind(storeId);
    return ReadDocuments(s);
}

// The key has three parts, so one item can carry a different position and document in different
// stores of the same catalog version.
void PostgresEconomyStore::PutStoreItem(std::string_view catalogVersion, std::string_view storeId,
                                        const ContentDocumentRecord& entry) {
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "INSERT INTO economy_store_items (catalog_version, store_id, item_id, position, document) "
                        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (catalog_version, store_id, item_id) DO UPDATE SET "
                        "position = excluded.position, document = excluded.document");
    s.Bind(catalogVersion).Bind(storeId).Bind(entry.Id).Bind(entry.Position).Bind(entry.Document);
    s.Queue();
}

// Empties the store without deleting its economy_stores row, so FindStore still finds it
// afterwards.
void PostgresEconomyStore::DeleteStoreItems(std::string_view catalogVersion, std::string_view storeId) {
    anchors.EconomyContent();
    PostgresStatement s(connection, "DELETE FROM economy_store_items WHERE catalog_version = $1 AND store_id = $2");
    s.Bind(catalogVersion).Bind(storeId);
    s.Queue();
}

// table_id stands where the item queries have item_id, which lets ReadDocuments return drop tables
// as the same record type with the table's id in Id.
std::vector<ContentDocumentRecord> PostgresEconomyStore::ListDropTables(std::string_view catalogVersion) {
    PostgresStatement s(connection,
                        "SELECT table_id, position, document FROM economy_drop_tables WHERE catalog_version = $1 "
                        "ORDER BY position, table_id COLLATE \"C\"");
    s.Bind(catalogVersion);
    return ReadDocuments(s);
}

std::optional<ContentDocumentRecord> PostgresEconomyStore::FindDropTable(std::string_view catalogVersion,
                                                                         std::string_view tableId) {
    PostgresStatement s(connection,
                        "SELECT table_id, position, document FROM economy_drop_tables "
                        "WHERE catalog_version = $1 AND table_id = $2");
    s.Bind(catalogVersion).Bind(tableId);
    // The id read back comes from the row and the select list must stay (id, position, document)
    // for FirstDocument.
    return FirstDocument(s);
}

// Like PutCatalogItem, this overwrites both position and document of an existing table with the
// same id.
void PostgresEconomyStore::PutDropTable(std::string_view catalogVersion, const ContentDocumentRecord& table) {
    anchors.EconomyContent();
    PostgresStatement s(connection,
                        "INSERT INTO economy_drop_tables (catalog_version, table_id, position, document) "
                        "VALUES ($1, $2, $3, $4) ON CONFLICT (catalog_version, table_id) DO UPDATE SET "
                        "position = excluded.position, document = excluded.document");
    s.Bind(catalogVersion).Bind(table.Id).Bind(table.Position).Bind(table.Document);
    s.Queue();
}

std::optional<DateTime> PostgresEconomyStore::FindWallet(std::string_view playFabId) {
    // Noted even when no wallet is found. A missing row gives two concurrent transactions nothing
    // to collide on, so without the anchor both could act on its absence; with it, just one of two
    // that write can commit.
    anchors.Player(playFabId);
    PostgresStatement s(connection, "SELECT created FROM economy_wallets WHERE playfab_id = $1");
    s.Bind(playFabId);
    if (s.Run() == 0) return std::nullopt;
    return DateTime(s.Int(0, 0));
}

// There is no ON CONFLICT clause, so a row the table refuses as a duplicate is an error instead of
// an overwrite. Being queued, that error appears at a later statement or at COMMIT, where RunOnce
// may rerun the work.
void PostgresEconomyStore::InsertWallet(std::string_view playFabId, DateTime created) {
    anchors.Player(playFabId);
    PostgresStatement s(connection, "INSERT INTO economy_wallets (playfab_id, created) VALUES ($1, $2)");
    s.Bind(playFabId).Bind(created.Ticks());
    s.Queue();
}

std::vector<BalanceRecord> PostgresEconomyStore::ListBalances(std::string_view playFabId) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT code, balance, recharge_anchor FROM economy_balances WHERE playfab_id = $1 "
                        "ORDER BY code COLLATE \"C\"");
    s.Bind(playFabId);
    std::vector<BalanceRecord> balances;
    int rows = s.Run();
    // The third column holds ticks and is turned back into a DateTime, the reverse of what
    // PutBalance binds.
    for (int row = 0; row < rows; ++row) balances.push_back({s.Text(row, 0), s.Int(row, 1), DateTime(s.Int(row, 2))});
    return balances;
}

std::optional<BalanceRecord> PostgresEconomyStore::FindBalance(std::string_view playFabId, std::string_view code) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT code, balance, recharge_anchor FROM economy_balances "
                        "WHERE playfab_id = $1 AND code = $2");
    s.Bind(playFabId).Bind(code);
    // No row is not the same as a balance of zero; the caller decides what a missing balance
    // means.
    if (s.Run() == 0) return std::nullopt;
    return BalanceRecord{s.Text(0, 0), s.Int(0, 1), DateTime(s.Int(0, 2))};
}

// Stores the resulting balance, not a difference, so the value must be computed from a balance
// read in the same transaction. If two transactions both read 100 and subtract 30 and 50, they
// would write 70 and 50; the conflict on the player lets one commit, and the other reruns from the
// new balance.
void PostgresEconomyStore::PutBalance(std::string_view playFabId, const BalanceRecord& balance) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "INSERT INTO economy_balances (playfab_id, code, balance, recharge_anchor) "
                        "VALUES ($1, $2, $3, $4) ON CONFLICT (playfab_id, code) DO UPDATE SET "
                        "balance = excluded.balance, recharge_anchor = excluded.recharge_anchor");
    s.Bind(playFabId).Bind(balance.Code).Bind(balance.Balance).Bind(balance.RechargeAnchor.Ticks());
    s.Queue();
}

// Oldest purchase first; grant_order separates items with the same purchase time, and the instance
// id settles what is still equal.
std::vector<ItemInstanceRecord> PostgresEconomyStore::ListItemInstances(std::string_view playFabId) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT " INSTANCE_COLUMNS " FROM economy_item_instances WHERE playfab_id = $1 "
                        "ORDER BY purchase_date, grant_order, instance_id COLLATE \"C\"");
    s.Bind(playFabId);
    std::vector<ItemInstanceRecord> instances;
    int rows = s.Run();
    instances.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) instances.push_back(ReadInstance(s, row));
    return instances;
}

// Lists its columns itself because playfab_id, absent from INSTANCE_COLUMNS, goes second here. A
// new instance column must be added to this text, the UPDATE, the macro, ReadInstance and
// BindInstance together.
void PostgresEconomyStore::InsertItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "INSERT INTO economy_item_instances (instance_id, playfab_id, item_id, catalog_version, "
                        "item_class, display_name, purchase_date, grant_order, expiration, remaining_uses, "
                        "unit_currency, unit_price, bundle_parent, bundle_contents, annotation, custom_data) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16)");
    BindInstance(s, playFabId, instance);
    s.Queue();
}

// Rewrites all columns except the two in the WHERE clause, so the caller passes the full record,
// normally one it has read before and changed.
void PostgresEconomyStore::UpdateItemInstance(std::string_view playFabId, const ItemInstanceRecord& instance) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "UPDATE economy_item_instances SET item_id = $3, catalog_version = $4, item_class = $5, "
                        "display_name = $6, purchase_date = $7, grant_order = $8, expiration = $9, "
                        "remaining_uses = $10, unit_currency = $11, unit_price = $12, bundle_parent = $13, "
                        "bundle_contents = $14, annotation = $15, custom_data = $16 "
                        "WHERE instance_id = $1 AND playfab_id = $2");
    BindInstance(s, playFabId, instance);
    // The count is needed, so this cannot be queued. Zero rows means that the id is unknown or
    // belongs to another player. The exception makes RunOnce roll back the whole transaction, and
    // as it comes from no failed SQL statement it does not by itself cause a rerun.
    if (s.Run() != 1)
        throw StorageError(StorageErrorKind::Internal, "UpdateItemInstance: no instance " + instance.InstanceId);
}

// Matching on the player as well means that another player's instance is left alone and reported
// as false, just like an id that does not exist.
bool PostgresEconomyStore::DeleteItemInstance(std::string_view playFabId, std::string_view instanceId) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "DELETE FROM economy_item_instances WHERE instance_id = $1 AND playfab_id = $2");
    s.Bind(instanceId).Bind(playFabId);
    return s.Run() > 0;
}

// Looks a receipt up by provider and order id together, since two providers may use the same order
// id.
std::optional<ReceiptRecord> PostgresEconomyStore::FindReceipt(std::string_view provider, std::string_view orderId) {
    PostgresStatement s(connection,
                        "SELECT provider, order_id, playfab_id, item_id, redeemed FROM economy_receipts "
                        "WHERE provider = $1 AND order_id = $2");
    s.Bind(provider).Bind(orderId);
    if (s.Run() == 0) return std::nullopt;
    ReceiptRecord receipt{s.Text(0, 0), s.Text(0, 1), s.Text(0, 2), s.Text(0, 3), DateTime(s.Int(0, 4))};
    // The player is known only once the row has been read, so the anchor is noted after the query,
    // unlike in the other player methods. When no receipt exists there is no player to note.
    anchors.Player(receipt.PlayFabId);
    return receipt;
}

// A plain INSERT: if the table already holds the order and refuses a second row, the transaction
// fails and the recorded redemption stays as it was. The failure shows at a later statement or at
// COMMIT, not here.
void PostgresEconomyStore::InsertReceipt(const ReceiptRecord& r) {
    anchors.Player(r.PlayFabId);
    PostgresStatement s(connection,
                        "INSERT INTO economy_receipts (provider, order_id, playfab_id, item_id, redeemed) "
                        "VALUES ($1, $2, $3, $4, $5)");
    s.Bind(r.Provider).Bind(r.OrderId).Bind(r.PlayFabId).Bind(r.ItemId).Bind(r.Redeemed.Ticks());
    s.Queue();
}

// Gate ids come back in ascending numeric order; a player without claims gets an empty vector.
std::vector<int64_t> PostgresEconomyStore::ListClaimedGates(std::string_view playFabId) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT gate_id FROM economy_gate_reward_claims WHERE playfab_id = $1 ORDER BY gate_id");
    s.Bind(playFabId);
    int rows = s.Run();
    std::vector<int64_t> gates;
    gates.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) gates.push_back(s.Int(row, 0));
    return gates;
}

// Has no ON CONFLICT clause either, so a claim the table refuses as a duplicate fails the
// transaction, and whatever else it wrote is undone with it.
void PostgresEconomyStore::InsertGateRewardClaim(const GateRewardClaimRecord& c) {
    anchors.Player(c.PlayFabId);
    PostgresStatement s(connection,
                        "INSERT INTO economy_gate_reward_claims (playfab_id, gate_id, item_id, claimed) "
                        "VALUES ($1, $2, $3, $4)");
    s.Bind(c.PlayFabId).Bind(c.GateId).Bind(c.ItemId).Bind(c.Claimed.Ticks());
    s.Queue();
}

// Adds up the amounts from `since` on, that instant included: with 10 before it, 30 exactly at it
// and 20 after, the result is 50. SUM over no rows is NULL, which COALESCE turns into 0.
// PostgreSQL sums BIGINT values as NUMERIC, so the cast brings the result back to an integer that
// Int can read.
int64_t PostgresEconomyStore::SumClientAdditions(std::string_view playFabId, std::string_view code, DateTime since) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT COALESCE(SUM(amount), 0)::BIGINT FROM economy_client_additions "
                        "WHERE playfab_id = $1 AND code = $2 AND added >= $3");
    s.Bind(playFabId).Bind(code).Bind(since.Ticks());
    // An aggregate without GROUP BY yields one row even when nothing matches, so the 0 here is
    // just a fallback.
    return s.Run() > 0 ? s.Int(0, 0) : 0;
}

// Adds one row per addition and merges nothing, because SumClientAdditions needs the time of each
// amount to apply its window.
void PostgresEconomyStore::InsertClientAddition(std::string_view playFabId, std::string_view code, DateTime at,
                                                int64_t amount) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "INSERT INTO economy_client_additions (playfab_id, code, added, amount) VALUES ($1, $2, $3, $4)");
    s.Bind(playFabId).Bind(code).Bind(at.Ticks()).Bind(amount);
    s.Queue();
}

// The strict comparison complements the >= in SumClientAdditions: given the same instant, a row
// exactly at it is kept and still counted. There is no filter on code, so `before` must not be
// later than the start of a window still to be summed for any of the player's currencies.
void PostgresEconomyStore::DeleteClientAdditionsBefore(std::string_view playFabId, DateTime before) {
    anchors.Player(playFabId);
    PostgresStatement s(connection, "DELETE FROM economy_client_additions WHERE playfab_id = $1 AND added < $2");
    s.Bind(playFabId).Bind(before.Ticks());
    s.Queue();
}

}  // namespace Backend::Storage
