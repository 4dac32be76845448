/*
 * Turns uploaded currency, item, store and drop table structs into stored records and back again.
 * Items, store entries and tables are kept as JSON text with an id and a position; they are
 * written with ToJson and read with the ...FromDocument functions, whose errors end the call. An
 * upload finishes its checks before its first write, so a refused one has put or deleted nothing.
 * Stores and drop tables need a catalog version that already exists, so PutCatalogItemsIn has to
 * run before PutStoreIn and PutDropTablesIn when a title is filled for the first time.
 */
#include "backend/core/economy/CatalogService.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "backend/core/Clock.h"
#include "backend/core/InTransaction.h"
#include "backend/core/economy/DocumentReader.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/storage/Database.h"
#include "backend/storage/EconomyStore.h"
#include "backend/storage/Transaction.h"

namespace Backend::Economy {

namespace {

using Storage::TransactionMode;
using Graph = std::map<std::string, std::vector<std::string>>;

CoreError Invalid(const std::string& field, const std::string& message) { return CoreError::InvalidField(field, message); }

// The first node found on a cycle of `graph`, if any.
std::optional<std::string> FindCycle(const Graph& graph) {
    // Depth-first search with three states: no mark means not visited, Open means on the path
    // being walked, Done means finished without meeting a cycle. Meeting an Open node closes a
    // cycle: with A → B → C → B the walk opens A, B and C, then finds B Open and reports B, not A.
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::optional<std::string> found;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        auto mark = marks.find(node);
        if (mark != marks.end()) {
            if (mark->second == Mark::Open) found = node;
            // A Done node returns false at once, so two bundles sharing an item are not taken for
            // a cycle and the shared part is walked only once.
            return mark->second == Mark::Open;
        }
        marks[node] = Mark::Open;
        // A node without an entry in the graph, such as a plain item inside a bundle, has nothing
        // to follow and goes straight to Done.
        if (auto edges = graph.find(node); edges != graph.end())
            for (const std::string& next : edges->second)
                if (visit(next)) return true;
        marks[node] = Mark::Done;
        return false;
    };
    // Every node with edges is tried as a start, because the graph may fall into unconnected
    // parts. Marks carry over between starts.
    for (const auto& [node, edges] : graph)
        if (visit(node)) return found;
    return std::nullopt;
}

// Returns the id of the first element whose id came up before, so a, b, a gives a. The second
// member of insert's result tells whether the id was new, which makes lookup and insertion one
// step.
template <typename T, typename Id>
std::optional<std::string> FirstDuplicate(const std::vector<T>& list, Id&& id) {
    std::set<std::string> seen;
    for (const T& element : list)
        if (!seen.insert(id(element)).second) return id(element);
    return std::nullopt;
}

// One document that cannot be read fails the whole load with its error, so callers do not get a
// partial list.
Result<std::vector<CatalogItemData>> LoadItems(Storage::Transaction& tx, const std::string& version) {
    std::vector<CatalogItemData> items;
    for (const Storage::ContentDocumentRecord& record : tx.Economy().ListCatalogItems(version)) {
        Result<CatalogItemData> item = CatalogItemFromDocument(record.Document);
        if (!item) return item.Error();
        items.push_back(std::move(item).Value());
    }
    return items;
}

// Works as LoadItems does. The records' positions are dropped here, which is why PutDropTablesIn
// lists the records a second time.
Result<std::vector<DropTableData>> LoadTables(Storage::Transaction& tx, const std::string& version) {
    std::vector<DropTableData> tables;
    for (const Storage::ContentDocumentRecord& record : tx.Economy().ListDropTables(version)) {
        Result<DropTableData> table = DropTableFromDocument(record.Document);
        if (!table) return table.Error();
        tables.push_back(std::move(table).Value());
    }
    return tables;
}

// Checks the catalog as it would be after the upload.
Status CheckCatalog(const std::map<std::string, CatalogItemData>& catalog) {
    // An edge runs from a bundle to each item in it. Container contents must exist in the catalog
    // but add no edges, so the cycle check does not follow containers.
    Graph bundles;
    for (const auto& [id, item] : catalog) {
        std::vector<std::string> references;
        if (item.Bundle) {
            references = item.Bundle->BundledItems;
            if (item.Bundle->BundledVirtualCurrencies.contains(RealMoneyCode))
                return Invalid("Catalog", "Bundle of " + id + " grants RM, which is real money");
            bundles[id] = item.Bundle->BundledItems;
        }
        if (item.Container) {
            // An item can be both bundle and container, so the contents of both are gathered
            // before the lookup below.
            references.insert(references.end(), item.Container->ItemContents.begin(), item.Container->ItemContents.end());
            if (item.Container->VirtualCurrencyContents.contains(RealMoneyCode))
                return Invalid("Catalog", "Container of " + id + " grants RM, which is real money");
        }
        for (const std::string& reference : references)
            if (!catalog.contains(reference))
                return Invalid("Catalog", "Item " + id + " contains " + reference + ", which is not in the catalog");
    }
    // Has to wait until the loop is done, since a cycle can run through bundles that come later in
    // the map.
    if (std::optional<std::string> cycle = FindCycle(bundles))
        return Invalid("Catalog", "Bundle " + *cycle + " contains itself");
    return Status::Success();
}

}  // namespace

CatalogService::CatalogService(Storage::Database& database, const Clock& clock) : database(database), clock(clock) {}

// An empty request without a default and an unknown version name both give CatalogNotConfigured;
// only the message tells them apart. A stored default is returned as it is, without a lookup in
// the version list.
Result<std::string> CatalogService::ResolveCatalogVersion(Storage::Transaction& tx, std::string_view requested) {
    if (requested.empty()) {
        std::optional<std::string> version = tx.Economy().DefaultCatalogVersion();
        if (!version) return CoreError(ErrorKind::CatalogNotConfigured, "The title has no catalog");
        return *version;
    }
    std::vector<std::string> versions = tx.Economy().ListCatalogVersions();
    if (std::find(versions.begin(), versions.end(), requested) == versions.end())
        return CoreError(ErrorKind::CatalogNotConfigured, "Catalog version " + std::string(requested) + " does not exist");
    return std::string(requested);
}

// PutCurrency is given a complete record, so the Created time of a known currency is looked up
// first and passed back in; only a new code gets the current time. A repeated code is refused up
// front, as the later entry would otherwise be written over the earlier one.
Status CatalogService::AddCurrenciesIn(Storage::Transaction& tx, const std::vector<VirtualCurrencyData>& currencies) const {
    if (currencies.empty()) return Invalid("VirtualCurrencies", "at least one currency is required");
    if (auto duplicate = FirstDuplicate(currencies, [](const VirtualCurrencyData& c) { return c.CurrencyCode; }))
        return Invalid("VirtualCurrencies", "currency " + *duplicate + " is listed twice");
    // Read once, so all currencies that are new in this upload share one Created time.
    Utility::DateTime now = clock.Now();
    for (const VirtualCurrencyData& c : currencies) {
        std::optional<Storage::CurrencyRecord> existing = tx.Economy().FindCurrency(c.CurrencyCode);
        tx.Economy().PutCurrency(Storage::CurrencyRecord{c.CurrencyCode, c.DisplayName, c.InitialDeposit,
                                                         c.RechargeRate, c.RechargeMax,
                                                         existing ? existing->Created : now});
    }
    return Status::Success();
}

Status CatalogService::AddCurrencies(const std::vector<VirtualCurrencyData>& currencies) const {
    return InTransaction<void>(database, TransactionMode::ReadWrite,
                               [&](Storage::Transaction& tx) -> Status { return AddCurrenciesIn(tx, currencies); });
}

Result<std::vector<VirtualCurrencyData>> CatalogService::ListCurrencies() const {
    return InTransaction<std::vector<VirtualCurrencyData>>(
        database, TransactionMode::ReadOnly, [&](Storage::Transaction& tx) -> Result<std::vector<VirtualCurrencyData>> {
            std::vector<VirtualCurrencyData> list;
            // The casts are spelled out because brace initialisation rejects an implicit
            // narrowing. Values written by AddCurrenciesIn came from these same fields.
            for (const Storage::CurrencyRecord& c : tx.Economy().ListCurrencies())
                list.push_back(VirtualCurrencyData{c.Code, c.DisplayName, static_cast<int32_t>(c.InitialDeposit),
                                                   static_cast<int32_t>(c.RechargeRate),
                                                   static_cast<int32_t>(c.RechargeMax)});
            return list;
        });
}

Status CatalogService::RemoveCurrencies(const std::vector<std::string>& codes) const {
    return InTransaction<void>(database, TransactionMode::ReadWrite, [&](Storage::Transaction& tx) -> Status {
        for (const std::string& code : codes) tx.Economy().DeleteCurrency(code);
        return Status::Success();
    });
}

// Builds in memory the catalog as it will stand after the upload, checks that, then writes only
// the uploaded items. In a merge the stored items take part in the check, so a new bundle may name
// an item stored earlier. In a replace they are left out, and a bundle must find its contents in
// the upload itself.
Status CatalogService::PutCatalogItemsIn(Storage::Transaction& tx, std::string_view catalogVersion,
                                         const std::vector<CatalogItemData>& items, std::optional<bool> setAsDefault,
                                         bool replace) const {
    // Empty is let through because it stands for the default. A given name must be a valid id,
    // since this call may create the version.
    if (!catalogVersion.empty() && !IsValidContentId(catalogVersion))
        return Invalid("CatalogVersion", "must be 1…128 characters without control characters");
    if (auto duplicate = FirstDuplicate(items, [](const CatalogItemData& i) { return i.ItemId; }))
        return Invalid("Catalog", "item " + *duplicate + " is listed twice");
    // Read before any write, because the last step needs to know whether the title had a default
    // before this upload.
    std::optional<std::string> defaultVersion = tx.Economy().DefaultCatalogVersion();
    std::string version(catalogVersion);
    if (version.empty()) version = defaultVersion.value_or(FirstCatalogVersion);

    std::map<std::string, CatalogItemData> catalog;
    std::map<std::string, int64_t> positions;
    int64_t nextPosition = 0;
    if (!replace) {
        for (const Storage::ContentDocumentRecord& record : tx.Economy().ListCatalogItems(version)) {
            Result<CatalogItemData> item = CatalogItemFromDocument(record.Document);
            if (!item) return item.Error();
            positions[record.Id] = record.Position;
            // One past the highest position, not the number of items, so gaps cannot cause a
            // clash: positions 0 and 4 give 5, where counting would give 2.
            nextPosition = std::max(nextPosition, record.Position + 1);
            catalog[record.Id] = std::move(item).Value();
        }
    }
    for (const CatalogItemData& item : items) {
        catalog[item.ItemId] = item;
        // An overwritten item keeps its position and new ones are appended in upload order. With A
        // at 0 and B at 1 stored, merging B and C leaves B at 1 and puts C at 2. In a replace the
        // map starts empty, so the upload is numbered from 0.
        if (!positions.contains(item.ItemId)) positions[item.ItemId] = nextPosition++;
    }
    if (Status checked = CheckCatalog(catalog); !checked) return checked;

    tx.Economy().PutCatalogVersion(version);
    // Must come before the loop below, or it would delete the items just written, and after
    // CheckCatalog, so that a refused replace leaves the old items in place.
    if (replace) tx.Economy().DeleteCatalogItems(version);
    for (const CatalogItemData& item : items)
        tx.Economy().PutCatalogItem(version, Storage::ContentDocumentRecord{item.ItemId, positions[item.ItemId],
                                                                             ToJson(item).dump()});
    // An explicit false is overruled when the title had no default, as requests with an empty
    // version would otherwise still have nothing to resolve to.
    if (setAsDefault.value_or(true) || !defaultVersion) tx.Economy().SetDefaultCatalogVersion(version);
    return Status::Success();
}

Status CatalogService::PutCatalogItems(std::string_view catalogVersion, const std::vector<CatalogItemData>& items,
                                       std::optional<bool> setAsDefault, bool replace) const {
    return InTransaction<void>(database, TransactionMode::ReadWrite,
                               [&](Storage::Transaction& tx) -> Status { return PutCatalogItemsIn(tx, catalogVersion, items, setAsDefault, replace); });
}

// The view carries the resolved version, so a caller who passed an empty one learns which catalog
// it got.
Result<CatalogView> CatalogService::GetCatalog(std::string_view catalogVersion) const {
    return InTransaction<CatalogView>(database, TransactionMode::ReadOnly,
                                      [&](Storage::Transaction& tx) -> Result<CatalogView> {
                                          Result<std::string> version = ResolveCatalogVersion(tx, catalogVersion);
                                          if (!version) return version.Error();
                                          Result<std::vector<CatalogItemData>> items = LoadItems(tx, version.Value());
                                          if (!items) return items.Error();
                                          return CatalogView{version.Value(), std::move(items).Value()};
                                      });
}

// Unlike PutCatalogItemsIn, this does not create a catalog version; an unknown one is an error.
// Entries are looked up in the stored catalog, so their items must have been written before, at
// the latest earlier in the same transaction.
Status CatalogService::PutStoreIn(Storage::Transaction& tx, const StoreData& store, bool replace) const {
    if (!IsValidContentId(store.StoreId)) return Invalid("StoreId", "must be 1…128 characters without control characters");
    if (auto duplicate = FirstDuplicate(store.Items, [](const StoreItemData& i) { return i.ItemId; }))
        return Invalid("Store", "item " + *duplicate + " is listed twice");
    Result<std::string> version = ResolveCatalogVersion(tx, store.CatalogVersion);
    if (!version) return version.Error();
    for (const StoreItemData& entry : store.Items)
        if (!tx.Economy().FindCatalogItem(version.Value(), entry.ItemId))
            return Invalid("Store", "item " + entry.ItemId + " is not in catalog " + version.Value());

    std::optional<Storage::StoreRecord> existing = tx.Economy().FindStore(version.Value(), store.StoreId);
    std::map<std::string, int64_t> positions;
    int64_t nextPosition = 0;
    // Only a merge needs the old positions. In a replace the numbering restarts at 0 in upload
    // order.
    if (existing && !replace) {
        for (const Storage::ContentDocumentRecord& record : tx.Economy().ListStoreItems(version.Value(), store.StoreId)) {
            positions[record.Id] = record.Position;
            nextPosition = std::max(nextPosition, record.Position + 1);
        }
    }
    Storage::StoreRecord record{version.Value(), store.StoreId, existing ? existing->MarketingData : std::string()};
    // Three cases: given data is stored in either mode; null in a replace clears the old data to
    // an empty string; null in a merge skips this line, so the value copied from the existing
    // record stays.
    if (replace || !store.MarketingData.is_null())
        record.MarketingData = store.MarketingData.is_null() ? std::string() : store.MarketingData.dump();
    tx.Economy().PutStore(record);
    if (replace) tx.Economy().DeleteStoreItems(version.Value(), store.StoreId);
    for (const StoreItemData& entry : store.Items) {
        // With X at 0 and Y at 3 stored, merging Y and Z keeps Y at 3 and gives Z position 4. X is
        // not touched.
        if (!positions.contains(entry.ItemId)) positions[entry.ItemId] = nextPosition++;
        tx.Economy().PutStoreItem(version.Value(), store.StoreId,
                                  Storage::ContentDocumentRecord{entry.ItemId, positions[entry.ItemId],
                                                                 ToJson(entry).dump()});
    }
    return Status::Success();
}

Status CatalogService::PutStore(const StoreData& store, bool replace) const {
    return InTransaction<void>(database, TransactionMode::ReadWrite,
                               [&](Storage::Transaction& tx) -> Status { return PutStoreIn(tx, store, replace); });
}

// The version is resolved first, so StoreNotFound means that the catalog version was accepted but
// has no such store.
Result<StoreData> CatalogService::GetStore(std::string_view catalogVersion, std::string_view storeId) const {
    return InTransaction<StoreData>(
        database, TransactionMode::ReadOnly, [&](Storage::Transaction& tx) -> Result<StoreData> {
            Result<std::string> version = ResolveCatalogVersion(tx, catalogVersion);
            if (!version) return version.Error();
            std::optional<Storage::StoreRecord> record = tx.Economy().FindStore(version.Value(), storeId);
            if (!record) return CoreError(ErrorKind::StoreNotFound, "Store " + std::string(storeId) + " not found");
            StoreData store{record->StoreId, record->CatalogVersion, nlohmann::json(), {}};
            // PutStoreIn writes missing marketing data as an empty string, which is not valid
            // JSON. Parsing is skipped for it and the field stays null.
            if (!record->MarketingData.empty()) {
                // The last argument turns exceptions off: a parse failure comes back as a
                // discarded value and leaves the transaction as an error result instead of a
                // throw.
                store.MarketingData = nlohmann::json::parse(record->MarketingData, nullptr, false);
                if (store.MarketingData.is_discarded())
                    return CoreError(ErrorKind::InternalServerError, "A stored economy document is damaged");
            }
            for (const Storage::ContentDocumentRecord& entry : tx.Economy().ListStoreItems(version.Value(), storeId)) {
                Result<StoreItemData> item = StoreItemFromDocument(entry.Document);
                if (!item) return item.Error();
                store.Items.push_back(std::move(item).Value());
            }
            return store;
        });
}

// Checks stored and uploaded tables as one set. Tables of one upload may therefore name each other
// in any order, and a stored table that draws an item no longer in the catalog makes the upload
// fail too, unless the upload replaces that table.
Status CatalogService::PutDropTablesIn(Storage::Transaction& tx, std::string_view catalogVersion,
                                       const std::vector<DropTableData>& tables) const {
    if (auto duplicate = FirstDuplicate(tables, [](const DropTableData& t) { return t.TableId; }))
        return Invalid("Tables", "table " + *duplicate + " is listed twice");
    Result<std::string> version = ResolveCatalogVersion(tx, catalogVersion);
    if (!version) return version.Error();
    Result<std::vector<DropTableData>> existing = LoadTables(tx, version.Value());
    if (!existing) return existing.Error();

    // Holds pointers into existing and tables instead of copies, so neither may change while this
    // map is in use.
    std::map<std::string, const DropTableData*> all;
    std::map<std::string, int64_t> positions;
    int64_t nextPosition = 0;
    for (const Storage::ContentDocumentRecord& record : tx.Economy().ListDropTables(version.Value())) {
        positions[record.Id] = record.Position;
        nextPosition = std::max(nextPosition, record.Position + 1);
    }
    for (const DropTableData& table : existing.Value()) all[table.TableId] = &table;
    // Must follow the stored tables, so that an uploaded table takes the place of the stored one
    // with the same id.
    for (const DropTableData& table : tables) all[table.TableId] = &table;

    Graph nesting;
    for (const auto& [id, table] : all)
        for (const DropTableNodeData& node : table->Nodes) {
            // A node that names a table adds an edge for the cycle check; any other node is looked
            // up as a catalog item.
            if (node.ResultItemType == DropNodeType::TableId) {
                if (!all.contains(node.ResultItem))
                    return Invalid("Tables", "table " + id + " draws from table " + node.ResultItem +
                                                 ", which does not exist");
                nesting[id].push_back(node.ResultItem);
            } else if (!tx.Economy().FindCatalogItem(version.Value(), node.ResultItem)) {
                return Invalid("Tables", "table " + id + " draws item " + node.ResultItem + ", which is not in catalog " +
                                             version.Value());
            }
        }
    // A table that names itself is the shortest cycle: visit opens it, follows its edge and finds
    // it Open.
    if (std::optional<std::string> cycle = FindCycle(nesting))
        return Invalid("Tables", "table " + *cycle + " draws from itself");

    for (const DropTableData& table : tables) {
        // Only uploaded tables are written. A known table keeps its position and a new one goes to
        // the end.
        if (!positions.contains(table.TableId)) positions[table.TableId] = nextPosition++;
        tx.Economy().PutDropTable(version.Value(), Storage::ContentDocumentRecord{table.TableId, positions[table.TableId],
                                                                                   ToJson(table).dump()});
    }
    return Status::Success();
}

Status CatalogService::PutDropTables(std::string_view catalogVersion, const std::vector<DropTableData>& tables) const {
    return InTransaction<void>(database, TransactionMode::ReadWrite,
                               [&](Storage::Transaction& tx) -> Status { return PutDropTablesIn(tx, catalogVersion, tables); });
}

// Loads the whole version and filters afterwards. The result follows the stored order, not that of
// tableIds, and an id asked for twice yields its table once. A list that is present but empty
// returns no tables. An unreadable table fails the call even when it was not asked for.
Result<DropTablesView> CatalogService::GetDropTables(std::string_view catalogVersion,
                                                     const std::optional<std::vector<std::string>>& tableIds) const {
    return InTransaction<DropTablesView>(
        database, TransactionMode::ReadOnly, [&](Storage::Transaction& tx) -> Result<DropTablesView> {
            Result<std::string> version = ResolveCatalogVersion(tx, catalogVersion);
            if (!version) return version.Error();
            Result<std::vector<DropTableData>> tables = LoadTables(tx, version.Value());
            if (!tables) return tables.Error();
            DropTablesView view{version.Value(), {}};
            for (DropTableData& table : tables.Value())
                if (!tableIds || std::find(tableIds->begin(), tableIds->end(), table.TableId) != tableIds->end())
                    view.Tables.push_back(std::move(table));
            return view;
        });
}

}  // namespace Backend::Economy
