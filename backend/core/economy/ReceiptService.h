// ReceiptService: grants real-money items bought through Google Play (ValidateGooglePlayPurchase).
//
// The receipt is Play's purchase JSON and its signature. It must be signed (ReceiptVerifier:
// InvalidReceipt), name this title's package when one is configured (InvalidReceipt), be a
// completed purchase (cancelled: ReceiptCancelled; pending: InvalidReceipt), and name a catalog
// item with a real-money ("RM") price (NoMatchingCatalogItemForReceipt). Each order is granted
// once: the order id is recorded in the transaction of the grant, and a receipt whose order was
// already redeemed — by anyone — fails with ReceiptAlreadyUsed. Thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/ItemGranter.h"

namespace Backend {
class Clock;
namespace Storage {
class Database;
}
}  // namespace Backend

namespace Backend::Economy {

struct EconomySettings;
class ReceiptVerifier;

struct GooglePlayPurchase {
    std::string ReceiptJson;
    std::string Signature;
    std::string CatalogVersion;            // empty: the default catalog
    std::string CurrencyCode;              // what the player paid in (ISO), for the record
    std::optional<uint32_t> PurchasePrice; // in the currency's minor unit, for the record
};

struct ReceiptFulfillment {
    std::vector<GrantedItem> FulfilledItems;
    std::string RecordedPriceSource;         // "Request" when the client gave its price, else "Catalog"
    std::string RecordedTransactionCurrency;
    uint32_t RecordedTransactionTotal = 0;
};

class ReceiptService {
public:
    static constexpr const char* GooglePlayProvider = "GooglePlay";

    ReceiptService(Storage::Database& database, const Clock& clock, const EconomySettings& settings,
                   std::shared_ptr<const ReceiptVerifier> googlePlayVerifier);

    Result<ReceiptFulfillment> ValidateGooglePlayPurchase(std::string_view playFabId,
                                                          const GooglePlayPurchase& purchase) const;

private:
    Storage::Database& database;
    const Clock& clock;
    const EconomySettings& settings;
    std::shared_ptr<const ReceiptVerifier> googlePlayVerifier;
};

}  // namespace Backend::Economy
