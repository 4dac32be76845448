/*
 * Fills the test scene's container with the fakes and clients that AccountsScene owns and with
 * components found in the scene. It hands over raw pointers, so AccountsScene must keep their
 * targets alive while the components use them.
 */
#include "tests/accounts/auth/AccountsScene.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/FacebookAuth.h"
#include "accounts/auth/GooglePlayAuth.h"
#include "accounts/leaderboards/HeadlessVisualLeaderboard.h"
#include "accounts/leaderboards/VisualLeaderboardsManager.h"

namespace AccountsTesting {

// What the game's scene container registers for these components, with the test's fakes for
// the platform services.
void AccountsContext::SetContainer() {
    Engine::SceneManager& scenes = App().Scenes();
    // The counting wrapper, not the client inside it: Settle can hold time still only for calls
    // that pass through here.
    SetValue<InGameData::IBackendClient>(scene.timed.get());
    SetValue<InGameData::IDataBackend>(scene.dataBackend.get());
    SetValue<Platform::IDeviceIdentifier>(scene.device.get());
    SetValue<Platform::INativeDialogs>(&scene.dialogs);
    SetValue<Platform::IAppLifecycle>(&scene.lifecycle);
    SetValue<Engine::ILogger>(static_cast<Engine::ILogger*>(&scene.log));
    // The probe that records each error popup with the session state, then forwards to the real
    // popup manager.
    SetValue<InGameData::IUIMessageManager>(static_cast<InGameData::IUIMessageManager*>(scene.messages));
    SetValue<Localization::LocalizationManager>(scenes.FindObjectOfType<Localization::LocalizationManager>(true));
    SetValue<Accounts::PlayFabAuth>(scene.auth);
    // Components a case did not add are looked up as null; from here on the entries depend on the
    // case's build function.
    SetValue<Accounts::FacebookAuth>(scenes.FindObjectOfType<Accounts::FacebookAuth>(true));
    SetValue<Accounts::GooglePlayAuth>(scenes.FindObjectOfType<Accounts::GooglePlayAuth>(true));
    SetValue<Accounts::AuthMenu>(scenes.FindObjectOfType<Accounts::AuthMenu>(true));
    SetValue<Accounts::VisualLeaderboardsManager>(scenes.FindObjectOfType<Accounts::VisualLeaderboardsManager>(true));
    SetValue<Accounts::IVisualLeaderboard>(
        static_cast<Accounts::IVisualLeaderboard*>(scenes.FindObjectOfType<Accounts::HeadlessVisualLeaderboard>(true)));
}

}  // namespace AccountsTesting
