/*
 * Wraps libsodium in functions that take string views. Each public function calls EnsureSodium
 * first, so callers need no set-up step. Random values and digests come back as hex text, whereas
 * HmacSha256 and Base64UrlDecode return raw bytes that may contain zeros, so those must be handled
 * by length and encoded before they go into text.
 */
#include "backend/core/Crypto.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

namespace Backend::Crypto {

namespace {

void EnsureSodium() {
    // A static local is initialised once even when several threads arrive together. sodium_init
    // returns 1 if the library was already initialised, so only a negative result is a failure.
    static const bool ready = [] {
        if (sodium_init() < 0) std::abort();  // no entropy source: nothing safe can run
        return true;
    }();
    (void)ready;
}

std::string Hex(const unsigned char* data, size_t size, bool upper) {
    static const char lower[] = "0123456789abcdef";
    static const char upperDigits[] = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lower;
    std::string out(size * 2, '0');
    // The high four bits come first: byte 0x3f becomes "3f".
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 0xf];
    }
    return out;
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::string RandomHex(size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return Hex(buffer.data(), buffer.size(), false);
}

std::string RandomUpperHex(size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return Hex(buffer.data(), buffer.size(), true);
}

// No key or salt goes in, so equal input gives an equal digest and a stored digest can be looked
// up again. The 32 bytes become 64 hex digits.
std::string Digest(std::string_view data) {
    EnsureSodium();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, Bytes(data), data.size(), nullptr, 0);
    return Hex(out, sizeof out, false);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    EnsureSodium();
    // Comparing digests keeps the time independent of the lengths too.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, Bytes(a), a.size(), nullptr, 0);
    crypto_generichash(db, sizeof db, Bytes(b), b.size(), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

std::optional<std::string> HashPassword(std::string_view password, uint64_t opsLimit, size_t memLimit) {
    EnsureSodium();
    char out[crypto_pwhash_STRBYTES];
    // libsodium refuses costs below its minimum, so lower settings are raised to it instead of
    // making the hash fail.
    if (opsLimit < crypto_pwhash_OPSLIMIT_MIN) opsLimit = crypto_pwhash_OPSLIMIT_MIN;
    if (memLimit < crypto_pwhash_MEMLIMIT_MIN) memLimit = crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit, memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out);
}

// Salt and cost are read from the hash string itself, so hashes made under earlier cost settings
// still verify.
bool VerifyPassword(std::string_view hash, std::string_view password) {
    EnsureSodium();
    // crypto_pwhash_STRBYTES counts the terminating NUL, so a hash of that length or longer cannot
    // be one of ours.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    // A string_view need not end in NUL, but libsodium reads the hash as a C string.
    std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string HmacSha256(std::string_view key, std::string_view message) {
    EnsureSodium();
    // HMAC with a key of any length: hash long keys first, as HMAC itself does.
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, Bytes(key), key.size());
    crypto_auth_hmacsha256_update(&state, Bytes(message), message.size());
    unsigned char out[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&state, out);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string Base64UrlEncode(std::string_view data) {
    EnsureSodium();
    const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The computed length includes the NUL: three bytes of data give 5, and the resize below
    // leaves the 4 characters.
    std::string out(sodium_base64_encoded_len(data.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), Bytes(data), data.size(), variant);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    EnsureSodium();
    // Decoded data is never longer than its base64 text, so this size is enough; 4 characters
    // yield 3 bytes, and the resize trims the rest.
    std::string out(text.size(), '\0');
    size_t length = 0;
    // With no end pointer passed, leftover characters such as padding make the call fail instead
    // of ending the decode early.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

}  // namespace Backend::Crypto
