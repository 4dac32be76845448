#include "accounts/auth/UpdateCurrentDeviceId.h"

#include <fmt/core.h>

#include "accounts/auth/PlayFabAuth.h"
#include "data/backend/IBackendClient.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "platform/IAppLifecycle.h"

namespace Accounts {

void UpdateCurrentDeviceId::Inject(PlayFabAuth* playFabAuth, InGameData::IUIMessageManager* messageManager) {
    this->playFabAuth = playFabAuth;
    this->messageManager = messageManager;
}

void UpdateCurrentDeviceId::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UpdateCurrentDeviceId::Inject);
}

void UpdateCurrentDeviceId::OnEnable() {
    StartRoutine(ClaimLoop());
}

Engine::Routine UpdateCurrentDeviceId::ClaimLoop() {
    for (;;) {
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

}  // namespace Accounts
