/*
 * Carries the login panel's fields to PlayFabAuth and turns the answers into panel state and
 * messages. An accepted login starts a second request, the device link, and closes the panel
 * without waiting for it; the scene reload does wait for the link. Errors of the login and of the
 * recovery mail hide the loading indicator, show the backend's message and raise OnRequestFailed,
 * leaving PanelShown as it is.
 */
#include "accounts/auth/PlayFabLoginUIManager.h"

#include <algorithm>
#include <cctype>

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/PlayFabAuth.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "platform/IAppLifecycle.h"

namespace Accounts {

void PlayFabLoginUIManager::Inject(AuthMenu* authMenu, PlayFabAuth* playFabAuth,
                                   InGameData::IUIMessageManager* messageManager) {
    this->authMenu = authMenu;
    this->playFabAuth = playFabAuth;
    this->messageManager = messageManager;
}

void PlayFabLoginUIManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &PlayFabLoginUIManager::Inject);
}

void PlayFabLoginUIManager::Login() {
    if (playFabAuth == nullptr) return;
    std::string username = UsernameField;
    // The name is sent in lower case, so "PlayerOne" goes out as "playerone"; the password is left
    // as typed. The unsigned char parameter matters, since std::tolower is undefined for negative
    // values other than EOF, which a plain char can hold.
    std::transform(username.begin(), username.end(), username.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Engine::Ref<PlayFabLoginUIManager> self(this);
    playFabAuth->LoginWithPlayFab(
        username, PasswordField,
        [self](const InGameData::LoginResult&) {
            auto* me = self.Get();
            if (me == nullptr) return;
            PlayFabAuth* auth = me->playFabAuth;
            // Captures auth and not the panel, so the reload still happens if the panel is gone;
            // auth is valid whenever this runs, because PlayFabAuth drops its callbacks once it is
            // destroyed. A failed link is only logged, and the scene is not reloaded.
            auth->LinkDeviceId([auth](const PlayFabAuthResult& result) {
                if (!result.Success()) {
                    Engine::EngineLog::Error("Internal Error");
                    return;
                }
                Engine::EngineLog::Info("Restarting Scene");
                if (auth->AppLifecycle() != nullptr) auth->AppLifecycle()->RequestReload();
            });
            me->LoadingIndicatorShown = false;
            me->PanelShown = false;
            if (me->authMenu != nullptr) me->authMenu->RefreshAccountInformation();
            if (me->messageManager != nullptr) me->messageManager->DisplayMessage(me->ShowWhenLoginOk, true);
        },
        [self](const InGameData::BackendError& error) {
            // Reached by a failed login and by a refused session claim alike; in the second case
            // the session is already forgotten and the message shown is RefusedClaimMessage.
            auto* me = self.Get();
            if (me == nullptr) return;
            me->LoadingIndicatorShown = false;
            if (me->messageManager != nullptr) me->messageManager->DisplayErrorMessage(error.ErrorMessage, false);
            me->OnRequestFailed.Raise(error);
        });
    LoadingIndicatorShown = true;
}

void PlayFabLoginUIManager::SendAccountRecoveryEmail() {
    if (playFabAuth == nullptr) return;
    Engine::Ref<PlayFabLoginUIManager> self(this);
    playFabAuth->SendAccountRecoveryEmail(
        EmailField,
        [self] {
            auto* me = self.Get();
            if (me == nullptr) return;
            if (me->messageManager != nullptr) me->messageManager->DisplayMessage(RecoverMailKey, true);
            me->PanelShown = false;
        },
        [self](const InGameData::BackendError& error) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->LoadingIndicatorShown = false;
            if (me->messageManager != nullptr) me->messageManager->DisplayErrorMessage(error.ErrorMessage, false);
            me->OnRequestFailed.Raise(error);
        });
}

}  // namespace Accounts
