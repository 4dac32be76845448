// GooglePlayAuth: Google Play Games as an outside identity — sign-in through the platform's
// identity provider; each backend login or link first asks it again for a fresh server
// authorization code (codes are single-use), then calls the backend's Google login or link.
//
// Scene component, registered in the scene container under GooglePlayAuth; main thread only.
// The provider is given at construction (see FacebookAuth). Collaborator (injected):
// IBackendClient. Logout is not supported by the platform: it only logs an error.
#pragma once

#include <string>

#include "accounts/auth/PlayFabAuthService.h"

namespace InGameData {
class IBackendClient;
}
namespace Platform {
class IIdentityProvider;
}

namespace Accounts {

class GooglePlayAuth : public PlayFabAuthService {
public:
    static constexpr const char* Scope = "profile";
    static constexpr const char* LogoutNotImplemented = "Google Play Logout Not Implemented.";

    explicit GooglePlayAuth(Platform::IIdentityProvider* provider = nullptr) : provider(provider) {}
    void SetProvider(Platform::IIdentityProvider* value) { provider = value; }

    void Inject(InGameData::IBackendClient* backendClient);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Initialize(ReadyCallback resultCallback) override;
    void Login(ReadyCallback resultCallback) override;
    void Logout() override;
    void LoginToPlayFab(ResultCallback resultCallback) override;
    void LinkToPlayFab(bool force, ResultCallback resultCallback) override;
    void UnlinkFromPlayFab(ResultCallback resultCallback) override;
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override;
    std::string ServiceName() const override { return "GooglePlay"; }

private:
    // A fresh server authorization code, or the sign-in error as a backend-shaped error.
    void WithFreshCode(std::function<void(const std::string& code)> then, ResultCallback onError);

    Platform::IIdentityProvider* provider;
    InGameData::IBackendClient* backendClient = nullptr;
    bool initialized = false;
};

}  // namespace Accounts
