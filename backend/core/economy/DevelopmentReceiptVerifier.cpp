/*
 * Checks and makes detached signatures over receipt text with libsodium. The constructor decodes
 * the public key once, and an empty publicKey is the one sign of failure that Verify looks at.
 * GenerateKeys and Sign are static and do not touch that key; what Sign returns is in the form
 * Verify expects.
 */
#include "backend/core/economy/DevelopmentReceiptVerifier.h"


#include <sodium.h>

namespace Backend::Economy {

namespace {

// sodium_init returns 0 the first time and 1 when already initialised, so both count as ready. The
// static makes it run once, even with several threads.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Returns an empty string on malformed input. Because an end pointer is passed, sodium_hex2bin
// does not fail on a bad character but stops there: one at index 10 of 64 digits leaves 5 bytes,
// which the length check catches.
std::string FromHex(std::string_view hex, size_t bytes) {
    std::string raw(bytes, '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (hex.size() != 2 * bytes ||
        sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), bytes, hex.data(), hex.size(), nullptr, &length,
                       &end) != 0 ||
        length != bytes)
        return {};
    return raw;
}

std::string ToHex(const unsigned char* data, size_t bytes) {
    // sodium_bin2hex also writes a terminating zero; the extra byte makes room for it and is
    // removed again below.
    std::string hex(2 * bytes + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, bytes);
    hex.pop_back();
    return hex;
}

}  // namespace

DevelopmentReceiptVerifier::DevelopmentReceiptVerifier(std::string_view publicKeyHex) {
    if (Ready()) publicKey = FromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
}

Status DevelopmentReceiptVerifier::Verify(std::string_view receiptJson, std::string_view signature) const {
    if (publicKey.empty())
        return CoreError(ErrorKind::InvalidReceipt, "Receipt validation is not configured on this server");
    unsigned char raw[crypto_sign_BYTES];
    size_t length = 0;
    // With no ignore set and no end pointer, whitespace or trailing characters make decoding fail.
    // The length check refuses signatures that are too short.
    if (sodium_base642bin(raw, sizeof raw, signature.data(), signature.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof raw)
        return CoreError(ErrorKind::InvalidReceipt, "The receipt signature is not valid");
    // The signature covers the exact bytes of receiptJson, so JSON that was parsed and written out
    // again may no longer match.
    if (crypto_sign_verify_detached(raw, reinterpret_cast<const unsigned char*>(receiptJson.data()), receiptJson.size(),
                                    reinterpret_cast<const unsigned char*>(publicKey.data())) != 0)
        return CoreError(ErrorKind::InvalidReceipt, "The receipt signature is not valid");
    return Status::Success();
}

DevelopmentReceiptKeys DevelopmentReceiptVerifier::GenerateKeys() {
    Ready();
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    DevelopmentReceiptKeys keys{ToHex(pk, sizeof pk), ToHex(sk, sizeof sk)};
    sodium_memzero(sk, sizeof sk);
    return keys;
}

// Returns an empty string when the secret key is not 128 hex digits.
std::string DevelopmentReceiptVerifier::Sign(std::string_view secretKeyHex, std::string_view receiptJson) {
    Ready();
    std::string secret = FromHex(secretKeyHex, crypto_sign_SECRETKEYBYTES);
    if (secret.empty()) return {};
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(receiptJson.data()),
                         receiptJson.size(), reinterpret_cast<const unsigned char*>(secret.data()));
    sodium_memzero(secret.data(), secret.size());
    // 64 bytes give 88 base64 characters plus a terminating zero, so 89 are reserved and the text
    // is cut at the zero.
    std::string text(sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), signature, sizeof signature, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

}  // namespace Backend::Economy
