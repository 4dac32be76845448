/*
 * Sells products locally: each purchase becomes a JSON receipt signed with the configured key and
 * stays on the unfinished list until FinishPurchase removes it. The constructor loads that list
 * from disk, Initialize checks the key, takes the products and reports receipts left from earlier
 * runs, and only then does Buy work. Buy and FinishPurchase change the list in memory first and
 * then write it whole through Save.
 */
#include "platform/DevelopmentStore.h"

#include <sodium.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/EngineLog.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/AtomicFile.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

// sodium_bin2hex writes a terminating zero, hence the extra character that is dropped again: 8
// bytes give 16 digits from a buffer of 17.
std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

// A missing key and a value of another type both give an empty string, which lets Load find bad
// entries with plain empty() checks.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

DevelopmentStore::DevelopmentStore(DevelopmentStoreSettings settings, Engine::MainThreadQueue& queue)
    : settings(std::move(settings)), queue(queue) {
    Load();
}

// Wipes the raw signing key before its memory is released. It is empty when Initialize never
// succeeded.
DevelopmentStore::~DevelopmentStore() {
    if (!secretKey.empty()) sodium_memzero(secretKey.data(), secretKey.size());
}

void DevelopmentStore::Load() {
    if (settings.PurchasesFile.empty()) return;
    std::ifstream in(settings.PurchasesFile);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the warning below.
    const Json document = Json::parse(text.str(), nullptr, false);
    const auto list = document.is_object() ? document.find("purchases") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        Engine::EngineLog::Warning("unfinished purchases " + settings.PurchasesFile.string() +
                                   " are unreadable; starting with none");
        return;
    }
    size_t skipped = 0;
    for (const Json& item : *list) {
        StoreReceipt receipt;
        if (item.is_object()) {
            receipt.TransactionId = Text(item, "transactionId");
            receipt.ProductId = Text(item, "productId");
            receipt.ReceiptJson = Text(item, "receiptJson");
            receipt.Signature = Text(item, "signature");
        }
        // The product id may be empty, but an entry without its transaction id, receipt or
        // signature is dropped. The next Save writes the list without it.
        if (receipt.TransactionId.empty() || receipt.ReceiptJson.empty() || receipt.Signature.empty()) {
            ++skipped;
            continue;
        }
        unfinished.push_back(std::move(receipt));
    }
    if (skipped > 0)
        Engine::EngineLog::Warning("unfinished purchases " + settings.PurchasesFile.string() + ": " +
                                   std::to_string(skipped) + " unreadable entries skipped");
}

std::string DevelopmentStore::Save() const {
    // Without a file the list lives in memory only, which counts as success, so Buy goes ahead.
    if (settings.PurchasesFile.empty()) return {};
    Json list = Json::array();
    for (const StoreReceipt& r : unfinished)
        list.push_back({{"transactionId", r.TransactionId},
                        {"productId", r.ProductId},
                        {"receiptJson", r.ReceiptJson},
                        {"signature", r.Signature}});
    const Json document = {{"version", 1}, {"purchases", std::move(list)}};
    // Invalid UTF-8 is replaced instead of making dump throw.
    return WriteFileAtomically(settings.PurchasesFile,
                               document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

// Set the unfinished purchase handler before this call: receipts from earlier runs are posted only
// here, and only when the key was accepted. On failure the product list is not taken over, so
// prices stay empty as well.
void DevelopmentStore::Initialize(std::vector<StoreProduct> list, DoneCallback onDone) {
    std::string error;
    if (sodium_init() < 0) {
        error = "the crypto library cannot start";
    } else {
        // The key is 64 raw bytes, so its hex text must have 128 digits. The decoded length is
        // checked too, because decoding stops at the first character that is not a hex digit.
        std::string raw(crypto_sign_SECRETKEYBYTES, '\0');
        size_t length = 0;
        const std::string& hex = settings.SecretKeyHex;
        if (hex.empty()) {
            // A configuration choice, not a fault: only real-money purchases depend on the key.
            error = "no development receipt signing key is configured, so real-money purchases are off "
                    "(everything else works; umbrak-server dev-keys makes a key pair)";
        } else if (hex.size() != raw.size() * 2 ||
            sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), hex.data(), hex.size(), nullptr,
                           &length, nullptr) != 0 ||
            length != raw.size()) {
            error = "the development receipt signing key is not 128 hex digits, so real-money purchases are off";
        } else {
            secretKey = std::move(raw);
            // A product id that occurs twice keeps the later entry.
            for (auto& product : list) products[product.ProductId] = product;
            initialized = true;
        }
    }
    // The error text is copied into the task, since the local is gone by the time the task runs.
    if (onDone) queue.Post([onDone = std::move(onDone), ok = error.empty(), error] { onDone(ok, error); });
    // Nothing can be bought before this, so every unfinished purchase is an earlier run's. The
    // task holds copies: the store may be gone when it runs.
    if (initialized && unfinishedHandler && !unfinished.empty())
        queue.Post([handler = unfinishedHandler, receipts = unfinished] {
            for (const StoreReceipt& receipt : receipts) handler(receipt);
        });
}

void DevelopmentStore::Buy(const std::string& productId, ReceiptCallback onSuccess, ErrorCallback onError) {
    std::string error;
    // The initialized check also guarantees that secretKey holds a full key for the signing below.
    if (!initialized) error = "the store is not initialized";
    else if (!products.count(productId)) error = "unknown product " + productId;
    if (!error.empty()) {
        if (onError) queue.Post([onError = std::move(onError), error] { onError(error); });
        return;
    }
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The order id doubles as the transaction id by which FinishPurchase finds the receipt; its 8
    // random bytes keep purchases apart.
    const std::string orderId = "DEV." + RandomHex(8);
    nlohmann::json receipt = {{"orderId", orderId},
                              {"packageName", settings.PackageName},
                              {"productId", productId},
                              {"purchaseTime", now.count()},
                              {"purchaseState", 0},
                              {"purchaseToken", RandomHex(16)}};
    StoreReceipt result;
    result.ProductId = productId;
    result.TransactionId = orderId;
    // The signature covers exactly these bytes. The string must be stored and passed on unchanged,
    // because parsing and dumping it again could alter the text and break the signature.
    result.ReceiptJson = receipt.dump();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(result.ReceiptJson.data()),
                         result.ReceiptJson.size(), reinterpret_cast<const unsigned char*>(secretKey.data()));
    // A 64-byte signature takes 88 base64 characters with padding, plus one for the terminating
    // zero that is cut off below.
    std::string text(sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), signature, sizeof signature, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    result.Signature = std::move(text);

    // The receipt joins the list before Save because Save writes the list as it stands. If writing
    // fails, pop_back takes off this same entry, as nothing else was added in between.
    unfinished.push_back(result);
    if (std::string failure = Save(); !failure.empty()) {
        unfinished.pop_back();
        Engine::EngineLog::Warning("purchase of " + productId + " not recorded: " + failure);
        error = "the purchase could not be recorded";
        if (onError) queue.Post([onError = std::move(onError), error] { onError(error); });
        return;
    }
    // Success is posted only after the receipt is recorded, so a crash before the callback runs
    // leaves it for the next start to report.
    if (onSuccess) queue.Post([onSuccess = std::move(onSuccess), result = std::move(result)] { onSuccess(result); });
}

void DevelopmentStore::FinishPurchase(const std::string& transactionId) {
    // An unknown or already finished id removes nothing and returns without rewriting the file, so
    // repeated calls do no harm.
    if (std::erase_if(unfinished, [&](const StoreReceipt& r) { return r.TransactionId == transactionId; }) == 0)
        return;
    // Still finished in memory; should the next start read it again, the backend answers that
    // the order was redeemed and the game finishes it then.
    if (std::string failure = Save(); !failure.empty())
        Engine::EngineLog::Warning("finished purchase " + transactionId + " not recorded: " + failure);
}

// Gives an empty string for an unknown product and before a successful Initialize.
std::string DevelopmentStore::LocalizedPrice(const std::string& productId) const {
    auto it = products.find(productId);
    return it == products.end() ? std::string() : it->second.LocalizedPrice;
}

}  // namespace Platform
