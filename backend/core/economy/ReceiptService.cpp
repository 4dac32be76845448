/*
 * Turns a signed Google Play receipt into granted items. The signature is checked on the raw text
 * first, then the JSON is reduced to the few fields needed and judged, and only then does a
 * transaction start. That transaction looks for an earlier redemption, finds the catalog item
 * named by the product id, grants it and records the order. No balance is debited, since the
 * payment took place in Play.
 */
#include "backend/core/economy/ReceiptService.h"

#include <nlohmann/json.hpp>

#include "backend/core/Clock.h"
#include "backend/core/InTransaction.h"
#include "backend/core/economy/CatalogService.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/core/economy/EconomySettings.h"
#include "backend/core/economy/ReceiptVerifier.h"
#include "backend/core/economy/VirtualCurrencyData.h"
#include "backend/core/economy/WalletLedger.h"
#include "backend/storage/Database.h"
#include "backend/storage/Transaction.h"

namespace Backend::Economy {

namespace {

// The part of the receipt that fulfilment depends on. Once ReadReceipt succeeds, OrderId and
// ProductId are not empty, while PackageName may be.
struct PlayReceipt {
    std::string OrderId;
    std::string ProductId;
    std::string PackageName;
    // Stays 0, which counts as completed, when the receipt has no such member.
    int64_t PurchaseState = 0;
};

CoreError Invalid(const std::string& message) { return CoreError(ErrorKind::InvalidReceipt, message); }

// Gives an empty string both for a missing member and for one of another type, so a numeric
// orderId is treated as absent.
std::string StringMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Result<PlayReceipt> ReadReceipt(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value. That is not an object,
    // so the next check rejects it along with valid JSON of another kind, such as an array.
    nlohmann::json receipt = nlohmann::json::parse(text, nullptr, false);
    if (!receipt.is_object()) return Invalid("The receipt is not a JSON object");
    PlayReceipt r;
    // Play leaves orderId out of test purchases; the purchase token identifies those.
    r.OrderId = StringMember(receipt, "orderId");
    if (r.OrderId.empty()) r.OrderId = StringMember(receipt, "purchaseToken");
    r.ProductId = StringMember(receipt, "productId");
    r.PackageName = StringMember(receipt, "packageName");
    if (r.OrderId.empty() || r.ProductId.empty()) return Invalid("The receipt names no order or no product");
    if (auto state = receipt.find("purchaseState"); state != receipt.end()) {
        // A member of the wrong type is an error and does not fall back to 0; otherwise a state of
        // "1" sent as a string would pass as a completed purchase.
        if (!state->is_number_integer()) return Invalid("The receipt's purchaseState is not a number");
        r.PurchaseState = state->get<int64_t>();
    }
    return r;
}

}  // namespace

// The database, clock and settings are held by reference and must outlive the service; the
// verifier is shared.
ReceiptService::ReceiptService(Storage::Database& database, const Clock& clock, const EconomySettings& settings,
                               std::shared_ptr<const ReceiptVerifier> googlePlayVerifier)
    : database(database), clock(clock), settings(settings), googlePlayVerifier(std::move(googlePlayVerifier)) {}

Result<ReceiptFulfillment> ReceiptService::ValidateGooglePlayPurchase(std::string_view playFabId,
                                                                      const GooglePlayPurchase& purchase) const {
    // Verifies the exact bytes received, before any parsing, so no field of an unsigned receipt
    // influences what follows.
    if (Status signature = googlePlayVerifier->Verify(purchase.ReceiptJson, purchase.Signature); !signature)
        return signature.Error();
    Result<PlayReceipt> read = ReadReceipt(purchase.ReceiptJson);
    if (!read) return read.Error();
    const PlayReceipt& receipt = read.Value();
    // An empty configured name turns this check off. When one is set, a receipt without a package
    // name fails too.
    if (!settings.GooglePlayPackageName.empty() && receipt.PackageName != settings.GooglePlayPackageName)
        return Invalid("The receipt is for another app");
    if (receipt.PurchaseState == 1) return CoreError(ErrorKind::ReceiptCancelled, "The purchase was cancelled");
    if (receipt.PurchaseState != 0) return Invalid("The purchase is not completed");

    Utility::DateTime now = clock.Now();
    return InTransaction<ReceiptFulfillment>(
        database, Storage::TransactionMode::ReadWrite, [&](Storage::Transaction& tx) -> Result<ReceiptFulfillment> {
            // The key is the provider and the order, without the player, so a repeat by the same
            // player and a try by another both end here. Coming before the catalog lookup, it
            // gives the same answer even if the product has since left the catalog.
            if (tx.Economy().FindReceipt(GooglePlayProvider, receipt.OrderId))
                return CoreError(ErrorKind::ReceiptAlreadyUsed, "The receipt was already redeemed");
            Result<std::string> version = CatalogService::ResolveCatalogVersion(tx, purchase.CatalogVersion);
            if (!version) return version.Error();
            std::optional<Storage::ContentDocumentRecord> document =
                tx.Economy().FindCatalogItem(version.Value(), receipt.ProductId);
            if (!document)
                return CoreError(ErrorKind::NoMatchingCatalogItemForReceipt,
                                 "No catalog item matches product " + receipt.ProductId);
            Result<CatalogItemData> item = CatalogItemFromDocument(document->Document);
            if (!item) return item.Error();
            // The presence of a real-money price is what makes an item redeemable; the amount is
            // not compared with anything in the receipt or the request.
            auto price = item.Value().VirtualCurrencyPrices.find(RealMoneyCode);
            if (price == item.Value().VirtualCurrencyPrices.end())
                return CoreError(ErrorKind::NoMatchingCatalogItemForReceipt,
                                 "Item " + receipt.ProductId + " is not sold for real money");

            // Nothing is debited, but the granter needs an open wallet for currencies contained in
            // the item.
            WalletLedger wallet(tx, std::string(playFabId), now);
            if (Status opened = wallet.Open(); !opened) return opened.Error();
            ReceiptFulfillment fulfillment;
            ItemGranter granter(tx, wallet, std::string(playFabId), version.Value(), now);
            Status granted = granter.Grant(item.Value(), UnitPrice{RealMoneyCode, price->second},
                                           "Google Play order " + receipt.OrderId, fulfillment.FulfilledItems);
            if (!granted) return granted.Error();
            // Reached only after a successful grant, and part of the same transaction, so an order
            // is marked as used together with its items.
            tx.Economy().InsertReceipt(Storage::ReceiptRecord{GooglePlayProvider, receipt.OrderId,
                                                              std::string(playFabId), receipt.ProductId, now});
            // The client's price and currency are taken only as a pair. A price of 499 without a
            // currency code is ignored, and the catalog's amount is recorded in USD, the unit of
            // real-money prices. Neither choice affects what was granted.
            bool fromRequest = purchase.PurchasePrice.has_value() && !purchase.CurrencyCode.empty();
            fulfillment.RecordedPriceSource = fromRequest ? "Request" : "Catalog";
            fulfillment.RecordedTransactionCurrency = fromRequest ? purchase.CurrencyCode : "USD";
            fulfillment.RecordedTransactionTotal = fromRequest ? *purchase.PurchasePrice : price->second;
            return fulfillment;
        });
}

}  // namespace Backend::Economy
