// IPlatformStore: the platform's store for real-money products — set up with the configured
// products, buy one by id (the answer is a signed receipt for the backend to verify), read a
// product's localized price.
//
// Main thread only; every answer arrives later on the main thread, never inside the call.
// FakePlatformStore is the fake: it answers what the test set, when the test says so.
#pragma once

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
    std::string ReceiptJson;  // the purchase data, as the store signed it
    std::string Signature;    // standard base64
};

class IPlatformStore {
public:
    using DoneCallback = std::function<void(bool ok, const std::string& error)>;
    using ReceiptCallback = std::function<void(const StoreReceipt&)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    virtual ~IPlatformStore() = default;
    virtual void Initialize(std::vector<StoreProduct> products, DoneCallback onDone) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) = 0;
    // Empty for a product the store does not know.
    virtual std::string LocalizedPrice(const std::string& productId) const = 0;
};

class FakePlatformStore final : public IPlatformStore {
public:
    void Initialize(std::vector<StoreProduct> list, DoneCallback onDone) override {
        for (auto& product : list) products[product.ProductId] = product;
        initialized = true;
        if (onDone) onDone(true, {});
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
    // Completes the oldest purchase: with `receipt` when `error` is empty, else with the error.
    bool Complete(const StoreReceipt& receipt, const std::string& error = {}) {
        if (pending.empty()) return false;
        Pending p = std::move(pending.front());
        pending.erase(pending.begin());
        if (error.empty() && p.OnSuccess) p.OnSuccess(receipt);
        if (!error.empty() && p.OnError) p.OnError(error);
        return true;
    }
    std::vector<std::string> Bought;

private:
    struct Pending {
        std::string ProductId;
        ReceiptCallback OnSuccess;
        ErrorCallback OnError;
    };
    std::map<std::string, StoreProduct> products;
    std::vector<Pending> pending;
    bool initialized = false;
};

}  // namespace Platform
