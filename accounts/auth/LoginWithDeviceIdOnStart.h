// LoginWithDeviceIdOnStart: signs in silently with the device when the main scene starts, and
// retries a failed login every RetrySeconds for as long as the scene runs (no limit, nothing
// shown to the player: the loading screen stays up).
//
// Main-scene component; main thread only. Collaborators (injected): PlayFabAuth, ILogger. A
// refused session claim never comes back here (PlayFabAuth ends the game), and neither does a
// failed claim call. Preconditions: PlayFabAuth present.
#pragma once

#include "accounts/auth/PlayFabAuthResult.h"
#include "engine/core/Component.h"

namespace Engine {
class ILogger;
}

namespace Accounts {

class PlayFabAuth;

class LoginWithDeviceIdOnStart : public Engine::Component {
public:
    static constexpr double RetrySeconds = 4.0;

    void Inject(PlayFabAuth* playFabAuth, Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Login attempts made so far (one at start, one per retry).
    int Attempts() const { return attempts; }

protected:
    void Start() override;

private:
    void Login();
    void OnLoginResult(const PlayFabAuthResult& result);
    Engine::Routine RetryAfterDelay();
    void Log(const std::string& message);

    PlayFabAuth* playFabAuth = nullptr;
    Engine::ILogger* logger = nullptr;
    int attempts = 0;
};

}  // namespace Accounts
