// IPlatformStore: the platform's store for real-money products — set up with the configured
// products, buy one by id (the answer is a signed receipt for the backend to verify), read a
// product's localized price.
//
// A bought purchase stays unfinished until the game finishes it (FinishPurchase), which it does
// only once the backend has granted it or can never grant it: the player has paid, so a receipt
// whose validation failed on the way must not be lost. Unfinished purchases outlive the process;
// the ones left by an earlier run are handed to the game again once the store has initialised,
// and UnfinishedPurchases lists them all at any time.
//
// Main thread only; every answer arrives later on the main thread, never inside the call.
// FakePlatformStore is the fake: it answers what the test set, when the test says so.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Platform {

struct StoreProduct {
    std::string ProductId;
    std::string LocalizedPrice;  // "€0.99"
};

struct StoreReceipt {
    std::string ProductId;
    std::string TransactionId;  // the store's id of this purchase (Play's order id)
    std::string ReceiptJson;    // the purchase data, as the store signed it
    std::string Signature;      // standard base64
};

class IPlatformStore {
public:
    using DoneCallback = std::function<void(bool ok, const std::string& error)>;
    using ReceiptCallback = std::function<void(const StoreReceipt&)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    virtual ~IPlatformStore() = default;
    virtual void Initialize(std::vector<StoreProduct> products, DoneCallback onDone) = 0;
    virtual bool IsInitialized() const = 0;
    // The receipt handed to `onSuccess` is already among the unfinished purchases.
    virtual void Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) = 0;
    // Empty for a product the store does not know.
    virtual std::string LocalizedPrice(const std::string& productId) const = 0;

    // Set before Initialize: once the store has initialised, each purchase an earlier run left
    // unfinished is passed to it (later, on the main thread).
    virtual void SetUnfinishedPurchaseHandler(ReceiptCallback handler) = 0;
    // Every purchase not finished yet, oldest first.
    virtual std::vector<StoreReceipt> UnfinishedPurchases() const = 0;
    // The purchase is done with: the store forgets it. An unknown id is ignored.
    virtual void FinishPurchase(const std::string& transactionId) = 0;
};

class FakePlatformStore final : public IPlatformStore {
public:
    void Initialize(std::vector<StoreProduct> list, DoneCallback onDone) override {
        for (auto& product : list) products[product.ProductId] = product;
        initialized = true;
        if (onDone) onDone(true, {});
        if (unfinishedHandler)
            for (const StoreReceipt& receipt : std::vector<StoreReceipt>(unfinished)) unfinishedHandler(receipt);
    }
    bool IsInitialized() const override { return initialized; }
    void Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) override {
        Bought.push_back(productId);
        pending.push_back({productId, std::move(onSuccess), std::move(onError)});
    }
    std::string LocalizedPrice(const std::string& productId) const override {
        auto it = products.find(productId);
        return it == products.end() ? std::string() : it->second.LocalizedPrice;
    }
    void SetUnfinishedPurchaseHandler(ReceiptCallback handler) override { unfinishedHandler = std::move(handler); }
    std::vector<StoreReceipt> UnfinishedPurchases() const override { return unfinished; }
    void FinishPurchase(const std::string& transactionId) override {
        std::erase_if(unfinished, [&](const StoreReceipt& r) { return r.TransactionId == transactionId; });
        Finished.push_back(transactionId);
    }

    // Completes the oldest purchase: with `receipt` (then unfinished) when `error` is empty,
    // else with the error.
    bool Complete(const StoreReceipt& receipt, const std::string& error = {}) {
        if (pending.empty()) return false;
        Pending p = std::move(pending.front());
        pending.erase(pending.begin());
        if (error.empty()) unfinished.push_back(receipt);
        if (error.empty() && p.OnSuccess) p.OnSuccess(receipt);
        if (!error.empty() && p.OnError) p.OnError(error);
        return true;
    }
    // A purchase an earlier run left unfinished (set before Initialize to have it handed over).
    void AddUnfinished(StoreReceipt receipt) { unfinished.push_back(std::move(receipt)); }

    std::vector<std::string> Bought;
    std::vector<std::string> Finished;

private:
    struct Pending {
        std::string ProductId;
        ReceiptCallback OnSuccess;
        ErrorCallback OnError;
    };
    std::map<std::string, StoreProduct> products;
    std::vector<Pending> pending;
    std::vector<StoreReceipt> unfinished;
    ReceiptCallback unfinishedHandler;
    bool initialized = false;
};

}  // namespace Platform
