#include "backend/core/economy/EconomyImport.h"

#include <algorithm>
#include <filesystem>

#include "backend/core/ContentImporter.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/core/economy/EconomyServices.h"

namespace Backend::Economy {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The file's name in front of every message, so the operator knows where to look.
Status InFile(const fs::path& file, Status status) {
    if (status) return status;
    CoreError error = status.Error();
    error.Message = file.string() + ": " + error.Message;
    return error;
}

std::string Text(const Json& document, const char* field) {
    auto it = document.find(field);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& Member(const Json& document, const char* field) {
    static const Json null;
    auto it = document.find(field);
    return it != document.end() ? *it : null;
}

Result<Json> ReadObject(ImportContext& context, const fs::path& file) {
    Result<Json> document = context.ReadJsonFile(file);
    if (!document) return document;
    if (!document.Value().is_object()) return CoreError(ErrorKind::InvalidParams, file.string() + ": not a JSON object");
    return document;
}

Status ImportCurrencies(ImportContext& context, EconomyServices& economy, const fs::path& file) {
    Result<Json> document = ReadObject(context, file);
    if (!document) return document.Error();
    auto currencies = ParseVirtualCurrencies(Member(document.Value(), "VirtualCurrencies"), "VirtualCurrencies");
    if (!currencies) return InFile(file, currencies.Error());
    if (Status added = economy.Catalog.AddCurrencies(currencies.Value()); !added) return InFile(file, added);
    context.Log.push_back("economy: " + std::to_string(currencies.Value().size()) + " currencies");
    return Status::Success();
}

Status ImportCatalog(ImportContext& context, EconomyServices& economy, const fs::path& file) {
    Result<Json> document = ReadObject(context, file);
    if (!document) return document.Error();
    auto items = ParseCatalogItems(Member(document.Value(), "Catalog"), "Catalog");
    if (!items) return InFile(file, items.Error());
    std::string version = Text(document.Value(), "CatalogVersion");
    if (Status set = economy.Catalog.PutCatalogItems(version, items.Value(), true, true); !set) return InFile(file, set);
    context.Log.push_back("economy: catalog " + (version.empty() ? std::string("(default)") : version) + ", " +
                          std::to_string(items.Value().size()) + " items");
    return Status::Success();
}

Status ImportStore(ImportContext& context, EconomyServices& economy, const fs::path& file) {
    Result<Json> document = ReadObject(context, file);
    if (!document) return document.Error();
    context.ShiftScheduleDates(document.Value());
    StoreData store;
    store.StoreId = Text(document.Value(), "StoreId");
    if (store.StoreId.empty()) store.StoreId = file.stem().string();
    store.CatalogVersion = Text(document.Value(), "CatalogVersion");
    auto marketing = ParseMarketingData(Member(document.Value(), "MarketingData"), "MarketingData");
    if (!marketing) return InFile(file, marketing.Error());
    store.MarketingData = std::move(marketing).Value();
    auto entries = ParseStoreItems(Member(document.Value(), "Store"), "Store");
    if (!entries) return InFile(file, entries.Error());
    store.Items = std::move(entries).Value();
    if (Status set = economy.Catalog.PutStore(store, true); !set) return InFile(file, set);
    context.Log.push_back("economy: store " + store.StoreId + ", " + std::to_string(store.Items.size()) + " entries");
    return Status::Success();
}

Status ImportDropTables(ImportContext& context, EconomyServices& economy, const fs::path& file) {
    Result<Json> document = ReadObject(context, file);
    if (!document) return document.Error();
    auto tables = ParseDropTables(Member(document.Value(), "Tables"), "Tables");
    if (!tables) return InFile(file, tables.Error());
    std::string version = Text(document.Value(), "CatalogVersion");
    if (Status set = economy.Catalog.PutDropTables(version, tables.Value()); !set) return InFile(file, set);
    context.Log.push_back("economy: " + std::to_string(tables.Value().size()) + " drop tables");
    return Status::Success();
}

Status ImportEconomy(ImportContext& context, EconomyServices& economy) {
    fs::path dir = context.ContentDir / "economy";
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        context.Log.push_back("economy: no economy/ folder, nothing to import");
        return Status::Success();
    }
    auto present = [&](const fs::path& file) { return fs::is_regular_file(file, error); };
    if (present(dir / "currencies.json"))
        if (Status s = ImportCurrencies(context, economy, dir / "currencies.json"); !s) return s;
    if (present(dir / "catalog.json"))
        if (Status s = ImportCatalog(context, economy, dir / "catalog.json"); !s) return s;
    if (fs::is_directory(dir / "stores", error)) {
        std::vector<fs::path> stores;
        for (const auto& entry : fs::directory_iterator(dir / "stores", error))
            if (entry.is_regular_file() && entry.path().extension() == ".json") stores.push_back(entry.path());
        std::sort(stores.begin(), stores.end());
        for (const fs::path& file : stores)
            if (Status s = ImportStore(context, economy, file); !s) return s;
    }
    if (present(dir / "droptables.json"))
        if (Status s = ImportDropTables(context, economy, dir / "droptables.json"); !s) return s;
    return Status::Success();
}

}  // namespace

void RegisterEconomyImportSteps(ContentImporter& importer, std::shared_ptr<EconomyServices> economy) {
    importer.AddStep("economy", [economy](ImportContext& context) { return ImportEconomy(context, *economy); });
}

}  // namespace Backend::Economy
