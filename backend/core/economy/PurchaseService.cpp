/*
 * Sells one catalog item for virtual currency inside a single read-write transaction. Control runs
 * from lookups to price checks, then to the gate claim, the debit and the grant, and the first
 * step that fails ends the purchase with its error. The checks that need no player data come
 * first, so a wrong item or price is refused before the wallet is opened. One WalletLedger serves
 * both the debit and the granter.
 */
#include "backend/core/economy/PurchaseService.h"

#include "backend/core/Clock.h"
#include "backend/core/InTransaction.h"
#include "backend/core/economy/CatalogService.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/core/economy/GateRewardClaims.h"
#include "backend/core/economy/VirtualCurrencyData.h"
#include "backend/core/economy/WalletLedger.h"
#include "backend/storage/Database.h"
#include "backend/storage/Transaction.h"

namespace Backend::Economy {

// Both arguments are kept as references, so they must outlive the service.
PurchaseService::PurchaseService(Storage::Database& database, const Clock& clock) : database(database), clock(clock) {}

Result<std::vector<GrantedItem>> PurchaseService::Purchase(std::string_view playFabId,
                                                           const PurchaseRequest& request) const {
    // Read once, so that the gate claim, the wallet's recharge and the granted items all work from
    // the same instant.
    Utility::DateTime now = clock.Now();
    using Items = std::vector<GrantedItem>;
    return InTransaction<Items>(database, Storage::TransactionMode::ReadWrite, [&](Storage::Transaction& tx) -> Result<Items> {
        Result<std::string> version = CatalogService::ResolveCatalogVersion(tx, request.CatalogVersion);
        if (!version) return version.Error();
        std::optional<Storage::ContentDocumentRecord> document = tx.Economy().FindCatalogItem(version.Value(), request.ItemId);
        if (!document) return CoreError(ErrorKind::ItemNotFound, "Item " + request.ItemId + " not found");
        Result<CatalogItemData> item = CatalogItemFromDocument(document->Document);
        if (!item) return item.Error();

        // A copy, because a store entry may replace the whole map. The two are not merged: with
        // catalog prices AA 100 and BB 5 and a store entry of AA 80, paying in BB fails as having
        // no price.
        CurrencyAmounts prices = item.Value().VirtualCurrencyPrices;
        if (!request.StoreId.empty()) {
            if (!tx.Economy().FindStore(version.Value(), request.StoreId))
                return CoreError(ErrorKind::StoreNotFound, "Store " + request.StoreId + " not found");
            bool sold = false;
            for (const Storage::ContentDocumentRecord& record : tx.Economy().ListStoreItems(version.Value(), request.StoreId)) {
                if (record.Id != request.ItemId) continue;
                Result<StoreItemData> entry = StoreItemFromDocument(record.Document);
                if (!entry) return entry.Error();
                if (!entry.Value().VirtualCurrencyPrices.empty()) prices = entry.Value().VirtualCurrencyPrices;
                // Set even when the entry has no prices of its own; the item is then sold here at
                // the catalog's prices.
                sold = true;
                break;
            }
            if (!sold)
                return CoreError(ErrorKind::ItemNotFound,
                                 "Item " + request.ItemId + " is not sold in store " + request.StoreId);
        }

        auto price = prices.find(request.VirtualCurrency);
        if (price == prices.end())
            return CoreError(ErrorKind::WrongVirtualCurrency,
                             "Item " + request.ItemId + " has no price in " + request.VirtualCurrency);
        if (request.VirtualCurrency == RealMoneyCode)
            return CoreError(ErrorKind::WrongVirtualCurrency,
                             "Item " + request.ItemId + " is paid with real money through the platform store");
        // The match must be exact in both directions: a client still showing 80 when the price is
        // now 100, or 100 when it is now 80, is refused instead of being charged an amount it did
        // not show.
        if (price->second != request.Price)
            return CoreError(ErrorKind::WrongPrice, "The price of " + request.ItemId + " is " +
                                                        std::to_string(price->second) + " " + request.VirtualCurrency);

        // A gate reward costs nothing: what limits it is the gate it is claimed for.
        if (std::optional<std::vector<int64_t>> gates = GateRewardClaims::GatesOf(item.Value()))
            if (Status claimed = GateRewardClaims::Claim(tx, std::string(playFabId), item.Value(), *gates, now); !claimed)
                return claimed.Error();

        WalletLedger wallet(tx, std::string(playFabId), now);
        if (Status opened = wallet.Open(); !opened) return opened.Error();
        // The debit precedes the grant, so currencies bundled in the item cannot help to pay for
        // it: with a balance of 50, a price of 80 fails even if the bundle holds 100. A price of 0
        // still goes through here, which rejects a currency that is not defined.
        Result<BalanceChange> paid = wallet.Debit(request.VirtualCurrency, price->second);
        if (!paid) return paid.Error();

        Items granted;
        ItemGranter granter(tx, wallet, std::string(playFabId), version.Value(), now);
        Status status = granter.Grant(item.Value(), UnitPrice{request.VirtualCurrency, price->second}, std::string(), granted);
        if (!status) return status.Error();
        return granted;
    });
}

}  // namespace Backend::Economy
