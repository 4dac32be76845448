// PlayFabLoginUIManager: the user-name login panel — signs in with the user name (lower-cased)
// and password, links this device to that account and reloads the scene to play it; and sends
// the account recovery mail. Fields, loading indicator and panel visibility are plain members
// the screen binds to.
//
// Component of the login panel; main thread only. Collaborators (injected): AuthMenu,
// PlayFabAuth, IUIMessageManager. Backend errors are shown as their own message.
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

class PlayFabLoginUIManager : public Engine::Component {
public:
    static constexpr const char* RecoverMailKey = "msg_recoverMail";

    void Inject(AuthMenu* authMenu, PlayFabAuth* playFabAuth, InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Login();
    void SendAccountRecoveryEmail();

    std::string UsernameField;
    std::string PasswordField;
    std::string EmailField;
    std::string ShowWhenLoginOk = "Login successful";
    bool LoadingIndicatorShown = false;
    bool PanelShown = true;
    // Raised after the error popup of a refused login or recovery mail, so the panel can say why.
    Utility::Event<const InGameData::BackendError&> OnRequestFailed;

private:
    AuthMenu* authMenu = nullptr;
    PlayFabAuth* playFabAuth = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
};

}  // namespace Accounts
