// FacebookAuth: Facebook as an outside identity — sign-in through the platform's identity
// provider (its token is the access token), then the backend's Facebook login, link and unlink.
//
// Scene component, registered in the scene container under FacebookAuth; main thread only.
// The provider is given at construction (the container holds one IIdentityProvider per kind, so
// it cannot be looked up by type). Collaborators (injected): IUIMessageManager, IBackendClient.
// Preconditions for the backend calls: a successful Login (they send the latest token).
#pragma once

#include <string>

#include "accounts/auth/PlayFabAuthService.h"

namespace InGameData {
class IBackendClient;
class IUIMessageManager;
}  // namespace InGameData
namespace Platform {
class IIdentityProvider;
}

namespace Accounts {

class FacebookAuth : public PlayFabAuthService {
public:
    static constexpr const char* ReadPermission = "email";

    explicit FacebookAuth(Platform::IIdentityProvider* provider = nullptr) : provider(provider) {}
    void SetProvider(Platform::IIdentityProvider* value) { provider = value; }

    void Inject(InGameData::IUIMessageManager* messageManager, InGameData::IBackendClient* backendClient);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Initialize(ReadyCallback resultCallback) override;
    void Login(ReadyCallback resultCallback) override;
    void Logout() override;
    void LoginToPlayFab(ResultCallback resultCallback) override;
    void LinkToPlayFab(bool force, ResultCallback resultCallback) override;
    void UnlinkFromPlayFab(ResultCallback resultCallback) override;
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override;
    std::string ServiceName() const override { return "Facebook"; }

    const std::string& AccessToken() const { return accessToken; }

private:
    Platform::IIdentityProvider* provider;
    InGameData::IUIMessageManager* messageManager = nullptr;
    InGameData::IBackendClient* backendClient = nullptr;
    std::string accessToken;
    bool initialized = false;
};

}  // namespace Accounts
