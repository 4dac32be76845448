/*
 * Signs in through the platform provider, keeps the token it returns, and sends that token with
 * the backend login and link requests. Login therefore has to succeed before either of those
 * calls. Backend answers pass through Detail::Answer, which turns them into a PlayFabAuthResult
 * and drops them once this component is gone.
 */
#include "accounts/auth/FacebookAuth.h"

#include "accounts/auth/AuthServiceCalls.h"
#include "data/backend/IBackendClient.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/Application.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/IIdentityProvider.h"

namespace Accounts {

void FacebookAuth::Inject(InGameData::IUIMessageManager* messageManager, InGameData::IBackendClient* backendClient) {
    this->messageManager = messageManager;
    this->backendClient = backendClient;
}

void FacebookAuth::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &FacebookAuth::Inject);
}

bool FacebookAuth::IsLoggedIn() const {
    return provider != nullptr && provider->IsSignedIn();
}

void FacebookAuth::Initialize(ReadyCallback resultCallback) {
    // Only ever set to true here, so a later call without a provider does not undo it.
    if (provider != nullptr) initialized = true;
    // Answered on a later drain, like every other outcome of a service.
    Engine::Ref<FacebookAuth> self(this);
    // Copied now, so the posted answer reports the state at the time of this call.
    bool ready = initialized;
    App().MainThread().Post([self, ready, resultCallback = std::move(resultCallback)] {
        if (self && resultCallback) resultCallback(ready);
    });
}

void FacebookAuth::Login(ReadyCallback resultCallback) {
    // The success and error handlers each hold a copy of finish; the shared pointer lets the
    // copies use one callback.
    auto callback = std::make_shared<ReadyCallback>(std::move(resultCallback));
    Engine::Ref<FacebookAuth> self(this);
    auto finish = [self, callback](const std::string& errorText) {
        auto* me = self.Get();
            if (me == nullptr) return;
        // The caller gets the provider's present sign-in state, not which handler ran. With no
        // provider that is false.
        if (*callback) (*callback)(me->IsLoggedIn());
        if (me->messageManager != nullptr)
            me->messageManager->DebugLog("Facebook LogInWithReadPermissions error: " + errorText, false);
    };
    if (provider == nullptr) {
        // Posted rather than called, so the caller is not answered from inside Login.
        App().MainThread().Post([finish] { finish("no Facebook client"); });
        return;
    }
    provider->SignIn(
        [self, finish](const std::string& token) {
            // The token must be stored before finish runs, because the callback may go straight on
            // to LinkToPlayFab, which reads it.
            if (auto* me = self.Get()) me->accessToken = token;
            finish("");
        },
        [finish](const std::string& error) { finish(error); });
}

void FacebookAuth::Logout() {
    if (provider != nullptr) provider->SignOut();
    // Cleared with or without a provider, so later requests cannot send the signed-out user's
    // token.
    accessToken.clear();
}

void FacebookAuth::LoginToPlayFab(ResultCallback resultCallback) {
    auto answer = Detail::Answer<InGameData::LoginResult>(this, std::move(resultCallback));
    if (backendClient == nullptr) return;
    InGameData::LoginWithFacebookRequest request;
    request.AccessToken = accessToken;
    backendClient->LoginWithFacebook(request, answer.OnSuccess(), answer.OnError());
}

void FacebookAuth::LinkToPlayFab(bool force, ResultCallback resultCallback) {
    auto answer = Detail::Answer<InGameData::LinkFacebookAccountResult>(this, std::move(resultCallback));
    if (backendClient == nullptr) return;
    InGameData::LinkFacebookAccountRequest request;
    request.AccessToken = accessToken;
    // When false, the backend refuses an identity that another account holds;
    // AuthMenuServiceManager relies on that refusal.
    request.ForceLink = force;
    backendClient->LinkFacebookAccount(request, answer.OnSuccess(), answer.OnError());
}

void FacebookAuth::UnlinkFromPlayFab(ResultCallback resultCallback) {
    auto answer = Detail::Answer<InGameData::UnlinkFacebookAccountResult>(this, std::move(resultCallback));
    if (backendClient == nullptr) return;
    // The request is empty: unlinking needs no token, only the current backend session.
    backendClient->UnlinkFacebookAccount({}, answer.OnSuccess(), answer.OnError());
}

}  // namespace Accounts
