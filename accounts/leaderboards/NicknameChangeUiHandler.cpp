/*
 * Sends the nickname typed in the panel to the backend and reflects the answer in the panel's
 * members. HandleNicknameChange reaches the client through the injected AuthMenu and does nothing
 * when a link of that chain is null. Both answers clear the loading flag; success also refreshes
 * the account and closes the panel, while an error leaves it open with the text still in the
 * field.
 */
#include "accounts/leaderboards/NicknameChangeUiHandler.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/PlayFabAuth.h"
#include "data/backend/IBackendClient.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/InjectionContext.h"

namespace Accounts {

void NicknameChangeUiHandler::Inject(AuthMenu* authMenu, InGameData::IUIMessageManager* messageManager) {
    this->authMenu = authMenu;
    this->messageManager = messageManager;
}

void NicknameChangeUiHandler::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &NicknameChangeUiHandler::Inject);
}

void NicknameChangeUiHandler::HandleNicknameChange() {
    InGameData::IBackendClient* client =
        authMenu != nullptr && authMenu->Auth() != nullptr ? authMenu->Auth()->BackendClient() : nullptr;
    if (client == nullptr) return;
    // Set before the request goes out, so that even an answer delivered during the call finds the
    // flag on and can clear it.
    showWhileLoading = true;
    InGameData::UpdateUserTitleDisplayNameRequest request;
    // The text is sent exactly as typed, an empty one included; accepting or refusing it is left
    // to the backend.
    request.DisplayName = newNicknameInputField;
    Engine::Ref<NicknameChangeUiHandler> self(this);
    client->UpdateUserTitleDisplayName(
        request,
        [self](const InGameData::UpdateUserTitleDisplayNameResult&) {
            auto* me = self.Get();
            if (me == nullptr) return;
            if (me->authMenu != nullptr) me->authMenu->RefreshAccountInformation();
            me->showWhileLoading = false;
            me->PanelShown = false;
            if (me->messageManager != nullptr) me->messageManager->DisplayMessage(me->messageToShowOnChange, true);
        },
        [self](const InGameData::BackendError& error) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->showWhileLoading = false;
            if (me->messageManager != nullptr)
                me->messageManager->DisplayErrorMessage("Error: " + error.ErrorMessage, false);
            me->OnChangeFailed.Raise(error);
        });
}

}  // namespace Accounts
