// DevelopmentIdentityVerifier: accepts Facebook/Google tokens signed with a local key, so the
// linked-account flows work on a self-hosted server without the real providers.
//
// Token: "dev1." + base64url(JSON claims) + "." + base64url(HMAC-SHA-256(key, claims part)).
// Claims: {"provider":"Facebook"|"Google","sub":"<user id>","name":…,"email":…,"exp":<unix s>}.
// The key comes from the environment (UMBRAK_DEV_IDENTITY_KEY); with an empty key every token
// is refused. Thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "backend/core/IdentityVerifier.h"

namespace Backend {

class Clock;

class DevelopmentIdentityVerifier final : public IdentityVerifier {
public:
    DevelopmentIdentityVerifier(std::string key, const Clock& clock);

    Result<VerifiedIdentity> Verify(Storage::IdentityProvider provider, std::string_view token) const override;

    // Signs a token for tools and tests. `expiresUnixSeconds` is the "exp" claim.
    static std::string MintToken(std::string_view key, Storage::IdentityProvider provider,
                                 const VerifiedIdentity& identity, int64_t expiresUnixSeconds);

private:
    std::string key;
    const Clock& clock;
};

}  // namespace Backend
