// AuthMenuServiceManager: the account menu's link and unlink of one outside identity service.
// Linking an identity that already belongs to another backend account switches this device to
// that account (login with the identity, forced device link, scene reload) instead of failing.
//
// Plain object made by AuthMenu, one per service; main thread only. Made through Create (it
// must be shared: answers that arrive after it is gone are dropped). The service, PlayFabAuth
// and the optional logger and popup manager outlive it. Details of every step go to the logger;
// the player sees only "Login error" or "Internal error" through OnError.
#pragma once

#include <memory>
#include <string>

#include "accounts/auth/PlayFabAuthResult.h"
#include "engine/core/Event.h"

namespace Engine {
class ILogger;
}
namespace InGameData {
class IUIMessageManager;
}

namespace Accounts {

class PlayFabAuth;
class PlayFabAuthService;

class AuthMenuServiceManager : public std::enable_shared_from_this<AuthMenuServiceManager> {
public:
    // The backend's code for an identity already claimed by another account.
    static constexpr int LinkedAccountAlreadyClaimed = 1012;
    static constexpr const char* LoginErrorText = "Login error";
    static constexpr const char* InternalErrorText = "Internal error";

    // Initializes the service at once and logs whether that worked.
    static std::shared_ptr<AuthMenuServiceManager> Create(PlayFabAuthService& service, PlayFabAuth& playFabAuth,
                                                          Engine::ILogger* logger,
                                                          InGameData::IUIMessageManager* messageManager);

    void Link();
    void Unlink();

    const std::string& Name() const { return name; }
    PlayFabAuthService& Service() const { return service; }

    Utility::Event<> OnLinkStatusChanged;
    Utility::Event<std::string> OnError;

    // Use Create.
    AuthMenuServiceManager(PlayFabAuthService& service, PlayFabAuth& playFabAuth, Engine::ILogger* logger,
                           InGameData::IUIMessageManager* messageManager);

private:
    void TryToLinkWithPlayFab();
    void LoadAccountOfIdentity();
    void LinkDeviceToLoadedAccount();
    void Failed(const PlayFabAuthResult& result);
    void Log(const std::string& message) const;
    void DebugLog(const std::string& message) const;

    PlayFabAuthService& service;
    PlayFabAuth& playFabAuth;
    Engine::ILogger* logger;
    InGameData::IUIMessageManager* messageManager;
    std::string name;
};

}  // namespace Accounts
