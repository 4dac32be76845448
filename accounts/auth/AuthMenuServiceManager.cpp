/*
 * Runs the link and unlink conversations with one identity service as chains of callbacks, each
 * step started by the success of the one before. Link signs in, then tries an unforced backend
 * link; if the identity is already claimed, it logs in to the owning account, links the device to
 * it and requests a reload. Callbacks hold only weak pointers, so a pending answer does not keep
 * the manager alive. A finished link or unlink raises OnLinkStatusChanged, and a failed step
 * raises OnError.
 */
#include "accounts/auth/AuthMenuServiceManager.h"

#include "accounts/auth/PlayFabAuth.h"
#include "accounts/auth/PlayFabAuthService.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"
#include "platform/IAppLifecycle.h"

namespace Accounts {

std::shared_ptr<AuthMenuServiceManager> AuthMenuServiceManager::Create(PlayFabAuthService& service,
                                                                       PlayFabAuth& playFabAuth,
                                                                       Engine::ILogger* logger,
                                                                       InGameData::IUIMessageManager* messageManager) {
    auto manager = std::make_shared<AuthMenuServiceManager>(service, playFabAuth, logger, messageManager);
    // Initialization starts here and not in the constructor, because no weak pointer to the object
    // can be had until a shared pointer owns it.
    std::weak_ptr<AuthMenuServiceManager> weak = manager;
    service.Initialize([weak](bool success) {
        if (auto self = weak.lock())
            self->Log(self->name + " initialization finished. Success: " + (success ? "True" : "False"));
    });
    return manager;
}

AuthMenuServiceManager::AuthMenuServiceManager(PlayFabAuthService& service, PlayFabAuth& playFabAuth,
                                               Engine::ILogger* logger, InGameData::IUIMessageManager* messageManager)
    : service(service),
      playFabAuth(playFabAuth),
      logger(logger),
      messageManager(messageManager),
      name(service.ServiceName()) {}

// The logger is optional; without one the message still reaches the engine log.
void AuthMenuServiceManager::Log(const std::string& message) const {
    if (logger != nullptr)
        logger->Log(message);
    else
        Engine::EngineLog::Info(message);
}

void AuthMenuServiceManager::DebugLog(const std::string& message) const {
    if (messageManager != nullptr) messageManager->DebugLog(message, false);
}

void AuthMenuServiceManager::Link() {
    Log("Logging in and linking: " + name);
    // Works only on an object owned by a shared pointer. On one made any other way this is empty
    // and each answer would be dropped.
    std::weak_ptr<AuthMenuServiceManager> weak = weak_from_this();
    service.LoginAndRun(
        [weak] {
            if (auto self = weak.lock()) self->TryToLinkWithPlayFab();
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->Log(self->name + " LOGIN ERROR");
            self->DebugLog("AuthServiceLoginErrorHandler");
            self->OnError.Raise(LoginErrorText);
        });
}

void AuthMenuServiceManager::TryToLinkWithPlayFab() {
    DebugLog("TryToLinkWithPlayFab");
    Log("Linking " + name);
    std::weak_ptr<AuthMenuServiceManager> weak = weak_from_this();
    // Not forced, so that a claimed identity comes back as an error the code below can act on,
    // instead of being taken from its present account.
    service.LinkToPlayFab(false, [weak](const PlayFabAuthResult& result) {
        auto self = weak.lock();
        if (!self) return;
        // A failed result must carry an Error, which the next test dereferences. Code 1012 leads
        // to LoadAccountOfIdentity; any other code, say 1, goes to Failed and shows "Internal
        // error".
        if (result.Success()) {
            self->Log(self->name + " link OK");
            self->OnLinkStatusChanged.Raise();
        } else if (result.Error->Error == LinkedAccountAlreadyClaimed) {
            self->Log(self->name + " already linked. Loading account with it");
            self->LoadAccountOfIdentity();
        } else {
            self->Failed(result);
        }
    });
}

void AuthMenuServiceManager::LoadAccountOfIdentity() {
    std::weak_ptr<AuthMenuServiceManager> weak = weak_from_this();
    // Has to succeed before the device is linked, since the device is to be tied to the account
    // this login opens.
    service.LoginToPlayFab([weak](const PlayFabAuthResult& result) {
        auto self = weak.lock();
        if (!self) return;
        if (!result.Success()) return self->Failed(result);
        self->Log("Linking device to loaded " + self->name + " account");
        self->LinkDeviceToLoadedAccount();
    });
}

void AuthMenuServiceManager::LinkDeviceToLoadedAccount() {
    std::weak_ptr<AuthMenuServiceManager> weak = weak_from_this();
    playFabAuth.LinkDeviceId([weak](const PlayFabAuthResult& result) {
        auto self = weak.lock();
        if (!self) return;
        if (!result.Success()) return self->Failed(result);
        self->Log("Restarting Scene: loaded game from " + self->name);
        // This path raises neither event when it succeeds: the reload takes the place of a menu
        // refresh.
        if (self->playFabAuth.AppLifecycle() != nullptr) self->playFabAuth.AppLifecycle()->RequestReload();
    });
}

void AuthMenuServiceManager::Unlink() {
    Log("Unlinking " + name);
    std::weak_ptr<AuthMenuServiceManager> weak = weak_from_this();
    // No sign-in comes first, unlike Link; the request goes straight to the service.
    service.UnlinkFromPlayFab([weak](const PlayFabAuthResult& result) {
        auto self = weak.lock();
        if (!self) return;
        if (!result.Success()) return self->Failed(result);
        self->Log(self->name + " Unlink OK");
        self->OnLinkStatusChanged.Raise();
    });
}

// Common end for failures after sign-in: the log gets the full result, the event only the fixed
// text.
void AuthMenuServiceManager::Failed(const PlayFabAuthResult& result) {
    Log(name + " ERROR: " + result.ToString());
    OnError.Raise(InternalErrorText);
}

}  // namespace Accounts
