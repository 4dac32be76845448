/*
 * Turns economy results into JSON for the router's replies. Two helpers build up the larger
 * shapes: ItemInstanceJson writes a single item, and both the inventory and the grant lists are
 * made of its output, with FulfillmentJson wrapping such a grant list. Catalog, store and drop
 * table entries get their body from Economy::ToJson, and catalog items and drop tables are then
 * stamped with the version held by the enclosing view. Optional data is left out of an object
 * instead of being sent as null or empty text.
 */
#include "backend/api/economy/EconomyWire.h"

#include "backend/api/WireTime.h"
#include "backend/core/economy/EconomyDocuments.h"

namespace Backend::Api {

using Json = nlohmann::json;

// Writes the five fixed fields first, then adds each optional one only when the record holds it,
// so a client can test for a key's presence.
Json ItemInstanceJson(const Storage::ItemInstanceRecord& instance, const std::optional<int64_t>& usesIncrementedBy) {
    Json item{{"ItemId", instance.ItemId},
              {"ItemInstanceId", instance.InstanceId},
              {"CatalogVersion", instance.CatalogVersion},
              {"PurchaseDate", FormatWireTime(instance.PurchaseDate)},
              {"UnitPrice", instance.UnitPrice}};
    if (!instance.ItemClass.empty()) item["ItemClass"] = instance.ItemClass;
    if (!instance.DisplayName.empty()) item["DisplayName"] = instance.DisplayName;
    if (instance.Expiration) item["Expiration"] = FormatWireTime(*instance.Expiration);
    // The test is for presence, not value: a count of 0 is still written, and only an unset count
    // drops the key.
    if (instance.RemainingUses) item["RemainingUses"] = *instance.RemainingUses;
    if (usesIncrementedBy) item["UsesIncrementedBy"] = *usesIncrementedBy;
    if (!instance.UnitCurrency.empty()) item["UnitCurrency"] = instance.UnitCurrency;
    if (!instance.BundleParent.empty()) item["BundleParent"] = instance.BundleParent;
    if (!instance.BundleContents.empty()) item["BundleContents"] = instance.BundleContents;
    if (!instance.Annotation.empty()) item["Annotation"] = instance.Annotation;
    if (!instance.CustomData.empty()) {
        // With exceptions turned off, text that does not parse yields a discarded value, which is
        // not an object. Bad text, arrays and bare values therefore just leave CustomData out and
        // the rest of the item is still sent.
        Json custom = Json::parse(instance.CustomData, nullptr, false);
        if (custom.is_object()) item["CustomData"] = std::move(custom);
    }
    return item;
}

Json GrantedItemsJson(const std::vector<Economy::GrantedItem>& items) {
    // Starting from an explicit array makes an empty grant list come out as [] and not null.
    Json list = Json::array();
    for (const Economy::GrantedItem& granted : items) list.push_back(ItemInstanceJson(granted.Instance, granted.UsesIncrementedBy));
    return list;
}

Json InventoryJson(const Economy::InventoryView& inventory) {
    Json items = Json::array();
    // No second argument here, so inventory items never carry UsesIncrementedBy.
    for (const Storage::ItemInstanceRecord& instance : inventory.Items) items.push_back(ItemInstanceJson(instance));
    Json balances = Json::object();
    Json recharges = Json::object();
    for (const Economy::CurrencyBalance& balance : inventory.Currencies) {
        balances[balance.Code] = balance.Balance;
        // Each currency gets a balance, but only one with recharge data gets an entry here. With
        // two currencies of which one recharges, VirtualCurrency has two keys and
        // VirtualCurrencyRechargeTimes has one.
        if (balance.Recharge)
            recharges[balance.Code] = {{"RechargeMax", balance.Rule.Max},
                                       {"RechargeTime", FormatWireTime(balance.Recharge->RechargeTime)},
                                       {"SecondsToRecharge", balance.Recharge->SecondsToRecharge}};
    }
    return Json{{"Inventory", std::move(items)},
                {"VirtualCurrency", std::move(balances)},
                {"VirtualCurrencyRechargeTimes", std::move(recharges)}};
}

Json CatalogJson(const Economy::CatalogView& catalog) {
    Json items = Json::array();
    for (const Economy::CatalogItemData& item : catalog.Items) {
        Json json = Economy::ToJson(item);
        // The version belongs to the view, not the item, so it is set after ToJson and replaces a
        // value ToJson may have written under that key.
        json["CatalogVersion"] = catalog.CatalogVersion;
        items.push_back(std::move(json));
    }
    return Json{{"Catalog", std::move(items)}};
}

Json StoreJson(const Economy::StoreData& store) {
    Json entries = Json::array();
    for (const Economy::StoreItemData& entry : store.Items) entries.push_back(Economy::ToJson(entry));
    Json result{{"StoreId", store.StoreId},
                {"CatalogVersion", store.CatalogVersion},
                {"Store", std::move(entries)},
                {"Source", "Admin"}};
    if (!store.MarketingData.is_null()) result["MarketingData"] = store.MarketingData;
    return result;
}

Json DropTablesJson(const Economy::DropTablesView& view) {
    Json tables = Json::object();
    for (const Economy::DropTableData& table : view.Tables) {
        Json json = Economy::ToJson(table);
        json["CatalogVersion"] = view.CatalogVersion;
        // Tables are keyed by id, so if two shared an id the later one would replace the earlier.
        tables[table.TableId] = std::move(json);
    }
    return Json{{"Tables", std::move(tables)}};
}

Json FulfillmentJson(const Economy::ReceiptFulfillment& fulfillment) {
    Json record{{"FulfilledItems", GrantedItemsJson(fulfillment.FulfilledItems)},
                {"RecordedPriceSource", fulfillment.RecordedPriceSource},
                {"RecordedTransactionCurrency", fulfillment.RecordedTransactionCurrency},
                {"RecordedTransactionTotal", fulfillment.RecordedTransactionTotal}};
    // One receipt gives one record, but the wire shape is a list, hence the array of a single
    // element.
    return Json{{"Fulfillments", Json::array({std::move(record)})}};
}

Json BalanceChangeJson(const std::string& playFabId, const Economy::BalanceChange& change) {
    return Json{{"PlayFabId", playFabId},
                {"VirtualCurrency", change.Code},
                {"Balance", change.Balance},
                {"BalanceChange", change.Change}};
}

}  // namespace Backend::Api
