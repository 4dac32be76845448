// UpdateCurrentDeviceId: the single-device guard. While enabled it renews the session claim
// every updateFrequencyInSeconds of real time (the first at once); when the backend answers
// that another device took the account, the session is dropped, the player told, and the scene
// reloaded LossReloadSeconds later, which runs the start-up login again.
//
// Main-scene component; main thread only. Collaborators (injected): PlayFabAuth (backend
// client, session id and app lifecycle come through it), IUIMessageManager. A round without a
// session skips the claim; a failed claim call is logged and the loop goes on. An answer that
// arrives after the component is gone is ignored.
#pragma once

#include "engine/core/Component.h"

namespace InGameData {
class IUIMessageManager;
}

namespace Accounts {

class PlayFabAuth;

class UpdateCurrentDeviceId : public Engine::Component {
public:
    static constexpr int DefaultUpdateFrequencyInSeconds = 60;
    static constexpr double LossReloadSeconds = 3.0;
    static constexpr const char* RenewalFunction = "UpdateCurrentDeviceId";
    static constexpr const char* LostSessionMessageKey = "msg_errorLoggedOtherDevice";

    explicit UpdateCurrentDeviceId(int updateFrequencyInSeconds = DefaultUpdateFrequencyInSeconds)
        : updateFrequencyInSeconds(updateFrequencyInSeconds) {}

    void Inject(PlayFabAuth* playFabAuth, InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    int UpdateFrequencyInSeconds() const { return updateFrequencyInSeconds; }
    // Claims sent so far, and whether a loss has been detected (a reload is then pending).
    int ClaimsSent() const { return claimsSent; }
    bool SessionLost() const { return sessionLost; }

protected:
    void OnEnable() override;

private:
    Engine::Routine ClaimLoop();
    Engine::Routine ReloadAfterLoss();
    void Claim();
    void OnSessionLost();

    int updateFrequencyInSeconds;
    PlayFabAuth* playFabAuth = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    int claimsSent = 0;
    bool sessionLost = false;
};

}  // namespace Accounts
