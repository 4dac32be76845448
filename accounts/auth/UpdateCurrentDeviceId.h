// UpdateCurrentDeviceId: the single-device guard, which keeps this device's session alive. While
// enabled it renews the session claim every updateFrequencyInSeconds of real time (the first at
// once); when the backend answers that another device took the account, the session is
// dropped, the player told, and the scene reloaded LossReloadSeconds later, which runs the
// start-up login again. When the backend stops accepting the session itself (the client's
// OnSessionRejected: the ticket expired after a day of play), it logs in again as at start —
// one renewal at a time however many calls were rejected, a failed login retried every
// RenewalRetrySeconds of real time — and a refused claim then is the same loss as above.
//
// Main-scene component; main thread only. Collaborators (injected): PlayFabAuth (backend
// client, session id and app lifecycle come through it), IUIMessageManager, ILogger. A round
// without a session skips the claim; a failed claim call is logged and the loop goes on. An
// answer that arrives after the component is gone is ignored; disabling it drops a renewal
// under way (enabling listens again). Precondition: the backend client outlives the scene.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "engine/core/Component.h"
#include "engine/core/ILogger.h"

namespace InGameData {
class IBackendClient;
class IUIMessageManager;
struct BackendError;
}  // namespace InGameData

namespace Accounts {

class PlayFabAuth;

class UpdateCurrentDeviceId : public Engine::Component {
public:
    static constexpr int DefaultUpdateFrequencyInSeconds = 60;
    static constexpr double LossReloadSeconds = 3.0;
    // The start-up login's pace, so a backend that is down sees no more logins than at start.
    static constexpr double RenewalRetrySeconds = LoginWithDeviceIdOnStart::RetrySeconds;
    static constexpr const char* RenewalFunction = "UpdateCurrentDeviceId";
    static constexpr const char* LostSessionMessageKey = "msg_errorLoggedOtherDevice";
    static constexpr const char* SessionExpiredLog = "Session expired: logging in again";
    static constexpr const char* SessionRenewedLog = "Session renewed";
    static constexpr const char* RenewalFailedLog = "Session renewal failed, retrying";
    static constexpr const char* RenewalRefusedLog = "Session renewal refused: another device holds the account";

    explicit UpdateCurrentDeviceId(int updateFrequencyInSeconds = DefaultUpdateFrequencyInSeconds)
        : updateFrequencyInSeconds(updateFrequencyInSeconds) {}

    void Inject(PlayFabAuth* playFabAuth, InGameData::IUIMessageManager* messageManager, Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

    int UpdateFrequencyInSeconds() const { return updateFrequencyInSeconds; }
    // Claims sent so far, and whether a loss has been detected (a reload is then pending).
    int ClaimsSent() const { return claimsSent; }
    bool SessionLost() const { return sessionLost; }
    // Device logins made to renew a rejected session (retries included), and whether one is
    // under way.
    int RenewalLogins() const { return renewalLogins; }
    bool Renewing() const { return renewing; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ClaimLoop();
    Engine::Routine ReloadAfterLoss();
    void Claim();
    void OnSessionLost();

    void RenewRejectedSession(const InGameData::BackendError& error);
    void Renew();
    Engine::Routine RenewAfterDelay(uint64_t round);
    void Log(Engine::LogLevel level, const std::string& message) const;

    int updateFrequencyInSeconds;
    PlayFabAuth* playFabAuth = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    Engine::ILogger* logger = nullptr;
    InGameData::IBackendClient* listenedTo = nullptr;
    int claimsSent = 0;
    bool sessionLost = false;
    bool renewing = false;
    uint64_t renewalRound = 0;  // bumped when a renewal ends or is dropped: stale answers are ignored
    int renewalLogins = 0;
};

}  // namespace Accounts
