// What the game's platform code asks of libsodium, in the browser build, where there is none.
// sodium_init fails, so the development store reports "the crypto library cannot start" and
// development sign-in mints no token, as on a desktop without the development keys: nothing is
// ever signed here. The encoders (hex, base64) and the random bytes work as libsodium's do;
// signing and MACs are never reached after the failed start, and refuse if they are.
// Header-only; any thread.
#pragma once

#include <sys/random.h>

#include <cstddef>
#include <cstring>

#define crypto_sign_BYTES 64U
#define crypto_sign_PUBLICKEYBYTES 32U
#define crypto_sign_SECRETKEYBYTES 64U
#define crypto_auth_hmacsha256_BYTES 32U
#define sodium_base64_VARIANT_ORIGINAL 1
#define sodium_base64_VARIANT_ORIGINAL_NO_PADDING 3
#define sodium_base64_VARIANT_URLSAFE 5
#define sodium_base64_VARIANT_URLSAFE_NO_PADDING 7
// Room for the text and its terminator, padded or not.
#define sodium_base64_ENCODED_LEN(BIN_LEN, VARIANT) ((((BIN_LEN) + 2U) / 3U) * 4U + 1U)

struct crypto_auth_hmacsha256_state {
    unsigned char unused;
};

inline int sodium_init() {
    return -1;
}

inline void randombytes_buf(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const std::size_t chunk = size < 256 ? size : 256;
        if (getentropy(bytes, chunk) != 0) std::memset(bytes, 0, chunk);
        bytes += chunk;
        size -= chunk;
    }
}

inline void sodium_memzero(void* buffer, std::size_t size) {
    volatile auto* bytes = static_cast<volatile unsigned char*>(buffer);
    while (size-- > 0) *bytes++ = 0;
}

inline char* sodium_bin2hex(char* hex, std::size_t hexSize, const unsigned char* bin, std::size_t binSize) {
    static const char digits[] = "0123456789abcdef";
    if (hexSize < binSize * 2 + 1) return nullptr;
    for (std::size_t i = 0; i < binSize; ++i) {
        hex[2 * i] = digits[bin[i] >> 4];
        hex[2 * i + 1] = digits[bin[i] & 15];
    }
    hex[binSize * 2] = '\0';
    return hex;
}

inline int sodium_hex2bin(unsigned char* bin, std::size_t binMax, const char* hex, std::size_t hexSize, const char*,
                          std::size_t* binSize, const char** end) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 1 < hexSize; i += 2) {
        const int high = value(hex[i]);
        const int low = value(hex[i + 1]);
        if (high < 0 || low < 0) break;
        if (count >= binMax) return -1;
        bin[count++] = static_cast<unsigned char>(high * 16 + low);
    }
    if (binSize != nullptr) *binSize = count;
    if (end != nullptr) *end = hex + i;
    return (end == nullptr && i != hexSize) ? -1 : 0;
}

inline char* sodium_bin2base64(char* b64, std::size_t b64Max, const unsigned char* bin, std::size_t binSize,
                               int variant) {
    const char* alphabet = (variant & 4) != 0 ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                                              : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const bool pad = (variant & 2) == 0;
    std::size_t out = 0;
    auto put = [&](char c) {
        if (out + 1 < b64Max) b64[out++] = c;
    };
    std::size_t i = 0;
    for (; i + 2 < binSize; i += 3) {
        const unsigned v = (unsigned{bin[i]} << 16) | (unsigned{bin[i + 1]} << 8) | bin[i + 2];
        put(alphabet[(v >> 18) & 63]);
        put(alphabet[(v >> 12) & 63]);
        put(alphabet[(v >> 6) & 63]);
        put(alphabet[v & 63]);
    }
    if (i < binSize) {
        const unsigned v = (unsigned{bin[i]} << 16) | (i + 1 < binSize ? unsigned{bin[i + 1]} << 8 : 0U);
        put(alphabet[(v >> 18) & 63]);
        put(alphabet[(v >> 12) & 63]);
        if (i + 1 < binSize) put(alphabet[(v >> 6) & 63]);
        else if (pad) put('=');
        if (pad) put('=');
    }
    if (b64Max > 0) b64[out] = '\0';
    return b64;
}

// Never reached: nothing signs after sodium_init failed. The signature is zeros, which no
// verifier accepts.
inline int crypto_sign_detached(unsigned char* signature, unsigned long long* length, const unsigned char*,
                                unsigned long long, const unsigned char*) {
    std::memset(signature, 0, crypto_sign_BYTES);
    if (length != nullptr) *length = crypto_sign_BYTES;
    return -1;
}

inline int crypto_auth_hmacsha256_init(crypto_auth_hmacsha256_state*, const unsigned char*, std::size_t) {
    return -1;
}

inline int crypto_auth_hmacsha256_update(crypto_auth_hmacsha256_state*, const unsigned char*, unsigned long long) {
    return -1;
}

inline int crypto_auth_hmacsha256_final(crypto_auth_hmacsha256_state*, unsigned char* mac) {
    std::memset(mac, 0, crypto_auth_hmacsha256_BYTES);
    return -1;
}
