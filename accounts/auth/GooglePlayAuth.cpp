/*
 * Signs in through the platform provider, but keeps no code between calls. Backend login and link
 * both go through WithFreshCode, which signs in again and hands the new code to the request, or
 * reports the sign-in failure in the same form as a backend error. Unlink needs no code and calls
 * the backend directly.
 */
#include "accounts/auth/GooglePlayAuth.h"

#include "accounts/auth/AuthServiceCalls.h"
#include "data/backend/IBackendClient.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Application.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/IIdentityProvider.h"

namespace Accounts {

void GooglePlayAuth::Inject(InGameData::IBackendClient* backendClient) {
    this->backendClient = backendClient;
}

void GooglePlayAuth::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GooglePlayAuth::Inject);
}

bool GooglePlayAuth::IsLoggedIn() const {
    return provider != nullptr && provider->IsSignedIn();
}

void GooglePlayAuth::Initialize(ReadyCallback resultCallback) {
    // The platform's sign-in is the active social platform once there is one.
    initialized = provider != nullptr;
    Engine::Ref<GooglePlayAuth> self(this);
    App().MainThread().Post([self, resultCallback = std::move(resultCallback)] {
        if (self && resultCallback) resultCallback(true);
    });
}

void GooglePlayAuth::Login(ReadyCallback resultCallback) {
    auto callback = std::make_shared<ReadyCallback>(std::move(resultCallback));
    Engine::Ref<GooglePlayAuth> self(this);
    if (provider == nullptr) {
        // Posted so that the refusal arrives after Login has returned.
        App().MainThread().Post([self, callback] {
            if (self && *callback) (*callback)(false);
        });
        return;
    }
    // The handler that runs decides the answer. The code is ignored here, since LinkToPlayFab and
    // LoginToPlayFab each fetch their own.
    provider->SignIn(
        [self, callback](const std::string&) {
            if (self && *callback) (*callback)(true);
        },
        [self, callback](const std::string&) {
            if (self && *callback) (*callback)(false);
        });
}

void GooglePlayAuth::Logout() {
    Engine::EngineLog::Error(LogoutNotImplemented);
}

void GooglePlayAuth::WithFreshCode(std::function<void(const std::string& code)> then, ResultCallback onError) {
    // Only the error half of this pair is used, so the record type merely fills the template.
    auto answer = Detail::Answer<InGameData::EmptyRecord>(this, std::move(onError));
    // Both are checked here, which is why the continuations use backendClient without a test of
    // their own.
    if (provider == nullptr || backendClient == nullptr) {
        App().MainThread().Post([answer] { answer.OnError()(Detail::ServiceError("Google Play Games is not available")); });
        return;
    }
    Engine::Ref<GooglePlayAuth> self(this);
    provider->SignIn(
        [self, then = std::move(then)](const std::string& code) {
            // This check protects the continuations, which capture a bare this: they run only
            // while the component exists.
            if (self) then(code);
        },
        [answer](const std::string& error) { answer.OnError()(Detail::ServiceError(error)); });
}

void GooglePlayAuth::LoginToPlayFab(ResultCallback resultCallback) {
    // Both the continuation and the error path need the callback, so it is shared, and forward may
    // be copied freely.
    auto shared = std::make_shared<ResultCallback>(std::move(resultCallback));
    auto forward = [shared](const PlayFabAuthResult& result) {
        // The empty-callback test has to be here: Detail::Answer sees forward, which is never
        // empty itself.
        if (*shared) (*shared)(result);
    };
    // Asks for a new code even right after a refused link. That link spent its code, so a link
    // followed by this login signs in twice, once for each request.
    WithFreshCode(
        [this, forward](const std::string& code) {
            auto answer = Detail::Answer<InGameData::LoginResult>(this, forward);
            InGameData::LoginWithGoogleAccountRequest request;
            request.ServerAuthCode = code;
            backendClient->LoginWithGoogleAccount(request, answer.OnSuccess(), answer.OnError());
        },
        forward);
}

void GooglePlayAuth::LinkToPlayFab(bool force, ResultCallback resultCallback) {
    auto shared = std::make_shared<ResultCallback>(std::move(resultCallback));
    auto forward = [shared](const PlayFabAuthResult& result) {
        if (*shared) (*shared)(result);
    };
    WithFreshCode(
        [this, force, forward](const std::string& code) {
            auto answer = Detail::Answer<InGameData::LinkGoogleAccountResult>(this, forward);
            InGameData::LinkGoogleAccountRequest request;
            request.ServerAuthCode = code;
            // Passed on unchanged; false lets the backend report an identity that is already
            // claimed.
            request.ForceLink = force;
            backendClient->LinkGoogleAccount(request, answer.OnSuccess(), answer.OnError());
        },
        forward);
}

void GooglePlayAuth::UnlinkFromPlayFab(ResultCallback resultCallback) {
    auto answer = Detail::Answer<InGameData::UnlinkGoogleAccountResult>(this, std::move(resultCallback));
    if (backendClient == nullptr) return;
    backendClient->UnlinkGoogleAccount({}, answer.OnSuccess(), answer.OnError());
}

}  // namespace Accounts
