// DevelopmentStore: a real-money store for self-hosted and development builds — every purchase
// succeeds at once with a Play-shaped receipt signed by a local Ed25519 key, which the
// backend's development receipt verifier accepts when it holds the matching public key.
//
// The secret key (128 hex digits) comes from configuration (UMBRAK_DEV_RECEIPT_SECRET_KEY),
// never from code; without a valid one, Initialize fails and nothing can be bought. Main
// thread only; answers are posted to the main-thread queue, which must outlive this object.
#pragma once

#include <map>
#include <string>

#include "platform/IPlatformStore.h"

namespace Engine {
class MainThreadQueue;
}

namespace Platform {

struct DevelopmentStoreSettings {
    std::string SecretKeyHex;
    std::string PackageName = "com.umbrak.game";
};

class DevelopmentStore final : public IPlatformStore {
public:
    DevelopmentStore(DevelopmentStoreSettings settings, Engine::MainThreadQueue& queue);
    ~DevelopmentStore() override;

    void Initialize(std::vector<StoreProduct> products, DoneCallback onDone) override;
    bool IsInitialized() const override { return initialized; }
    void Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) override;
    std::string LocalizedPrice(const std::string& productId) const override;

private:
    DevelopmentStoreSettings settings;
    Engine::MainThreadQueue& queue;
    std::map<std::string, StoreProduct> products;
    std::string secretKey;  // 64 raw bytes once initialized
    bool initialized = false;
};

}  // namespace Platform
