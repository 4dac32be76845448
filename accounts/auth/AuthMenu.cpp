/*
 * Turns the menu's two buttons into link or unlink requests and keeps a cached copy of the account
 * that decides between them. Injection has to come before Start, which builds a manager for each
 * service present and then asks for the account. A manager answers through one of two events: a
 * changed link triggers a new refresh, an error hides the indicator and shows the popup.
 */
#include "accounts/auth/AuthMenu.h"

#include "accounts/auth/AuthMenuServiceManager.h"
#include "accounts/auth/FacebookAuth.h"
#include "accounts/auth/GooglePlayAuth.h"
#include "accounts/auth/PlayFabAuth.h"
#include "data/backend/IBackendClient.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"
#include "engine/core/InjectionContext.h"

namespace Accounts {

AuthMenu::AuthMenu() = default;

// The managers may outlive the menu while an answer is in flight; they must not call it then.
AuthMenu::~AuthMenu() {
    Leave(facebookManager);
    Leave(googleManager);
}

// Removes the same object and method pairs that MakeManager added. The manager is null when its
// service was missing or Start never ran.
void AuthMenu::Leave(const std::shared_ptr<AuthMenuServiceManager>& manager) {
    if (!manager) return;
    manager->OnLinkStatusChanged.Remove(this, &AuthMenu::OnLinkStatusChanged);
    manager->OnError.Remove(this, &AuthMenu::OnError);
}

void AuthMenu::Inject(FacebookAuth* facebookAuth, GooglePlayAuth* googlePlayAuth, PlayFabAuth* playFabAuth,
                      Engine::ILogger* logger, InGameData::IUIMessageManager* messageManager) {
    this->facebookAuth = facebookAuth;
    this->googlePlayAuth = googlePlayAuth;
    this->playFabAuth = playFabAuth;
    this->logger = logger;
    this->messageManager = messageManager;
}

void AuthMenu::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AuthMenu::Inject);
}

std::shared_ptr<AuthMenuServiceManager> AuthMenu::MakeManager(PlayFabAuthService* service) {
    // Create takes references, so null pointers have to be stopped here; the null result makes the
    // button handlers return early.
    if (service == nullptr || playFabAuth == nullptr) return nullptr;
    auto manager = AuthMenuServiceManager::Create(*service, *playFabAuth, logger, messageManager);
    manager->OnLinkStatusChanged.Add(this, &AuthMenu::OnLinkStatusChanged);
    manager->OnError.Add(this, &AuthMenu::OnError);
    return manager;
}

void AuthMenu::Start() {
    facebookManager = MakeManager(facebookAuth);
    googleManager = MakeManager(googlePlayAuth);
    RefreshAccountInformation();
}

void AuthMenu::RefreshAccountInformation() {
    // The old information is dropped before the request, so readers see none rather than stale
    // data until the answer arrives.
    loadingIndicatorShown = true;
    accountInformation.reset();
    InGameData::IBackendClient* client = playFabAuth != nullptr ? playFabAuth->BackendClient() : nullptr;
    if (client == nullptr) return;
    // The answer may arrive after the menu is destroyed; the reference then yields null and the
    // answer is ignored.
    Engine::Ref<AuthMenu> self(this);
    client->GetAccountInfo(
        {},
        [self](const InGameData::GetAccountInfoResult& result) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->loadingIndicatorShown = false;
            // Stored before the event is raised, so that listeners calling AccountInformation()
            // get the new record.
            me->accountInformation = result.AccountInfo;
            me->OnAccountInformationUpdated.Raise();
        },
        [](const InGameData::BackendError& error) {
            Engine::EngineLog::Warning("GetAccountInfo error: " + error.ErrorMessage);
        });
}

void AuthMenu::HandleFacebook() {
    if (!facebookManager) return;
    // Set before the manager is called; a successful refresh or OnError clears it again.
    loadingIndicatorShown = true;
    // The last refresh decides: a record with FacebookInfo means unlink, anything else means link.
    if (accountInformation && accountInformation->FacebookInfo) {
        if (messageManager != nullptr) messageManager->DebugLog("facebookManager.Unlink()", false);
        facebookManager->Unlink();
    } else {
        if (messageManager != nullptr) messageManager->DebugLog("facebookManager.Link()", false);
        facebookManager->Link();
    }
}

void AuthMenu::HandleGoogle() {
    if (!googleManager) return;
    loadingIndicatorShown = true;
    if (accountInformation && accountInformation->GoogleInfo)
        googleManager->Unlink();
    else
        googleManager->Link();
}

void AuthMenu::OnLinkStatusChanged() {
    RefreshAccountInformation();
}

void AuthMenu::OnError(std::string text) {
    loadingIndicatorShown = false;
    if (messageManager != nullptr) messageManager->DisplayErrorMessage(text, false);
}

}  // namespace Accounts
