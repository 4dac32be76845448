// PlayFabRegisterUIManager: the registration panel — adds a user name, e-mail and password to
// the current account and makes the user name its display name. Fields, loading indicator and
// panel visibility are plain members the screen binds to.
//
// Component of the registration panel; main thread only. Collaborators (injected): AuthMenu,
// PlayFabAuth, IUIMessageManager. Errors are shown as "Error: " and the backend's message.
#pragma once

#include <string>

#include "data/backend/BackendError.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace InGameData {
class IUIMessageManager;
}

namespace Accounts {

class AuthMenu;
class PlayFabAuth;

class PlayFabRegisterUIManager : public Engine::Component {
public:
    void Inject(AuthMenu* authMenu, PlayFabAuth* playFabAuth, InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Register();

    std::string UsernameField;
    std::string EmailField;
    std::string PasswordField;
    std::string ShowWhenRegisterOk = "Account registered";
    bool LoadingIndicatorShown = false;
    bool PanelShown = true;
    // Raised after the error popup, so the panel can say what was refused.
    Utility::Event<const InGameData::BackendError&> OnRegisterFailed;

private:
    AuthMenu* authMenu = nullptr;
    PlayFabAuth* playFabAuth = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
};

}  // namespace Accounts
