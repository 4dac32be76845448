/*
 * Reads the three keys from a text file, one hex string per line in a fixed order, and returns
 * them if each has the right length and alphabet. Otherwise it generates a new set with libsodium
 * and stores it before returning it, so a caller never gets keys that failed to reach the file by
 * a reported error.
 */
#include "apps/umbrak/EmbeddedKeys.h"

#include <sodium.h>

#include <fstream>
#include <system_error>

#include "engine/core/ILogger.h"

namespace UmbrakGame {

namespace {

std::string Hex(const unsigned char* bytes, size_t length) {
    // sodium_bin2hex also writes a terminating null, so 32 bytes need 65 characters; pop_back then
    // leaves the 64 digits.
    std::string text(length * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, length);
    text.pop_back();
    return text;
}

// Accepts lowercase digits only, the form Hex writes; a key retyped in uppercase is rejected.
bool IsHex(const std::string& text, size_t bytes) {
    if (text.size() != bytes * 2) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

EmbeddedKeys EmbeddedKeys::LoadOrCreate(const std::filesystem::path& dir, Engine::ILogger& logger) {
    // A negative result is the only failure: libsodium returns 1 when it was already initialised.
    if (sodium_init() < 0) {
        logger.LogError("Development keys: the crypto library cannot start");
        return {};
    }
    const auto path = dir / FileName;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        EmbeddedKeys keys;
        std::ifstream in(path);
        // A missing line leaves its string empty, which then fails the length check below.
        std::getline(in, keys.IdentityKey);
        std::getline(in, keys.StoreSecretKey);
        std::getline(in, keys.StorePublicKey);
        if (IsHex(keys.IdentityKey, 32) && IsHex(keys.StoreSecretKey, crypto_sign_SECRETKEYBYTES) &&
            IsHex(keys.StorePublicKey, crypto_sign_PUBLICKEYBYTES))
            return keys;
        logger.LogWarning("Development keys: " + path.string() + " does not read back; new keys are made");
    }
    unsigned char identity[32];
    randombytes_buf(identity, sizeof identity);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    EmbeddedKeys keys{Hex(identity, sizeof identity), Hex(secretKey, sizeof secretKey),
                      Hex(publicKey, sizeof publicKey)};
    // Wipes the raw secret key from the stack; its hex copy lives on in keys.
    sodium_memzero(secretKey, sizeof secretKey);

    std::filesystem::create_directories(dir, error);
    // Written beside the final file and renamed over it, so the final name is not used while
    // writing is under way.
    const auto temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream, flushing its buffer, before the file is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        out << keys.IdentityKey << '\n' << keys.StoreSecretKey << '\n' << keys.StorePublicKey << '\n';
        if (!out) {
            logger.LogError("Development keys: cannot write " + temporary);
            return {};
        }
    }
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    std::filesystem::rename(temporary, path, error);
    if (error) {
        logger.LogError("Development keys: cannot store " + path.string() + ": " + error.message());
        return {};
    }
    return keys;
}

}  // namespace UmbrakGame
