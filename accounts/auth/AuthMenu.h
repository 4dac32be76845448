// AuthMenu: the account menu — the current account's information, and the Facebook and Google
// buttons that link the service when the account has no such identity and unlink it when it
// has one. The loading indicator is the LoadingIndicatorShown flag the screen binds to.
//
// Component of the account menu (registered in its local container under AuthMenu); main
// thread only. Collaborators (injected): FacebookAuth, GooglePlayAuth, PlayFabAuth, ILogger,
// IUIMessageManager (each service may be missing: its button then does nothing). It refreshes
// the information when it starts and after every link change; a failed refresh leaves the
// indicator shown and the information empty. Errors reach the player through the error popup.
#pragma once

#include <memory>
#include <optional>

#include "data/backend/SharedRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class ILogger;
}
namespace InGameData {
class IUIMessageManager;
}

namespace Accounts {

class AuthMenuServiceManager;
class FacebookAuth;
class GooglePlayAuth;
class PlayFabAuth;
class PlayFabAuthService;

class AuthMenu : public Engine::Component {
public:
    AuthMenu();
    ~AuthMenu() override;

    void Inject(FacebookAuth* facebookAuth, GooglePlayAuth* googlePlayAuth, PlayFabAuth* playFabAuth,
                Engine::ILogger* logger, InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void RefreshAccountInformation();
    void HandleFacebook();
    void HandleGoogle();

    // None while a refresh is under way.
    const std::optional<InGameData::UserAccountInfo>& AccountInformation() const { return accountInformation; }
    bool LoadingIndicatorShown() const { return loadingIndicatorShown; }
    PlayFabAuth* Auth() const { return playFabAuth; }

    Utility::Event<> OnAccountInformationUpdated;

protected:
    void Start() override;

private:
    std::shared_ptr<AuthMenuServiceManager> MakeManager(PlayFabAuthService* service);
    void Leave(const std::shared_ptr<AuthMenuServiceManager>& manager);
    void OnLinkStatusChanged();
    void OnError(std::string text);

    FacebookAuth* facebookAuth = nullptr;
    GooglePlayAuth* googlePlayAuth = nullptr;
    PlayFabAuth* playFabAuth = nullptr;
    Engine::ILogger* logger = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    std::shared_ptr<AuthMenuServiceManager> facebookManager;
    std::shared_ptr<AuthMenuServiceManager> googleManager;
    std::optional<InGameData::UserAccountInfo> accountInformation;
    bool loadingIndicatorShown = false;
};

}  // namespace Accounts
