// CatalogService: the title's economy content — currencies, catalog versions, stores and random
// result tables — as the Admin API and content import write it and every player reads it.
//
// Each call is one transaction (the …In forms run in the caller's). Uploads are checked as a whole before anything is written: ids
// unique within the upload, store entries and bundle and table contents naming items of the
// catalog, no bundle or table containing itself, no real money ("RM") granted by a bundle.
// An empty catalog version means the default catalog (for uploads: the default, or "main" when
// the title has none yet). Thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/CatalogItemData.h"
#include "backend/core/economy/DropTableData.h"
#include "backend/core/economy/StoreData.h"
#include "backend/core/economy/VirtualCurrencyData.h"

namespace Backend {
class Clock;
namespace Storage {
class Database;
class Transaction;
}  // namespace Storage
}  // namespace Backend

namespace Backend::Economy {

struct CatalogView {
    std::string CatalogVersion;
    std::vector<CatalogItemData> Items;
};

struct DropTablesView {
    std::string CatalogVersion;
    std::vector<DropTableData> Tables;
};

class CatalogService {
public:
    static constexpr const char* FirstCatalogVersion = "main";

    CatalogService(Storage::Database& database, const Clock& clock);

    // Adds the currencies or updates those already defined (keeping when they were first added,
    // which decides who gets the initial deposit), so content can be imported again.
    Status AddCurrencies(const std::vector<VirtualCurrencyData>& currencies) const;
    Result<std::vector<VirtualCurrencyData>> ListCurrencies() const;
    // Codes that are not defined are ignored.
    Status RemoveCurrencies(const std::vector<std::string>& codes) const;

    // `replace`: the version holds exactly `items` afterwards (SetCatalogItems); otherwise the
    // items are added or overwritten and the rest kept (UpdateCatalogItems). `setAsDefault`
    // absent means true; the first catalog always becomes the default.
    Status PutCatalogItems(std::string_view catalogVersion, const std::vector<CatalogItemData>& items,
                           std::optional<bool> setAsDefault, bool replace) const;
    // CatalogNotConfigured when the version (or any default) does not exist.
    Result<CatalogView> GetCatalog(std::string_view catalogVersion) const;

    // `replace`: SetStoreItems; otherwise UpdateStoreItems (entries merged, marketing data kept
    // unless given).
    Status PutStore(const StoreData& store, bool replace) const;
    // StoreNotFound for an unknown store.
    Result<StoreData> GetStore(std::string_view catalogVersion, std::string_view storeId) const;

    // Adds or replaces the tables (UpdateRandomResultTables).
    Status PutDropTables(std::string_view catalogVersion, const std::vector<DropTableData>& tables) const;
    // `tableIds` absent: every table; unknown ids are left out.
    Result<DropTablesView> GetDropTables(std::string_view catalogVersion,
                                         const std::optional<std::vector<std::string>>& tableIds) const;

    // The uploads above within a caller's transaction (content import writes everything in
    // one), with the same checks.
    Status AddCurrenciesIn(Storage::Transaction& tx, const std::vector<VirtualCurrencyData>& currencies) const;
    Status PutCatalogItemsIn(Storage::Transaction& tx, std::string_view catalogVersion,
                             const std::vector<CatalogItemData>& items, std::optional<bool> setAsDefault,
                             bool replace) const;
    Status PutStoreIn(Storage::Transaction& tx, const StoreData& store, bool replace) const;
    Status PutDropTablesIn(Storage::Transaction& tx, std::string_view catalogVersion,
                           const std::vector<DropTableData>& tables) const;

    // Within a caller's transaction: `requested`, or the default version when empty;
    // CatalogNotConfigured when there is none.
    static Result<std::string> ResolveCatalogVersion(Storage::Transaction& tx, std::string_view requested);

private:
    Storage::Database& database;
    const Clock& clock;
};

}  // namespace Backend::Economy
