#include "backend/core/economy/EconomyDocuments.h"

#include <limits>
#include <string>

#include "backend/core/economy/DocumentReader.h"

namespace Backend::Economy {

namespace {

constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t UInt32Max = std::numeric_limits<uint32_t>::max();

bool IsCurrencyCode(const std::string& code) {
    if (code.size() != 2) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string Indexed(std::string_view field, size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

// Runs `parse(element, path)` over an array member, collecting problems of every element.
template <typename T, typename Parse>
Result<std::vector<T>> ParseArray(const nlohmann::json& value, std::string_view field, UnknownFields unknown,
                                  Parse&& parse) {
    std::vector<T> list;
    if (value.is_null()) return list;
    DocumentProblems problems;
    if (!value.is_array()) {
        problems[std::string(field)].push_back("must be an array");
        return ProblemsToError(problems);
    }
    for (size_t i = 0; i < value.size(); ++i) list.push_back(parse(value[i], Indexed(field, i), problems, unknown));
    if (!problems.empty()) return ProblemsToError(problems);
    return list;
}

void CheckId(DocumentReader& reader, std::string_view field, const std::string& id) {
    if (!id.empty() && !IsValidContentId(id)) reader.Fail(field, "must be 1…128 characters without control characters");
}

void CheckIds(DocumentReader& reader, std::string_view field, const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        if (!IsValidContentId(id)) {
            reader.Fail(field, "holds an id that is empty, too long or has control characters");
            return;
        }
}

void CheckCodes(DocumentReader& reader, std::string_view field, const CurrencyAmounts& amounts) {
    for (const auto& [code, amount] : amounts)
        if (!IsCurrencyCode(code)) reader.Fail(field, "\"" + code + "\" is not a two-character currency code");
}

VirtualCurrencyData ParseCurrency(const nlohmann::json& node, const std::string& path, DocumentProblems& problems,
                                  UnknownFields unknown) {
    DocumentReader r(node, path, problems);
    VirtualCurrencyData c;
    c.CurrencyCode = r.RequiredString("CurrencyCode");
    if (!c.CurrencyCode.empty() && !IsCurrencyCode(c.CurrencyCode))
        r.Fail("CurrencyCode", "must be two upper-case letters or digits");
    c.DisplayName = r.String("DisplayName");
    c.InitialDeposit = static_cast<int32_t>(r.Integer("InitialDeposit", 0, Int32Max).value_or(0));
    c.RechargeRate = static_cast<int32_t>(r.Integer("RechargeRate", 0, Int32Max).value_or(0));
    c.RechargeMax = static_cast<int32_t>(r.Integer("RechargeMax", 0, Int32Max).value_or(0));
    if (c.CurrencyCode == RealMoneyCode && (c.InitialDeposit != 0 || c.RechargeRate != 0))
        r.Fail("CurrencyCode", "RM is real money: it can have no deposit and no recharge");
    if (unknown == UnknownFields::Refuse) r.FailUnknownFields();
    return c;
}

CatalogItemData ParseCatalogItem(const nlohmann::json& node, const std::string& path, DocumentProblems& problems,
                                 UnknownFields unknown) {
    DocumentReader r(node, path, problems);
    CatalogItemData item;
    item.ItemId = r.RequiredString("ItemId");
    CheckId(r, "ItemId", item.ItemId);
    item.ItemClass = r.String("ItemClass");
    item.DisplayName = r.String("DisplayName");
    item.Description = r.String("Description");
    item.CustomData = r.String("CustomData");
    item.ItemImageUrl = r.String("ItemImageUrl");
    item.Tags = r.StringList("Tags");
    item.VirtualCurrencyPrices = r.Amounts("VirtualCurrencyPrices");
    CheckCodes(r, "VirtualCurrencyPrices", item.VirtualCurrencyPrices);
    item.RealCurrencyPrices = r.Amounts("RealCurrencyPrices");
    item.IsStackable = r.Bool("IsStackable");
    item.IsTradable = r.Bool("IsTradable");
    item.IsLimitedEdition = r.Bool("IsLimitedEdition");
    item.CanBecomeCharacter = r.Bool("CanBecomeCharacter");
    item.InitialLimitedEditionCount =
        static_cast<int32_t>(r.Integer("InitialLimitedEditionCount", 0, Int32Max).value_or(0));
    if (const nlohmann::json* bundle = r.Raw("Bundle")) {
        DocumentReader b(*bundle, r.PathOf("Bundle"), problems);
        CatalogItemBundleData data;
        data.BundledItems = b.StringList("BundledItems");
        CheckIds(b, "BundledItems", data.BundledItems);
        data.BundledResultTables = b.StringList("BundledResultTables");
        CheckIds(b, "BundledResultTables", data.BundledResultTables);
        data.BundledVirtualCurrencies = b.Amounts("BundledVirtualCurrencies");
        CheckCodes(b, "BundledVirtualCurrencies", data.BundledVirtualCurrencies);
        if (unknown == UnknownFields::Refuse) b.FailUnknownFields();
        item.Bundle = std::move(data);
    }
    if (const nlohmann::json* consumable = r.Raw("Consumable")) {
        DocumentReader c(*consumable, r.PathOf("Consumable"), problems);
        CatalogItemConsumableData data;
        if (auto count = c.Integer("UsageCount", 0, UInt32Max)) data.UsageCount = static_cast<uint32_t>(*count);
        if (auto period = c.Integer("UsagePeriod", 0, UInt32Max)) data.UsagePeriod = static_cast<uint32_t>(*period);
        data.UsagePeriodGroup = c.String("UsagePeriodGroup");
        if (unknown == UnknownFields::Refuse) c.FailUnknownFields();
        item.Consumable = std::move(data);
    }
    if (const nlohmann::json* container = r.Raw("Container")) {
        DocumentReader c(*container, r.PathOf("Container"), problems);
        CatalogItemContainerData data;
        data.ItemContents = c.StringList("ItemContents");
        CheckIds(c, "ItemContents", data.ItemContents);
        data.KeyItemId = c.String("KeyItemId");
        data.ResultTableContents = c.StringList("ResultTableContents");
        CheckIds(c, "ResultTableContents", data.ResultTableContents);
        data.VirtualCurrencyContents = c.Amounts("VirtualCurrencyContents");
        CheckCodes(c, "VirtualCurrencyContents", data.VirtualCurrencyContents);
        if (unknown == UnknownFields::Refuse) c.FailUnknownFields();
        item.Container = std::move(data);
    }
    // An item's own CatalogVersion is the document's (PlayFab writes it on every item).
    if (unknown == UnknownFields::Refuse) r.FailUnknownFields({"CatalogVersion"});
    return item;
}

StoreItemData ParseStoreItem(const nlohmann::json& node, const std::string& path, DocumentProblems& problems,
                             UnknownFields unknown) {
    DocumentReader r(node, path, problems);
    StoreItemData entry;
    entry.ItemId = r.RequiredString("ItemId");
    CheckId(r, "ItemId", entry.ItemId);
    entry.VirtualCurrencyPrices = r.Amounts("VirtualCurrencyPrices");
    CheckCodes(r, "VirtualCurrencyPrices", entry.VirtualCurrencyPrices);
    entry.RealCurrencyPrices = r.Amounts("RealCurrencyPrices");
    if (const nlohmann::json* custom = r.Raw("CustomData")) entry.CustomData = *custom;
    if (auto position = r.Integer("DisplayPosition", 0, UInt32Max))
        entry.DisplayPosition = static_cast<uint32_t>(*position);
    if (unknown == UnknownFields::Refuse) r.FailUnknownFields();
    return entry;
}

DropTableData ParseDropTable(const nlohmann::json& node, const std::string& path, DocumentProblems& problems,
                             UnknownFields unknown) {
    DocumentReader r(node, path, problems);
    DropTableData table;
    table.TableId = r.RequiredString("TableId");
    CheckId(r, "TableId", table.TableId);
    const nlohmann::json* nodes = r.Raw("Nodes");
    if (!nodes || !nodes->is_array() || nodes->empty()) {
        r.Fail("Nodes", "must be a non-empty array");
        return table;
    }
    for (size_t i = 0; i < nodes->size(); ++i) {
        DocumentReader n((*nodes)[i], r.PathOf(Indexed("Nodes", i)), problems);
        DropTableNodeData data;
        std::string type = n.RequiredString("ResultItemType");
        if (type == "ItemId") {
            data.ResultItemType = DropNodeType::ItemId;
        } else if (type == "TableId") {
            data.ResultItemType = DropNodeType::TableId;
        } else if (!type.empty()) {
            n.Fail("ResultItemType", "must be \"ItemId\" or \"TableId\"");
        }
        data.ResultItem = n.RequiredString("ResultItem");
        CheckId(n, "ResultItem", data.ResultItem);
        std::optional<int64_t> weight = n.Integer("Weight", 1, Int32Max);
        if (!weight && !n.Raw("Weight")) n.Fail("Weight", "is required");
        data.Weight = static_cast<int32_t>(weight.value_or(1));
        if (unknown == UnknownFields::Refuse) n.FailUnknownFields();
        table.Nodes.push_back(std::move(data));
    }
    if (unknown == UnknownFields::Refuse) r.FailUnknownFields();
    return table;
}

nlohmann::json AmountsToJson(const CurrencyAmounts& amounts) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [code, amount] : amounts) object[code] = amount;
    return object;
}

void PutIfSet(nlohmann::json& object, const char* key, const std::string& value) {
    if (!value.empty()) object[key] = value;
}
void PutIfSet(nlohmann::json& object, const char* key, const std::vector<std::string>& value) {
    if (!value.empty()) object[key] = value;
}
void PutIfSet(nlohmann::json& object, const char* key, const CurrencyAmounts& value) {
    if (!value.empty()) object[key] = AmountsToJson(value);
}

template <typename T, typename Parse>
Result<T> FromDocument(std::string_view document, Parse&& parse) {
    nlohmann::json node = nlohmann::json::parse(document, nullptr, false);
    DocumentProblems problems;
    T value = parse(node, std::string(), problems, UnknownFields::Ignore);
    if (node.is_discarded() || !problems.empty())
        return CoreError(ErrorKind::InternalServerError, "A stored economy document is damaged");
    return value;
}

}  // namespace

Result<std::vector<VirtualCurrencyData>> ParseVirtualCurrencies(const nlohmann::json& value, std::string_view field,
                                                                UnknownFields unknown) {
    return ParseArray<VirtualCurrencyData>(value, field, unknown, ParseCurrency);
}

Result<std::vector<CatalogItemData>> ParseCatalogItems(const nlohmann::json& value, std::string_view field,
                                                       UnknownFields unknown) {
    return ParseArray<CatalogItemData>(value, field, unknown, ParseCatalogItem);
}

Result<std::vector<StoreItemData>> ParseStoreItems(const nlohmann::json& value, std::string_view field,
                                                   UnknownFields unknown) {
    return ParseArray<StoreItemData>(value, field, unknown, ParseStoreItem);
}

Result<std::vector<DropTableData>> ParseDropTables(const nlohmann::json& value, std::string_view field,
                                                   UnknownFields unknown) {
    return ParseArray<DropTableData>(value, field, unknown, ParseDropTable);
}

Result<nlohmann::json> ParseMarketingData(const nlohmann::json& value, std::string_view field, UnknownFields unknown) {
    if (value.is_null()) return nlohmann::json();
    DocumentProblems problems;
    DocumentReader r(value, std::string(field), problems);
    nlohmann::json marketing = nlohmann::json::object();
    PutIfSet(marketing, "DisplayName", r.String("DisplayName"));
    PutIfSet(marketing, "Description", r.String("Description"));
    if (const nlohmann::json* metadata = r.Raw("Metadata")) marketing["Metadata"] = *metadata;
    if (unknown == UnknownFields::Refuse) r.FailUnknownFields();
    if (!problems.empty()) return ProblemsToError(problems);
    return marketing;
}

nlohmann::json ToJson(const VirtualCurrencyData& c) {
    nlohmann::json object{{"CurrencyCode", c.CurrencyCode},
                          {"InitialDeposit", c.InitialDeposit},
                          {"RechargeRate", c.RechargeRate},
                          {"RechargeMax", c.RechargeMax}};
    PutIfSet(object, "DisplayName", c.DisplayName);
    return object;
}

nlohmann::json ToJson(const CatalogItemData& item) {
    nlohmann::json object{{"ItemId", item.ItemId},
                          {"IsStackable", item.IsStackable},
                          {"IsTradable", item.IsTradable},
                          {"IsLimitedEdition", item.IsLimitedEdition},
                          {"CanBecomeCharacter", item.CanBecomeCharacter},
                          {"InitialLimitedEditionCount", item.InitialLimitedEditionCount}};
    PutIfSet(object, "ItemClass", item.ItemClass);
    PutIfSet(object, "DisplayName", item.DisplayName);
    PutIfSet(object, "Description", item.Description);
    PutIfSet(object, "CustomData", item.CustomData);
    PutIfSet(object, "ItemImageUrl", item.ItemImageUrl);
    PutIfSet(object, "Tags", item.Tags);
    PutIfSet(object, "VirtualCurrencyPrices", item.VirtualCurrencyPrices);
    PutIfSet(object, "RealCurrencyPrices", item.RealCurrencyPrices);
    if (item.Bundle) {
        nlohmann::json bundle = nlohmann::json::object();
        PutIfSet(bundle, "BundledItems", item.Bundle->BundledItems);
        PutIfSet(bundle, "BundledResultTables", item.Bundle->BundledResultTables);
        PutIfSet(bundle, "BundledVirtualCurrencies", item.Bundle->BundledVirtualCurrencies);
        object["Bundle"] = std::move(bundle);
    }
    if (item.Consumable) {
        nlohmann::json consumable = nlohmann::json::object();
        if (item.Consumable->UsageCount) consumable["UsageCount"] = *item.Consumable->UsageCount;
        if (item.Consumable->UsagePeriod) consumable["UsagePeriod"] = *item.Consumable->UsagePeriod;
        PutIfSet(consumable, "UsagePeriodGroup", item.Consumable->UsagePeriodGroup);
        object["Consumable"] = std::move(consumable);
    }
    if (item.Container) {
        nlohmann::json container = nlohmann::json::object();
        PutIfSet(container, "ItemContents", item.Container->ItemContents);
        PutIfSet(container, "KeyItemId", item.Container->KeyItemId);
        PutIfSet(container, "ResultTableContents", item.Container->ResultTableContents);
        PutIfSet(container, "VirtualCurrencyContents", item.Container->VirtualCurrencyContents);
        object["Container"] = std::move(container);
    }
    return object;
}

nlohmann::json ToJson(const StoreItemData& entry) {
    nlohmann::json object{{"ItemId", entry.ItemId}};
    PutIfSet(object, "VirtualCurrencyPrices", entry.VirtualCurrencyPrices);
    PutIfSet(object, "RealCurrencyPrices", entry.RealCurrencyPrices);
    if (!entry.CustomData.is_null()) object["CustomData"] = entry.CustomData;
    if (entry.DisplayPosition) object["DisplayPosition"] = *entry.DisplayPosition;
    return object;
}

nlohmann::json ToJson(const DropTableData& table) {
    nlohmann::json nodes = nlohmann::json::array();
    for (const DropTableNodeData& node : table.Nodes)
        nodes.push_back({{"ResultItemType", node.ResultItemType == DropNodeType::ItemId ? "ItemId" : "TableId"},
                         {"ResultItem", node.ResultItem},
                         {"Weight", node.Weight}});
    return nlohmann::json{{"TableId", table.TableId}, {"Nodes", std::move(nodes)}};
}

Result<CatalogItemData> CatalogItemFromDocument(std::string_view document) {
    return FromDocument<CatalogItemData>(document, ParseCatalogItem);
}

Result<StoreItemData> StoreItemFromDocument(std::string_view document) {
    return FromDocument<StoreItemData>(document, ParseStoreItem);
}

Result<DropTableData> DropTableFromDocument(std::string_view document) {
    return FromDocument<DropTableData>(document, ParseDropTable);
}

}  // namespace Backend::Economy
