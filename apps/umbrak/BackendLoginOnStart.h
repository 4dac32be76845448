// BackendLoginOnStart: the silent device login at start, on the game's backend client — log in
// with the device identifier (creating the account on first use), retrying every 4 seconds of
// game time for as long as it fails; once logged in, claim the account's session for this device
// ("SetCurrentDeviceId" with "Android_<id>") and start the data reader's three reads at once.
// A refused claim forgets the session, shows the duplicated-login message and quits.
//
// A main-scene component; main thread. Collaborators (injected): IBackendClient,
// IDeviceIdentifier, DataReaderPlayFab, the native dialogs, the app lifecycle, ILocalizedTexts,
// GameOutcome and ILogger; answers arriving after it is gone are dropped.
#pragma once

#include <string>

#include "apps/umbrak/GameOutcome.h"
#include "data/backend/IBackendClient.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/INativeDialogs.h"
#include "engine/core/Component.h"
#include "engine/core/ILogger.h"
#include "platform/IAppLifecycle.h"
#include "platform/IDeviceIdentifier.h"
#include "platform/INativeDialogs.h"

namespace UmbrakGame {

class BackendLoginOnStart final : public Engine::Component {
public:
    static constexpr double RetrySeconds = 4.0;
    static constexpr const char* ClaimFunction = "SetCurrentDeviceId";
    static constexpr const char* SessionPrefix = "Android_";

    void Inject(InGameData::IBackendClient* client, Platform::IDeviceIdentifier* deviceIdentifier,
                InGameData::DataReaderPlayFab* reader, Platform::INativeDialogs* dialogs,
                Platform::IAppLifecycle* lifecycle, InGameData::ILocalizedTexts* texts, GameOutcome* outcome,
                Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

    int Attempts() const { return attempts; }
    bool ClaimAccepted() const { return claimAccepted; }

protected:
    void Start() override;

private:
    void LoginWithDeviceId();
    void OnLoginFailed(const InGameData::BackendError& error);
    void OnLoggedIn();
    void ClaimSession();
    void DuplicatedLoginOnStart();
    Engine::Routine RetryLater();
    std::string Text(const char* key) const;

    InGameData::IBackendClient* client = nullptr;
    Platform::IDeviceIdentifier* deviceIdentifier = nullptr;
    InGameData::DataReaderPlayFab* reader = nullptr;
    Platform::INativeDialogs* dialogs = nullptr;
    Platform::IAppLifecycle* lifecycle = nullptr;
    InGameData::ILocalizedTexts* texts = nullptr;
    GameOutcome* outcome = nullptr;
    Engine::ILogger* logger = nullptr;
    std::string deviceId;
    int attempts = 0;
    bool claimAccepted = false;
};

}  // namespace UmbrakGame
