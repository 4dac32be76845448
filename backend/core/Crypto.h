// Crypto: the few cryptographic primitives the backend uses, all from libsodium.
//
// Random values for ids and tickets, digests for stored tokens, Argon2id password hashes,
// HMAC-SHA-256 for development identity tokens, constant-time comparison for secrets.
// Thread-safe (libsodium is initialised once, on first use).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Backend::Crypto {

// `bytes` random bytes as lower-case hex (2 × bytes digits).
std::string RandomHex(size_t bytes);
// `bytes` random bytes as upper-case hex.
std::string RandomUpperHex(size_t bytes);

// Lower-case hex BLAKE2b-256 digest.
std::string Digest(std::string_view data);

// Equal length and content, in time independent of where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// Argon2id hash string (salt and parameters inside); nullopt when out of memory.
std::optional<std::string> HashPassword(std::string_view password, uint64_t opsLimit, size_t memLimit);
bool VerifyPassword(std::string_view hash, std::string_view password);

// Raw 32-byte HMAC-SHA-256.
std::string HmacSha256(std::string_view key, std::string_view message);

std::string Base64UrlEncode(std::string_view data);
// nullopt for text that is not unpadded base64url.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace Backend::Crypto
