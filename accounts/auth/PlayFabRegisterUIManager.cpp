/*
 * Turns the registration panel's three fields into one credentials request and applies its outcome
 * to the panel. Register starts the request; either answer clears the loading flag, a success also
 * closes the panel and has the menu refresh the account, and a refusal leaves the panel open with
 * its input. Inject has to run first, as Register does nothing without a PlayFabAuth.
 */
#include "accounts/auth/PlayFabRegisterUIManager.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/PlayFabAuth.h"
#include "data/backend/IBackendClient.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/InjectionContext.h"

namespace Accounts {

void PlayFabRegisterUIManager::Inject(AuthMenu* authMenu, PlayFabAuth* playFabAuth,
                                      InGameData::IUIMessageManager* messageManager) {
    this->authMenu = authMenu;
    this->playFabAuth = playFabAuth;
    this->messageManager = messageManager;
}

void PlayFabRegisterUIManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &PlayFabRegisterUIManager::Inject);
}

void PlayFabRegisterUIManager::Register() {
    if (playFabAuth == nullptr) return;
    Engine::Ref<PlayFabRegisterUIManager> self(this);
    // Copied and captured, so the display name set after success is the name that was registered,
    // even if the field is edited while the request is under way.
    std::string username = UsernameField;
    playFabAuth->SetUserCredentials(
        username, EmailField, PasswordField,
        [self, username](const InGameData::AddUsernamePasswordResult&) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->LoadingIndicatorShown = false;
            me->PanelShown = false;
            if (InGameData::IBackendClient* client = me->playFabAuth->BackendClient()) {
                InGameData::UpdateUserTitleDisplayNameRequest request;
                request.DisplayName = username;
                // Empty handlers: nothing here waits for the rename, and the success message below
                // appears whatever comes of it.
                client->UpdateUserTitleDisplayName(request, {}, {});
            }
            if (me->authMenu != nullptr) me->authMenu->RefreshAccountInformation();
            if (me->messageManager != nullptr) me->messageManager->DisplayMessage(me->ShowWhenRegisterOk, true);
        },
        [self](const InGameData::BackendError& error) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->LoadingIndicatorShown = false;
            if (me->messageManager != nullptr)
                me->messageManager->DisplayErrorMessage("Error: " + error.ErrorMessage, false);
            me->OnRegisterFailed.Raise(error);
        });
    LoadingIndicatorShown = true;
}

}  // namespace Accounts
