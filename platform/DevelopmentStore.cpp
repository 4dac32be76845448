#include "platform/DevelopmentStore.h"

#include <sodium.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"

namespace Platform {

namespace {

std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

}  // namespace

DevelopmentStore::DevelopmentStore(DevelopmentStoreSettings settings, Engine::MainThreadQueue& queue)
    : settings(std::move(settings)), queue(queue) {}

DevelopmentStore::~DevelopmentStore() {
    if (!secretKey.empty()) sodium_memzero(secretKey.data(), secretKey.size());
}

void DevelopmentStore::Initialize(std::vector<StoreProduct> list, DoneCallback onDone) {
    std::string error;
    if (sodium_init() < 0) {
        error = "the crypto library cannot start";
    } else {
        std::string raw(crypto_sign_SECRETKEYBYTES, '\0');
        size_t length = 0;
        const std::string& hex = settings.SecretKeyHex;
        if (hex.size() != raw.size() * 2 ||
            sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), hex.data(), hex.size(), nullptr,
                           &length, nullptr) != 0 ||
            length != raw.size()) {
            error = "the development store has no valid signing key";
        } else {
            secretKey = std::move(raw);
            for (auto& product : list) products[product.ProductId] = product;
            initialized = true;
        }
    }
    if (onDone) queue.Post([onDone = std::move(onDone), ok = error.empty(), error] { onDone(ok, error); });
}

void DevelopmentStore::Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) {
    std::string error;
    if (!initialized) error = "the store is not initialized";
    else if (!products.count(productId)) error = "unknown product " + productId;
    if (!error.empty()) {
        if (onError) queue.Post([onError = std::move(onError), error] { onError(error); });
        return;
    }
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    nlohmann::json receipt = {{"orderId", "DEV." + RandomHex(8)},
                              {"packageName", settings.PackageName},
                              {"productId", productId},
                              {"purchaseTime", now.count()},
                              {"purchaseState", 0},
                              {"purchaseToken", RandomHex(16)}};
    StoreReceipt result;
    result.ProductId = productId;
    result.ReceiptJson = receipt.dump();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(result.ReceiptJson.data()),
                         result.ReceiptJson.size(), reinterpret_cast<const unsigned char*>(secretKey.data()));
    std::string text(sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), signature, sizeof signature, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    result.Signature = std::move(text);
    if (onSuccess) queue.Post([onSuccess = std::move(onSuccess), result = std::move(result)] { onSuccess(result); });
}

std::string DevelopmentStore::LocalizedPrice(const std::string& productId) const {
    auto it = products.find(productId);
    return it == products.end() ? std::string() : it->second.LocalizedPrice;
}

}  // namespace Platform
