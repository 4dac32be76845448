/*
 * Starts the tutorial over in the device settings, sends two unlink requests and starts a timed
 * reload. The second answer and the timer both lead to DropSession, where sessionDropped lets
 * whichever comes first forget the credentials and turns the other into nothing.
 */
#include "accounts/auth/Logout.h"

#include "data/backend/IBackendClient.h"
#include "engine/core/Application.h"
#include "engine/core/IDeviceSettings.h"
#include "engine/core/InjectionContext.h"
#include "platform/IAppLifecycle.h"

namespace Accounts {

void Logout::Inject(InGameData::IBackendClient* backendClient, Platform::IAppLifecycle* appLifecycle) {
    this->backendClient = backendClient;
    this->appLifecycle = appLifecycle;
}

void Logout::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &Logout::Inject);
}

void Logout::UnlinkAll() {
    Engine::IDeviceSettings& settings = App().Settings();
    settings.SetInt(CheckpointKey, -1);
    settings.SetInt(CompletedKey, 0);
    if (backendClient != nullptr) {
        sessionDropped = false;
        // Set before the requests go out, so the count holds even for an answer given inside the
        // call: success or error, the first takes 2 to 1 and the second 1 to 0, which drops the
        // session.
        unlinksPending = 2;
        Engine::Ref<Logout> self(this);
        auto answered = [self](const auto&) {
            if (auto* me = self.Get()) me->UnlinkAnswered();
        };
        backendClient->UnlinkAndroidDeviceID({}, answered, answered);
        backendClient->UnlinkCustomID({}, answered, answered);
    }
    StartRoutine(ReloadAfterDelay());
}

void Logout::UnlinkAnswered() {
    if (--unlinksPending <= 0) DropSession();
}

void Logout::DropSession() {
    if (sessionDropped || backendClient == nullptr) return;
    sessionDropped = true;
    backendClient->ForgetAllCredentials();
}

Engine::Routine Logout::ReloadAfterDelay() {
    co_await Engine::WaitRealSeconds{ReloadSeconds};
    DropSession();
    if (appLifecycle != nullptr) appLifecycle->RequestReload();
}

}  // namespace Accounts
