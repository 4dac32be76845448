// EmbeddedKeys: the development keys of an embedded backend — the identity key that signs and
// checks outside sign-in tokens, and the Ed25519 key pair of store receipts — made at random on
// the first run and kept in one file of the backend's data directory (owner-only), so the game
// and its own backend agree on them and nothing is built in.
//
// Made on the main thread before the backend opens. A file that does not read back is replaced
// by new keys (a warning is logged): only development sign-ins and receipts depend on them.
#pragma once

#include <filesystem>
#include <string>

namespace Engine {
class ILogger;
}

namespace UmbrakGame {

struct EmbeddedKeys {
    static constexpr const char* FileName = "development-keys";

    std::string IdentityKey;     // hex
    std::string StoreSecretKey;  // Ed25519 secret key, hex
    std::string StorePublicKey;  // Ed25519 public key, hex

    // Empty keys when the crypto library cannot start or the directory cannot be written.
    static EmbeddedKeys LoadOrCreate(const std::filesystem::path& dir, Engine::ILogger& logger);
};

}  // namespace UmbrakGame
