/*
 * Runs two watches on the session, both started by enabling the component. ClaimLoop polls: it
 * sends a claim with the session's device id, and a plain false in the answer leads to
 * OnSessionLost. RenewRejectedSession reacts to the backend client's event and starts Renew, which
 * ends in a renewed session, another try through RenewAfterDelay, or OnSessionLost as well. Both
 * paths share sessionLost, which lets a loss be handled once, while renewing and renewalRound
 * decide which login answers still count.
 */
#include "accounts/auth/UpdateCurrentDeviceId.h"

#include <fmt/core.h>

#include "accounts/auth/PlayFabAuth.h"
#include "data/backend/IBackendClient.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "platform/IAppLifecycle.h"

namespace Accounts {

void UpdateCurrentDeviceId::Inject(PlayFabAuth* playFabAuth, InGameData::IUIMessageManager* messageManager,
                                   Engine::ILogger* logger) {
    this->playFabAuth = playFabAuth;
    this->messageManager = messageManager;
    this->logger = logger;
}

void UpdateCurrentDeviceId::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UpdateCurrentDeviceId::Inject);
}

void UpdateCurrentDeviceId::OnEnable() {
    if (playFabAuth != nullptr && playFabAuth->BackendClient() != nullptr) {
        // Kept so that OnDisable unsubscribes from the very client subscribed to here, without
        // asking PlayFabAuth again.
        listenedTo = playFabAuth->BackendClient();
        listenedTo->OnSessionRejected().Add(this, &UpdateCurrentDeviceId::RenewRejectedSession);
    }
    StartRoutine(ClaimLoop());
}

void UpdateCurrentDeviceId::OnDisable() {
    if (listenedTo != nullptr)
        listenedTo->OnSessionRejected().Remove(this, &UpdateCurrentDeviceId::RenewRejectedSession);
    listenedTo = nullptr;
    // The retry wait stops with the component's routines; an answer still on its way is dropped.
    renewing = false;
    // Clearing renewing is not enough, since a renewal started after enabling again sets it back
    // to true. If round 4 is in flight, this makes it 5; the next renewal captures 5, and the late
    // answer carrying 4 is ignored.
    ++renewalRound;
}

// Without an injected logger the message goes to the engine log, where every level other than Info
// is written as a warning.
void UpdateCurrentDeviceId::Log(Engine::LogLevel level, const std::string& message) const {
    if (logger != nullptr)
        logger->Write(level, message);
    else if (level == Engine::LogLevel::Info)
        Engine::EngineLog::Info(message);
    else
        Engine::EngineLog::Warning(message);
}

Engine::Routine UpdateCurrentDeviceId::ClaimLoop() {
    for (;;) {
        // The login state is tested anew in each round, so claims begin by themselves once a login
        // has succeeded.
        if (playFabAuth != nullptr && playFabAuth->IsLoggedIn()) Claim();
        co_await Engine::WaitRealSeconds{static_cast<double>(updateFrequencyInSeconds)};
    }
}

void UpdateCurrentDeviceId::Claim() {
    InGameData::IBackendClient* client = playFabAuth->BackendClient();
    InGameData::ExecuteCloudScriptRequest request;
    request.FunctionName = RenewalFunction;
    request.FunctionParameter = {{"currentDeviceId", playFabAuth->SessionDeviceId()}};
    ++claimsSent;
    Engine::Ref<UpdateCurrentDeviceId> self(this);
    client->ExecuteCloudScript(
        request,
        [self](const InGameData::ExecuteCloudScriptResult& result) {
            auto* me = self.Get();
            if (me == nullptr) return;
            // Only an explicit boolean false counts as a loss. An empty result or one of another
            // type leaves the session alone, and the type is checked before the value is read.
            if (result.FunctionResult.is_boolean() && !result.FunctionResult.get<bool>()) me->OnSessionLost();
        },
        [self](const InGameData::BackendError& error) {
            if (self) Engine::EngineLog::Warning(fmt::format("{} error code: {}", RenewalFunction, error.Error));
        });
}

void UpdateCurrentDeviceId::OnSessionLost() {
    // Two claims in flight may both come back false; one reload is enough.
    if (sessionLost) return;
    sessionLost = true;
    playFabAuth->BackendClient()->ForgetAllCredentials();
    if (messageManager != nullptr) messageManager->DisplayErrorMessage(LostSessionMessageKey, true);
    // Not stopped by a later disable: the reload must happen even if the guard is switched off.
    if (IsActiveAndEnabled())
        StartRoutine(ReloadAfterLoss());
    else if (playFabAuth->AppLifecycle() != nullptr)
        playFabAuth->AppLifecycle()->RequestReload();
}

Engine::Routine UpdateCurrentDeviceId::ReloadAfterLoss() {
    co_await Engine::WaitRealSeconds{LossReloadSeconds};
    if (playFabAuth->AppLifecycle() != nullptr) playFabAuth->AppLifecycle()->RequestReload();
}

void UpdateCurrentDeviceId::RenewRejectedSession(const InGameData::BackendError& error) {
    // Every call in flight with the old ticket comes back rejected; the first starts the one
    // renewal. After a loss the reload's start-up login takes over.
    if (renewing || sessionLost || playFabAuth == nullptr) return;
    // Set before Renew, so a rejection raised while the login is being sent already finds a
    // renewal under way.
    renewing = true;
    Log(Engine::LogLevel::Warning, fmt::format("{} ({} {})", SessionExpiredLog, error.ErrorName, error.Error));
    Renew();
}

void UpdateCurrentDeviceId::Renew() {
    ++renewalLogins;
    // A retry keeps the round of the renewal it belongs to: with round 0, a failed login leaves 0
    // in place, the next try captures 0 again, and only success, refusal or a disable moves it to
    // 1.
    const uint64_t round = renewalRound;
    Engine::Ref<UpdateCurrentDeviceId> self(this);
    // Gives the component only while this renewal is still the current one; null means it is gone,
    // disabled since, or past this round, and the answer must then change nothing.
    auto current = [self, round]() -> UpdateCurrentDeviceId* {
        auto* me = self.Get();
        return me != nullptr && me->renewing && me->renewalRound == round ? me : nullptr;
    };
    playFabAuth->RenewWithDeviceId(
        [current, round](const PlayFabAuthResult& result) {
            auto* me = current();
            if (me == nullptr) return;
            if (result.Success()) {
                me->renewing = false;
                ++me->renewalRound;
                me->Log(Engine::LogLevel::Info, SessionRenewedLog);
                return;
            }
            me->Log(Engine::LogLevel::Warning,
                    fmt::format("{} in {} s: {}", RenewalFailedLog, RenewalRetrySeconds, result.ToString()));
            // The failure path leaves renewing set, so rejections that arrive during the wait do
            // not start a second login beside the retry.
            me->StartRoutine(me->RenewAfterDelay(round));
        },
        [current](const InGameData::BackendError&) {
            auto* me = current();
            if (me == nullptr) return;
            // The renewal is closed before the loss is handled; from then on sessionLost keeps
            // further rejections from starting another one.
            me->renewing = false;
            ++me->renewalRound;
            me->Log(Engine::LogLevel::Warning, RenewalRefusedLog);
            me->OnSessionLost();
        });
}

Engine::Routine UpdateCurrentDeviceId::RenewAfterDelay(uint64_t round) {
    co_await Engine::WaitRealSeconds{RenewalRetrySeconds};
    // Tested again after the wait, because the renewal may have ended or been dropped while this
    // routine slept.
    if (renewing && renewalRound == round) Renew();
}

}  // namespace Accounts
