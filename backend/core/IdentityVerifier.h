// IdentityVerifier: turns a token from an external identity provider (a Facebook access token,
// a Google server auth code) into the provider's user id.
//
// Production verifiers ask the provider; DevelopmentIdentityVerifier checks tokens our own tools
// sign. Implementations must be thread-safe: logins on many threads call Verify at once.
#pragma once

#include <string>
#include <string_view>

#include "backend/core/Result.h"
#include "backend/storage/StorageTypes.h"

namespace Backend {

struct VerifiedIdentity {
    std::string ExternalId;  // the provider's stable user id
    std::string Name;        // display/full name, if the provider gave one
    std::string Email;       // e-mail, if the provider gave one
};

class IdentityVerifier {
public:
    virtual ~IdentityVerifier() = default;
    // Fails with the provider's token error (InvalidFacebookToken, InvalidGoogleToken) for a
    // bad token, or its configuration error when the provider is not set up.
    virtual Result<VerifiedIdentity> Verify(Storage::IdentityProvider provider, std::string_view token) const = 0;
};

}  // namespace Backend
