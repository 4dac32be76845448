// BackendSettings: the tunables of one backend instance, read once at start.
//
// Filled by umbrak-server from its command line and environment, or by the game for the
// embedded backend; read-only afterwards, so safe to share between threads. docs/backend.md
// lists every setting with its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "backend/core/economy/EconomySettings.h"

namespace Backend {

struct BackendSettings {
    // The title this instance serves; logins and SendAccountRecoveryEmail carrying another
    // TitleId are refused.
    std::string TitleId = "UMBRAK";

    // Admin/Server calls need X-SecretKey equal to this. Empty: Admin/Server calls are refused.
    std::string SecretKey;

    // Session tickets and entity tokens stay valid this long after login.
    int SessionLifetimeSeconds = 24 * 3600;
    // A device's claim on an account lapses when it has not renewed it for this long.
    int DeviceLeaseSeconds = 180;

    // Per-request limits for UpdateUserData (all three classes).
    int MaxUserDataKeysPerUpdate = 32;
    size_t MaxUserDataKeyLength = 128;
    size_t MaxUserDataValueBytes = 128 * 1024;
    // Largest request body accepted (the HTTP adapter enforces it before parsing).
    size_t MaxRequestBodyBytes = 8 * 1024 * 1024;

    // Requests per player (per client address before login) per minute; 0 disables the limit.
    int RateLimitPerMinute = 600;

    // Client calls of UpdatePlayerStatistics (the game writes its scores from the client).
    bool AllowClientStatisticWrites = true;
    // Refuse a display name another account already uses (NameNotAvailable).
    bool UniqueDisplayNames = true;

    // Argon2id cost. Defaults are libsodium's "interactive" level; tests lower them.
    uint64_t PasswordHashOpsLimit = 2;
    size_t PasswordHashMemLimit = 64u * 1024u * 1024u;

    // Key of the development identity verifier (Facebook/Google tokens signed by our own tools).
    // Empty: development tokens are refused.
    std::string DevelopmentIdentityKey;

    // Currency cloud-function limits and receipt checking (backend/core/economy).
    Economy::EconomySettings Economy;
};

}  // namespace Backend
