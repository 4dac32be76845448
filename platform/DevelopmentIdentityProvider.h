// DevelopmentIdentityProvider: Facebook/Google sign-in for self-hosted and development builds —
// it signs in a configured development user at once and hands out a token in the form the
// backend's development identity verifier accepts:
// "dev1." + base64url(claims JSON) + "." + base64url(HMAC-SHA-256(key, claims part)), claims
// {"provider","sub","name","email","exp"}.
//
// The key is the server's development identity key (UMBRAK_DEV_IDENTITY_KEY), from
// configuration, never from code; with an empty key, sign-in fails. Main thread only; answers
// are posted to the main-thread queue, which must outlive this object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/IIdentityProvider.h"

namespace Engine {
class MainThreadQueue;
}

namespace Platform {

struct DevelopmentIdentity {
    std::string UserId;  // the provider's stable user id
    std::string Name;
    std::string Email;
};

class DevelopmentIdentityProvider final : public IIdentityProvider {
public:
    DevelopmentIdentityProvider(IdentityProviderKind kind, DevelopmentIdentity identity, std::string key,
                                Engine::MainThreadQueue& queue, int64_t tokenLifetimeSeconds = 3600);

    IdentityProviderKind Kind() const override { return kind; }
    void SignIn(TokenCallback onSuccess, ErrorCallback onError) override;
    void SignOut() override { signedIn = false; }
    bool IsSignedIn() const override { return signedIn; }

    // The token for `identity`, expiring at `expiresUnixSeconds`.
    static std::string MintToken(IdentityProviderKind kind, const DevelopmentIdentity& identity,
                                 const std::string& key, int64_t expiresUnixSeconds);

private:
    IdentityProviderKind kind;
    DevelopmentIdentity identity;
    std::string key;
    Engine::MainThreadQueue& queue;
    int64_t tokenLifetimeSeconds;
    bool signedIn = false;
};

}  // namespace Platform
