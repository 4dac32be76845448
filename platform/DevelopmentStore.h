// DevelopmentStore: a real-money store for self-hosted and development builds — every purchase
// succeeds at once with a Play-shaped receipt signed by a local Ed25519 key, which the
// backend's development receipt verifier accepts when it holds the matching public key.
//
// The secret key (128 hex digits) comes from configuration, never from code: the game passes
// UMBRAK_DEV_STORE_KEY against a server, its own key against the embedded backend. Without a
// valid one, Initialize fails with a message saying whether the key is missing (real-money
// purchases are off, nothing else is affected) or malformed, and nothing can be bought. Main
// thread only; answers are posted to the main-thread queue, which must outlive this object.
//
// Unfinished purchases are kept in one JSON file (PurchasesFile; empty: in memory only), read
// at construction — a missing file is none, a damaged one is none with a warning — and
// rewritten whole after each change through WriteFileAtomically, so a crash leaves the old or
// the new list. A purchase whose receipt cannot be written fails: a receipt the next start
// would not have is never handed out.
//
// Format: {"version":1,"purchases":[{"transactionId","productId","receiptJson","signature"}, …]}
// oldest first.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/IPlatformStore.h"

namespace Engine {
class MainThreadQueue;
}

namespace Platform {

struct DevelopmentStoreSettings {
    std::string SecretKeyHex;
    std::string PackageName = "com.umbrak.game";
    std::filesystem::path PurchasesFile;
};

class DevelopmentStore final : public IPlatformStore {
public:
    static constexpr const char* DefaultPurchasesFileName = "purchases.json";

    DevelopmentStore(DevelopmentStoreSettings settings, Engine::MainThreadQueue& queue);
    ~DevelopmentStore() override;

    void Initialize(std::vector<StoreProduct> products, DoneCallback onDone) override;
    bool IsInitialized() const override { return initialized; }
    void Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) override;
    std::string LocalizedPrice(const std::string& productId) const override;

    void SetUnfinishedPurchaseHandler(ReceiptCallback handler) override { unfinishedHandler = std::move(handler); }
    std::vector<StoreReceipt> UnfinishedPurchases() const override { return unfinished; }
    void FinishPurchase(const std::string& transactionId) override;

private:
    void Load();
    // Empty on success, else what failed.
    std::string Save() const;

    DevelopmentStoreSettings settings;
    Engine::MainThreadQueue& queue;
    std::map<std::string, StoreProduct> products;
    std::string secretKey;  // 64 raw bytes once initialized
    bool initialized = false;
    std::vector<StoreReceipt> unfinished;
    ReceiptCallback unfinishedHandler;
};

}  // namespace Platform
