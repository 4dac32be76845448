// IIdentityProvider: sign-in with an outside account (Facebook, Google Play Games) that yields
// the token the backend's LoginWith…/Link… calls take — a Facebook access token or a Google
// server auth code.
//
// Main thread only; answers arrive later on the main thread, never inside the call.
// FakeIdentityProvider is the fake: it answers what the test set.
#pragma once

#include <functional>
#include <string>

namespace Platform {

enum class IdentityProviderKind { Facebook, Google };

class IIdentityProvider {
public:
    using TokenCallback = std::function<void(const std::string& token)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    virtual ~IIdentityProvider() = default;
    virtual IdentityProviderKind Kind() const = 0;
    virtual void SignIn(TokenCallback onSuccess, ErrorCallback onError) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
};

class FakeIdentityProvider final : public IIdentityProvider {
public:
    FakeIdentityProvider(IdentityProviderKind kind, std::string token, std::string error = {})
        : kind(kind), token(std::move(token)), error(std::move(error)) {}
    IdentityProviderKind Kind() const override { return kind; }
    void SignIn(TokenCallback onSuccess, ErrorCallback onError) override {
        signedIn = error.empty();
        if (signedIn && onSuccess) onSuccess(token);
        if (!signedIn && onError) onError(error);
    }
    void SignOut() override { signedIn = false; }
    bool IsSignedIn() const override { return signedIn; }

private:
    IdentityProviderKind kind;
    std::string token;
    std::string error;
    bool signedIn = false;
};

}  // namespace Platform
