// DevelopmentReceiptVerifier: accepts receipts signed with a local Ed25519 key, so real-money
// purchases can be exercised on a self-hosted server without Google Play.
//
// The signature is the standard base64 of the 64-byte detached Ed25519 signature of the receipt
// JSON's bytes, the same encoding Play uses for its own signatures. Only the public key lives on
// the server (UMBRAK_DEV_RECEIPT_PUBLIC_KEY, 64 hex digits); without it every receipt is
// refused. Thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "backend/core/economy/ReceiptVerifier.h"

namespace Backend::Economy {

struct DevelopmentReceiptKeys {
    std::string PublicKeyHex;  // 64 hex digits
    std::string SecretKeyHex;  // 128 hex digits
};

class DevelopmentReceiptVerifier final : public ReceiptVerifier {
public:
    // An empty or malformed key refuses every receipt.
    explicit DevelopmentReceiptVerifier(std::string_view publicKeyHex);

    Status Verify(std::string_view receiptJson, std::string_view signature) const override;

    // For tools and tests: a new key pair, and a signature made with its secret key.
    static DevelopmentReceiptKeys GenerateKeys();
    static std::string Sign(std::string_view secretKeyHex, std::string_view receiptJson);

private:
    std::string publicKey;  // 32 raw bytes; empty: none configured
};

}  // namespace Backend::Economy
