// NicknameChangeUiHandler: the nickname panel's confirm action — sets the backend display name
// to the input text, then refreshes the account information (the labels follow), hides the
// panel and shows messageToShowOnChange; an error is shown as "Error: " and the backend's text.
//
// Component of the nickname panel; main thread only. Collaborators (injected): AuthMenu (whose
// PlayFabAuth gives the backend client), IUIMessageManager. The input field, the loading
// indicator and the panel's visibility are plain members the screen binds to.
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

class NicknameChangeUiHandler : public Engine::Component {
public:
    void Inject(AuthMenu* authMenu, InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void HandleNicknameChange();

    std::string newNicknameInputField;
    bool showWhileLoading = false;
    std::string messageToShowOnChange = "Nickname Changed";
    bool PanelShown = true;
    // Raised after the error popup, so the panel can say why the name was refused.
    Utility::Event<const InGameData::BackendError&> OnChangeFailed;

private:
    AuthMenu* authMenu = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
};

}  // namespace Accounts
