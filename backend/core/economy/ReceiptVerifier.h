// ReceiptVerifier: decides whether a store receipt really comes from the store.
//
// Google Play signs the purchase JSON it hands the app; the production verifier checks that
// signature (RSA, the title's Play licence key), the development one a local Ed25519 key. Both
// only judge the signature: what the receipt says is read by ReceiptService. Implementations
// are thread-safe.
#pragma once

#include <string_view>

#include "backend/core/Result.h"

namespace Backend::Economy {

class ReceiptVerifier {
public:
    virtual ~ReceiptVerifier() = default;
    // InvalidReceipt when `signature` is not a valid signature of exactly `receiptJson`.
    virtual Status Verify(std::string_view receiptJson, std::string_view signature) const = 0;
};

}  // namespace Backend::Economy
