/*
 * Reads the economy content folder, checks each document as it is read, and stages the database
 * writes to run later. The import step and the title check share one EconomyRead: the step fills
 * it with catalog items, sold item ids and currency codes, and the check compares the first two
 * with the title's gates. Within the step, order matters: currencies come before the catalog and
 * the stores, because their amounts are checked against the codes read so far. The first error
 * ends the step.
 */
#include "backend/core/economy/EconomyImport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "backend/core/ContentImporter.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/core/economy/EconomyServices.h"
#include "backend/core/economy/GateRewardClaims.h"

namespace Backend::Economy {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// What the economy step read, for the check against the title.
struct EconomyRead {
    // By item id; when the file lists an id twice, the later entry replaces the earlier one here.
    // Stays empty without a catalog.json, which turns the gate check off.
    std::map<std::string, CatalogItemData> Catalog;
    std::set<std::string> Sold;  // item ids of every store entry
    // The codes of currencies.json; none read: the currencies are the database's business.
    std::optional<std::set<std::string>> Currencies;
};

// Prices and contents in a currency the content does not define would be paid in nothing.
Status CheckCurrencies(const EconomyRead& read, const fs::path& file, const std::string& path,
                       const CurrencyAmounts& amounts) {
    // Without currencies.json there is no list to compare with, so every code passes here. A file
    // with an empty list is a different case: it refuses every code except the real-money one.
    if (!read.Currencies) return Status::Success();
    for (const auto& [code, amount] : amounts)
        if (code != RealMoneyCode && !read.Currencies->contains(code))
            return CoreError(ErrorKind::InvalidParams, file.string() + ": " + path + ": " + code +
                                                           " is not a currency of economy/currencies.json");
    return Status::Success();
}

// The file's name in front of every message, so the operator knows where to look.
Status InFile(const fs::path& file, Status status) {
    // Success passes through unchanged, so a call's result can be wrapped directly, as the staged
    // writes do.
    if (status) return status;
    CoreError error = status.Error();
    error.Message = file.string() + ": " + error.Message;
    return error;
}

// A missing member and one that is not a string both give "". The callers take that as "not
// given": ImportStore falls back to the file name for an empty StoreId.
std::string Text(const Json& document, const char* field) {
    auto it = document.find(field);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The result points into `document`, or to one shared null when the member is missing, so it must
// not be used after `document` is gone. A missing member thus reaches the parsers as JSON null.
const Json& Member(const Json& document, const char* field) {
    static const Json null;
    auto it = document.find(field);
    return it != document.end() ? *it : null;
}

// A content file: an object of exactly these members (a misspelt one would be dropped silently),
// whose schedule dates are dates.
Result<Json> ReadObject(ImportContext& context, const fs::path& file, std::initializer_list<std::string_view> members) {
    Result<Json> document = context.ReadJsonFile(file);
    if (!document) return document;
    // Must come before the member loop: items() also walks arrays, with the indexes as keys, so
    // [1] would be reported as having an unknown field "0" and an empty array would pass.
    if (!document.Value().is_object())
        return CoreError(ErrorKind::InvalidParams, file.string() + ": not a JSON object");
    // Covers the top level only; names further down are left to the parsers, which are called with
    // UnknownFields::Refuse.
    for (const auto& [key, value] : document.Value().items())
        if (std::find(members.begin(), members.end(), key) == members.end())
            return CoreError(ErrorKind::InvalidParams, file.string() + ": " + key + ": is not a known field");
    if (auto bad = context.BadScheduleDate(document.Value()))
        return CoreError(ErrorKind::InvalidParams, file.string() + ": " + *bad);
    return document;
}

// Stages the currency list and records its codes, which ImportCatalog and ImportStore then check
// their amounts against.
Status ImportCurrencies(ImportContext& context, EconomyServices& economy, EconomyRead& read, const fs::path& file) {
    Result<Json> document = ReadObject(context, file, {"VirtualCurrencies"});
    if (!document) return document.Error();
    auto currencies = ParseVirtualCurrencies(Member(document.Value(), "VirtualCurrencies"), "VirtualCurrencies",
                                             UnknownFields::Refuse);
    if (!currencies) return InFile(file, currencies.Error());
    // Set even when the list turns out empty, because having a value is what tells CheckCurrencies
    // that a currencies.json was read.
    read.Currencies.emplace();
    for (const VirtualCurrencyData& currency : currencies.Value()) read.Currencies->insert(currency.CurrencyCode);
    // The log line first: the arguments' order of evaluation is unspecified, and the write takes the list.
    std::string done = "economy: " + std::to_string(currencies.Value().size()) + " currencies";
    // The write runs after this function has returned, so it owns its list and path. The services
    // are only referenced; the shared pointer captured by the registered step keeps them alive.
    context.Stage(std::move(done), [&economy, file, list = std::move(currencies).Value()](Storage::Transaction& tx) {
        return InFile(file, economy.Catalog.AddCurrenciesIn(tx, list));
    });
    return Status::Success();
}

// Checks all currency amounts of every item before anything is staged, and keeps a copy of the
// items for CheckGateRewards.
Status ImportCatalog(ImportContext& context, EconomyServices& economy, EconomyRead& read, const fs::path& file) {
    Result<Json> document = ReadObject(context, file, {"CatalogVersion", "Catalog"});
    if (!document) return document.Error();
    auto items = ParseCatalogItems(Member(document.Value(), "Catalog"), "Catalog", UnknownFields::Refuse);
    if (!items) return InFile(file, items.Error());
    std::string version = Text(document.Value(), "CatalogVersion");
    for (size_t i = 0; i < items.Value().size(); ++i) {
        const CatalogItemData& item = items.Value()[i];
        const std::string at = "Catalog[" + std::to_string(i) + "]";
        static const CurrencyAmounts none;
        // An item without a bundle or container points at the empty `none`, so one loop can treat
        // the three lists alike. The member name completes the error's path: a bad code in the
        // third item's bundle is reported at Catalog[2].Bundle.BundledVirtualCurrencies.
        const std::pair<const char*, const CurrencyAmounts*> amounts[] = {
            {".VirtualCurrencyPrices", &item.VirtualCurrencyPrices},
            {".Bundle.BundledVirtualCurrencies", item.Bundle ? &item.Bundle->BundledVirtualCurrencies : &none},
            {".Container.VirtualCurrencyContents", item.Container ? &item.Container->VirtualCurrencyContents : &none}};
        for (const auto& [member, list] : amounts)
            if (Status s = CheckCurrencies(read, file, at + member, *list); !s) return s;
        // A copy, since the list itself is moved into the staged write below.
        read.Catalog[item.ItemId] = item;
    }
    // "(default)" is for the log only; the write gets the version as it stands, empty included.
    std::string done = "economy: catalog " + (version.empty() ? std::string("(default)") : version) + ", " +
                       std::to_string(items.Value().size()) + " items";
    context.Stage(std::move(done),
                  [&economy, file, version, list = std::move(items).Value()](Storage::Transaction& tx) {
                      return InFile(file, economy.Catalog.PutCatalogItemsIn(tx, version, list, true, true));
                  });
    return Status::Success();
}

Status ImportStore(ImportContext& context, EconomyServices& economy, EconomyRead& read, const fs::path& file) {
    Result<Json> document = ReadObject(context, file, {"StoreId", "CatalogVersion", "Store", "MarketingData"});
    if (!document) return document.Error();
    // Shifted in the document itself before any of it is parsed, so the marketing data and entries
    // taken from it below carry the new dates. ReadObject has already refused dates that do not
    // read.
    context.ShiftScheduleDates(document.Value());
    StoreData store;
    store.StoreId = Text(document.Value(), "StoreId");
    // A store that does not name itself is named after its file: stores/weekly.json becomes
    // "weekly".
    if (store.StoreId.empty()) store.StoreId = file.stem().string();
    store.CatalogVersion = Text(document.Value(), "CatalogVersion");
    auto marketing =
        ParseMarketingData(Member(document.Value(), "MarketingData"), "MarketingData", UnknownFields::Refuse);
    if (!marketing) return InFile(file, marketing.Error());
    store.MarketingData = std::move(marketing).Value();
    auto entries = ParseStoreItems(Member(document.Value(), "Store"), "Store", UnknownFields::Refuse);
    if (!entries) return InFile(file, entries.Error());
    store.Items = std::move(entries).Value();
    for (size_t i = 0; i < store.Items.size(); ++i) {
        const std::string at = "Store[" + std::to_string(i) + "].VirtualCurrencyPrices";
        if (Status s = CheckCurrencies(read, file, at, store.Items[i].VirtualCurrencyPrices); !s) return s;
        // All stores feed one set, so a gate reward may be sold by any of them.
        read.Sold.insert(store.Items[i].ItemId);
    }
    std::string done = "economy: store " + store.StoreId + ", " + std::to_string(store.Items.size()) + " entries";
    context.Stage(std::move(done), [&economy, file, store = std::move(store)](Storage::Transaction& tx) {
        return InFile(file, economy.Catalog.PutStoreIn(tx, store, true));
    });
    return Status::Success();
}

// Records nothing in EconomyRead, as the gate check does not look at drop tables.
Status ImportDropTables(ImportContext& context, EconomyServices& economy, const fs::path& file) {
    Result<Json> document = ReadObject(context, file, {"CatalogVersion", "Tables"});
    if (!document) return document.Error();
    auto tables = ParseDropTables(Member(document.Value(), "Tables"), "Tables", UnknownFields::Refuse);
    if (!tables) return InFile(file, tables.Error());
    std::string version = Text(document.Value(), "CatalogVersion");
    std::string done = "economy: " + std::to_string(tables.Value().size()) + " drop tables";
    context.Stage(std::move(done),
                  [&economy, file, version, list = std::move(tables).Value()](Storage::Transaction& tx) {
                      return InFile(file, economy.Catalog.PutDropTablesIn(tx, version, list));
                  });
    return Status::Success();
}

Status ImportEconomy(ImportContext& context, EconomyServices& economy, EconomyRead& read) {
    // The record outlives a run because the check shares it. Without the reset, an item since
    // removed from the content would still satisfy the gate check of the next import.
    read = EconomyRead();
    fs::path dir = context.ContentDir / "economy";
    // The overloads taking an error code answer false instead of throwing when a path's status
    // cannot be read, so such a path counts as absent.
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        context.Log.push_back("economy: no economy/ folder, nothing to import");
        return Status::Success();
    }
    auto present = [&](const fs::path& file) { return fs::is_regular_file(file, error); };
    if (present(dir / "currencies.json"))
        if (Status s = ImportCurrencies(context, economy, read, dir / "currencies.json"); !s) return s;
    if (present(dir / "catalog.json"))
        if (Status s = ImportCatalog(context, economy, read, dir / "catalog.json"); !s) return s;
    if (fs::is_directory(dir / "stores", error)) {
        std::vector<fs::path> stores;
        for (const auto& entry : fs::directory_iterator(dir / "stores", error))
            if (entry.is_regular_file() && entry.path().extension() == ".json") stores.push_back(entry.path());
        // Directory iteration has no defined order. Sorting gives the same log, the same order of
        // writes and the same first error on every machine.
        std::sort(stores.begin(), stores.end());
        for (const fs::path& file : stores)
            if (Status s = ImportStore(context, economy, read, file); !s) return s;
    }
    if (present(dir / "droptables.json"))
        if (Status s = ImportDropTables(context, economy, dir / "droptables.json"); !s) return s;
    return Status::Success();
}

// The game claims a gate's reward by buying the reward's id in the store, and the server pays
// it only for a gate the item names (GateRewardClaims): every reward of every gate must be a
// catalog item that is sold and names that gate.
Status CheckGateRewards(const ImportContext& context, const EconomyRead& read) {
    // The comparison needs both sides: an import that brings no title metadata or no catalog items
    // is not refused here.
    if (!context.Meta || read.Catalog.empty()) return Status::Success();
    for (const InGameData::MetaGoHData& gate : context.Meta->goh)
        for (const std::string& reward : gate.rewards) {
            // Opens each of the three messages below, as in: gate 7 (title/goh.json) rewards X,
            // which no store in economy/stores/ sells.
            std::string where = "gate " + std::to_string(gate.id) + " (title/goh.json) rewards " + reward + ", ";
            auto item = read.Catalog.find(reward);
            if (item == read.Catalog.end())
                return CoreError(ErrorKind::InvalidParams, where + "which is not in economy/catalog.json");
            if (!read.Sold.contains(reward))
                return CoreError(ErrorKind::InvalidParams, where + "which no store in economy/stores/ sells");
            // GatesOf is also the reader for claims, so import and purchase understand CustomData
            // alike. An item without a gate list fails just as one whose list lacks this gate: for
            // gate 4, {"gates": [1, 2]} is refused.
            std::optional<std::vector<int64_t>> gates = GateRewardClaims::GatesOf(item->second);
            if (!gates || std::find(gates->begin(), gates->end(), gate.id) == gates->end())
                return CoreError(ErrorKind::InvalidParams,
                                 where + "whose CustomData \"gates\" in economy/catalog.json does not name the gate");
        }
    return Status::Success();
}

}  // namespace

// Both callbacks hold the same record, so the check sees what the step read. It is only meaningful
// after the step has run in the same import.
void RegisterEconomyImportSteps(ContentImporter& importer, std::shared_ptr<EconomyServices> economy) {
    auto read = std::make_shared<EconomyRead>();
    importer.AddStep("economy",
                     [economy, read](ImportContext& context) { return ImportEconomy(context, *economy, *read); });
    importer.AddCheck("economy and title",
                      [read](const ImportContext& context) { return CheckGateRewards(context, *read); });
}

}  // namespace Backend::Economy
