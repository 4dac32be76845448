// Logout: the account reset of the menu — the tutorial starts over, the device leaves the
// account, the session is dropped and the scene reloads ReloadSeconds later, so the next device
// login makes a new account. Unlink errors are ignored and the reload never waits for them.
//
// The client reads the session ticket when a request is sent, not when it is made, so the
// session is dropped once both unlinks have answered (or at the reload, whichever comes first):
// dropped at once, the unlinks would go out without a session and the device would stay on the
// old account.
//
// Component on a menu object; main thread only. Collaborators (injected): IBackendClient,
// IAppLifecycle; the tutorial's settings are the app's device settings. Preconditions: enabled
// on an active object when UnlinkAll is called (the reload wait is one of its routines).
#pragma once

#include "engine/core/Component.h"

namespace InGameData {
class IBackendClient;
}
namespace Platform {
class IAppLifecycle;
}

namespace Accounts {

class Logout : public Engine::Component {
public:
    static constexpr double ReloadSeconds = 1.0;
    static constexpr const char* CheckpointKey = "FTUE Checkpoint id";
    static constexpr const char* CompletedKey = "FTUE Completed";

    void Inject(InGameData::IBackendClient* backendClient, Platform::IAppLifecycle* appLifecycle);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void UnlinkAll();

private:
    Engine::Routine ReloadAfterDelay();
    void UnlinkAnswered();
    void DropSession();

    int unlinksPending = 0;
    bool sessionDropped = true;

    InGameData::IBackendClient* backendClient = nullptr;
    Platform::IAppLifecycle* appLifecycle = nullptr;
};

}  // namespace Accounts
