/*
 * Connects the economy's HTTP operations to its core services. Each factory function returns a
 * handler that holds a shared pointer to those services; registration calls the factories and
 * files the handlers by family, name and required credentials. A handler with input reads the
 * body, returns the first error before it touches a service, then makes one service call and turns
 * the result into JSON. Factories with a bool parameter serve two operations that differ just in
 * that flag.
 */
#include "backend/api/economy/EconomyOperations.h"

#include "backend/api/RequestReader.h"
#include "backend/api/Router.h"
#include "backend/api/economy/EconomyWire.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/core/economy/EconomyServices.h"

namespace Backend::Economy {

namespace {

using Api::ApiFamily;
using Api::AuthRequirement;
using Api::OperationContext;
using Api::RequestReader;
using Json = nlohmann::json;
using Services = std::shared_ptr<EconomyServices>;

// Gives the document parsers a value to look at even when the member is absent, so an absent
// member and an explicit null look the same to them. The result may refer into body and must not
// outlive it.
const Json& MemberOrNull(const Json& body, const char* field) {
    // Static because a reference to it is returned; a local would be gone by then. It is const, so
    // concurrent requests can share it.
    static const Json null;
    auto it = body.find(field);
    return it != body.end() ? *it : null;
}

// The reply of operations that have nothing to report: the error if the call failed, otherwise an
// empty object.
Result<Json> Empty(const Status& status) {
    if (!status) return status.Error();
    return Json::object();
}

// ---- Reads shared by every family ------------------------------------------------------------

Api::OperationHandler GetCatalogItems(Services economy) {
    // Captured by value: the handler's copy of the pointer keeps the services alive after
    // registration has returned.
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        // An absent version reaches the catalog service as empty text, and which catalog that
        // selects is settled there, not in the handlers.
        std::string version = in.String("CatalogVersion").value_or("");
        if (!in.Ok()) return in.Error();
        Result<CatalogView> catalog = economy->Catalog.GetCatalog(version);
        if (!catalog) return catalog.Error();
        return Api::CatalogJson(catalog.Value());
    };
}

Api::OperationHandler GetStoreItems(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string storeId = in.RequiredString("StoreId");
        std::string version = in.String("CatalogVersion").value_or("");
        // The value is dropped because the store lookup takes only a version and a store id. What
        // the reader records about the member still counts in the check below.
        in.String("PlayFabId");
        if (!in.Ok()) return in.Error();
        Result<StoreData> store = economy->Catalog.GetStore(version, storeId);
        if (!store) return store.Error();
        return Api::StoreJson(store.Value());
    };
}

Api::OperationHandler GetRandomResultTables(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string version = in.String("CatalogVersion").value_or("");
        // Absent ids stay nullopt, so the service can tell "no filter given" from an empty list.
        std::optional<std::vector<std::string>> ids = in.StringArray("TableIDs");
        if (!in.Ok()) return in.Error();
        Result<DropTablesView> tables = economy->Catalog.GetDropTables(version, ids);
        if (!tables) return tables.Error();
        return Api::DropTablesJson(tables.Value());
    };
}

// ---- Client ----------------------------------------------------------------------------------

Api::OperationHandler PurchaseItem(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        PurchaseRequest request;
        request.ItemId = in.RequiredString("ItemId");
        request.VirtualCurrency = in.RequiredString("VirtualCurrency");
        // A missing Price is passed on as 0, so the service can't tell it from a price of 0 that
        // was sent.
        request.Price = in.Int32("Price").value_or(0);
        request.StoreId = in.String("StoreId").value_or("");
        request.CatalogVersion = in.String("CatalogVersion").value_or("");
        // An absent or empty CharacterId is fine. Any other is refused rather than ignored, since
        // the purchase would otherwise go to the player while the caller believes it went to a
        // character.
        if (in.String("CharacterId").value_or("") != "") in.Fail("CharacterId", "characters are not supported");
        if (!in.Ok()) return in.Error();
        Result<std::vector<GrantedItem>> items = economy->Purchases.Purchase(ctx.PlayFabId, request);
        if (!items) return items.Error();
        return Json{{"Items", Api::GrantedItemsJson(items.Value())}};
    };
}

// Reads nothing from the body: the inventory is that of the session's player. The Admin and Server
// route has its own handler because it must be told the player.
Api::OperationHandler ClientGetUserInventory(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        Result<InventoryView> inventory = economy->Wallet.GetInventory(ctx.PlayFabId);
        if (!inventory) return inventory.Error();
        return Api::InventoryJson(inventory.Value());
    };
}

// Hands the receipt and its signature to the receipt service as the texts that were sent. A
// signature covers exact bytes, so parsing and rewriting ReceiptJson on the way could make a
// genuine receipt fail.
Api::OperationHandler ValidateGooglePlayPurchase(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        GooglePlayPurchase purchase;
        purchase.ReceiptJson = in.RequiredString("ReceiptJson");
        purchase.Signature = in.RequiredString("Signature");
        purchase.CatalogVersion = in.String("CatalogVersion").value_or("");
        purchase.CurrencyCode = in.String("CurrencyCode").value_or("");
        // Kept optional, unlike CurrencyCode above: the service can see whether a price was sent,
        // while a missing currency code arrives as empty text.
        purchase.PurchasePrice = in.UInt32("PurchasePrice");
        if (!in.Ok()) return in.Error();
        Result<ReceiptFulfillment> fulfillment = economy->Receipts.ValidateGooglePlayPurchase(ctx.PlayFabId, purchase);
        if (!fulfillment) return fulfillment.Error();
        return Api::FulfillmentJson(fulfillment.Value());
    };
}

// ---- Admin and Server ------------------------------------------------------------------------

Api::OperationHandler AddVirtualCurrencyTypes(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        // The second argument is the field name for the parser to use in errors. No RequestReader
        // is needed, as the parser's result carries its own error.
        auto currencies = ParseVirtualCurrencies(MemberOrNull(ctx.Body, "VirtualCurrencies"), "VirtualCurrencies");
        if (!currencies) return currencies.Error();
        return Empty(economy->Catalog.AddCurrencies(currencies.Value()));
    };
}

Api::OperationHandler ListVirtualCurrencyTypes(Services economy) {
    return [economy](OperationContext&) -> Result<Json> {
        auto currencies = economy->Catalog.ListCurrencies();
        if (!currencies) return currencies.Error();
        // An explicit array, so that having no currencies answers with [] and not null.
        Json list = Json::array();
        for (const VirtualCurrencyData& currency : currencies.Value()) list.push_back(ToJson(currency));
        return Json{{"VirtualCurrencies", std::move(list)}};
    };
}

// Gathers all codes first and removes them with one call, so a malformed entry anywhere in the
// list ends the request before anything is removed. Of each entry only CurrencyCode is read, which
// lets callers send back the entries they got from the list operation.
Api::OperationHandler RemoveVirtualCurrencyTypes(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        const Json& list = MemberOrNull(ctx.Body, "VirtualCurrencies");
        // This also catches a missing member, which arrives here as null. An empty array passes
        // and calls the service with no codes.
        if (!list.is_array()) return CoreError::InvalidField("VirtualCurrencies", "must be an array");
        std::vector<std::string> codes;
        for (const Json& currency : list) {
            RequestReader in(currency);
            codes.push_back(in.RequiredString("CurrencyCode"));
            // Checked for each entry, as every entry has a reader of its own. The code pushed just
            // above may be a leftover of a failed read, but the list is thrown away with this
            // return.
            if (!in.Ok()) return CoreError::InvalidField("VirtualCurrencies", "every entry needs a CurrencyCode");
        }
        return Empty(economy->Catalog.RemoveCurrencies(codes));
    };
}

// Serves SetCatalogItems with replace true and UpdateCatalogItems with replace false. The handler
// treats both alike and leaves the difference to the catalog service.
Api::OperationHandler PutCatalogItems(Services economy, bool replace) {
    return [economy, replace](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string version = in.String("CatalogVersion").value_or("");
        // Three states reach the service: true, false and not sent. Reading an absent flag as
        // false would hide the last one.
        std::optional<bool> setAsDefault = in.Bool("SetAsDefaultCatalog");
        if (!in.Ok()) return in.Error();
        // The parser does not report into the reader, so its result needs a check of its own.
        // Nothing is stored unless the whole list parses.
        auto items = ParseCatalogItems(MemberOrNull(ctx.Body, "Catalog"), "Catalog");
        if (!items) return items.Error();
        return Empty(economy->Catalog.PutCatalogItems(version, items.Value(), setAsDefault, replace));
    };
}

// Serves SetStoreItems and UpdateStoreItems in the same way as PutCatalogItems. The store is put
// together completely from three separately checked parts before PutStore is called, so an error
// in any of them leaves the stored one as it was.
Api::OperationHandler PutStoreItems(Services economy, bool replace) {
    return [economy, replace](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        StoreData store;
        store.StoreId = in.RequiredString("StoreId");
        store.CatalogVersion = in.String("CatalogVersion").value_or("");
        if (!in.Ok()) return in.Error();
        // Parsed even when absent: the parser then gets null and decides whether that is
        // acceptable.
        auto marketing = ParseMarketingData(MemberOrNull(ctx.Body, "MarketingData"), "MarketingData");
        if (!marketing) return marketing.Error();
        store.MarketingData = std::move(marketing).Value();
        auto entries = ParseStoreItems(MemberOrNull(ctx.Body, "Store"), "Store");
        if (!entries) return entries.Error();
        store.Items = std::move(entries).Value();
        return Empty(economy->Catalog.PutStore(store, replace));
    };
}

Api::OperationHandler UpdateRandomResultTables(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string version = in.String("CatalogVersion").value_or("");
        if (!in.Ok()) return in.Error();
        // Tables are checked after the version, so a request with both wrong reports the version
        // first.
        auto tables = ParseDropTables(MemberOrNull(ctx.Body, "Tables"), "Tables");
        if (!tables) return tables.Error();
        return Empty(economy->Catalog.PutDropTables(version, tables.Value()));
    };
}

// Adds to or subtracts from a named player's balance. The direction comes from the flag fixed at
// registration and not from the request, so one body format serves both operations.
Api::OperationHandler ChangeUserVirtualCurrency(Services economy, bool add) {
    return [economy, add](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string playFabId = in.RequiredString("PlayFabId");
        std::string code = in.RequiredString("VirtualCurrency");
        std::optional<int32_t> amount = in.Int32("Amount");
        // Amount has no default, since taking a missing one as 0 would report success for a change
        // that was never made. The Ok test keeps an earlier error, such as a missing PlayFabId,
        // from being joined by this one. Past the next check amount holds a value, which the
        // dereferences below rely on.
        if (!amount && in.Ok()) in.Fail("Amount", "is required");
        if (!in.Ok()) return in.Error();
        Result<BalanceChange> change = add ? economy->Wallet.Add(playFabId, code, *amount)
                                           : economy->Wallet.Subtract(playFabId, code, *amount);
        if (!change) return change.Error();
        // The wallet's result does not supply the player id, so it is passed in from the request.
        return Api::BalanceChangeJson(playFabId, change.Value());
    };
}

// Like the Client version, but for a player named in the body. The reply repeats that id, which
// the Client reply does not add.
Api::OperationHandler ServerGetUserInventory(Services economy) {
    return [economy](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string playFabId = in.RequiredString("PlayFabId");
        if (!in.Ok()) return in.Error();
        Result<InventoryView> inventory = economy->Wallet.GetInventory(playFabId);
        if (!inventory) return inventory.Error();
        Json result = Api::InventoryJson(inventory.Value());
        result["PlayFabId"] = playFabId;
        return result;
    };
}

}  // namespace

// Each Add gets a handler of its own with its own copy of the pointer, so the services live until
// the last of these handlers is gone.
void RegisterEconomyOperations(Api::Router& router, Services economy) {
    constexpr auto Player = AuthRequirement::Player;
    constexpr auto Secret = AuthRequirement::SecretKey;

    router.Add(ApiFamily::Client, "GetCatalogItems", Player, GetCatalogItems(economy));
    router.Add(ApiFamily::Client, "GetStoreItems", Player, GetStoreItems(economy));
    router.Add(ApiFamily::Client, "PurchaseItem", Player, PurchaseItem(economy));
    router.Add(ApiFamily::Client, "GetUserInventory", Player, ClientGetUserInventory(economy));
    router.Add(ApiFamily::Client, "ValidateGooglePlayPurchase", Player, ValidateGooglePlayPurchase(economy));

    router.Add(ApiFamily::Admin, "AddVirtualCurrencyTypes", Secret, AddVirtualCurrencyTypes(economy));
    router.Add(ApiFamily::Admin, "ListVirtualCurrencyTypes", Secret, ListVirtualCurrencyTypes(economy));
    router.Add(ApiFamily::Admin, "RemoveVirtualCurrencyTypes", Secret, RemoveVirtualCurrencyTypes(economy));
    // Set and Update share a factory; true replaces, false does not. The store routes below follow
    // the same pattern.
    router.Add(ApiFamily::Admin, "SetCatalogItems", Secret, PutCatalogItems(economy, true));
    router.Add(ApiFamily::Admin, "UpdateCatalogItems", Secret, PutCatalogItems(economy, false));
    router.Add(ApiFamily::Admin, "SetStoreItems", Secret, PutStoreItems(economy, true));
    router.Add(ApiFamily::Admin, "UpdateStoreItems", Secret, PutStoreItems(economy, false));
    router.Add(ApiFamily::Admin, "UpdateRandomResultTables", Secret, UpdateRandomResultTables(economy));

    // Admin and Server offer these six operations with the same behaviour and the same secret key.
    // The catalog and store reads are also the ones the Client routes use, while the inventory one
    // differs because there is no session player to fall back on.
    for (ApiFamily family : {ApiFamily::Admin, ApiFamily::Server}) {
        router.Add(family, "GetCatalogItems", Secret, GetCatalogItems(economy));
        router.Add(family, "GetStoreItems", Secret, GetStoreItems(economy));
        router.Add(family, "GetRandomResultTables", Secret, GetRandomResultTables(economy));
        router.Add(family, "AddUserVirtualCurrency", Secret, ChangeUserVirtualCurrency(economy, true));
        router.Add(family, "SubtractUserVirtualCurrency", Secret, ChangeUserVirtualCurrency(economy, false));
        router.Add(family, "GetUserInventory", Secret, ServerGetUserInventory(economy));
    }
}

}  // namespace Backend::Economy
