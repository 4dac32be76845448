/*
 * Logs in with the device id at start and keeps trying until it works. Login, OnLoginResult and
 * RetryAfterDelay form a loop that only a successful result ends; there is no limit on attempts.
 */
#include "accounts/auth/LoginWithDeviceIdOnStart.h"

#include "accounts/auth/PlayFabAuth.h"
#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"
#include "engine/core/InjectionContext.h"

namespace Accounts {

void LoginWithDeviceIdOnStart::Inject(PlayFabAuth* playFabAuth, Engine::ILogger* logger) {
    this->playFabAuth = playFabAuth;
    this->logger = logger;
}

void LoginWithDeviceIdOnStart::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &LoginWithDeviceIdOnStart::Inject);
}

void LoginWithDeviceIdOnStart::Log(const std::string& message) {
    if (logger != nullptr)
        logger->Log(message);
    else
        Engine::EngineLog::Info(message);
}

void LoginWithDeviceIdOnStart::Start() {
    Log("Logging in with device Id.");
    Login();
}

void LoginWithDeviceIdOnStart::Login() {
    // With no PlayFabAuth nothing is counted or sent, and no retry is scheduled.
    if (playFabAuth == nullptr) return;
    ++attempts;
    // An answer that arrives after the component is gone is dropped, which also ends the loop.
    Engine::Ref<LoginWithDeviceIdOnStart> self(this);
    playFabAuth->LoginWithDeviceId(true, [self](const PlayFabAuthResult& result) {
        if (auto* me = self.Get()) me->OnLoginResult(result);
    });
}

void LoginWithDeviceIdOnStart::OnLoginResult(const PlayFabAuthResult& result) {
    Log("Login result: " + result.ToString());
    if (!result.Success()) StartRoutine(RetryAfterDelay());
}

Engine::Routine LoginWithDeviceIdOnStart::RetryAfterDelay() {
    // The delay is the same after each failure.
    co_await Engine::WaitSeconds{RetrySeconds};
    Login();
}

}  // namespace Accounts
