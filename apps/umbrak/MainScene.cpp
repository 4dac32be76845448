/*
 * Registers a builder that puts the whole main scene together each time it is loaded. The builder
 * creates the root objects in a fixed order, stores their components in the shared parts struct,
 * lets the screens add theirs and ends with the injector. The container on the first object holds
 * a reference to the same struct and reads it once injection asks for something, so the parts must
 * be filled before that. The order of the objects also decides the order of injection and which
 * objects outlive others.
 */
#include "apps/umbrak/MainScene.h"

#include "accounts/auth/FacebookAuth.h"
#include "accounts/auth/GooglePlayAuth.h"
#include "accounts/auth/LoadPlayfabDataWhenLoggedIn.h"
#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/auth/PlayFabAuth.h"
#include "accounts/auth/UpdateCurrentDeviceId.h"
#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/ShippedLocalization.h"
#include "apps/umbrak/CoreManagers.h"
#include "apps/umbrak/FlushOnSuspend.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/SceneContextInstaller.h"
#include "apps/umbrak/ScriptRunner.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/DataBackupManager.h"
#include "data/pipeline/DataChangesDetector.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/pipeline/GameDataManager.h"
#include "data/pipeline/GameWarningMessageManager.h"
#include "data/pipeline/LogMessageOnBackendChange.h"
#include "economy/chests/DailyChestManager.h"
#include "economy/chests/TempFirstTimePackage.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "gameplay/clock/GameTurnManager.h"
#include "platform/LocalNotificationDelivery.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/notifications/NotificationsManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"

namespace UmbrakGame {

int MainScene::Register(Engine::Application& app, GameServices& services, MainSceneConfig config,
                        MainSceneParts& parts) {
    // The builder runs again on each reload, long after Register has returned. It therefore keeps
    // its own copy of config, while services and parts are held by reference and must stay alive
    // as long as the app can load the scene.
    return app.Scenes().AddScene(Name, [&services, &parts, config](Engine::Scene& scene) {
        // Clears the pointers of the previous load, whose components are gone. This matters most
        // for Script and ScreenMessages, which a load may leave unset.
        parts = MainSceneParts{};
        // The installer's object carries the backend session and the outside identities: the
        // installer registers the first of each found there.
        auto& context = scene.CreateObject("SceneContext");
        // The parts are still empty at this point. That works because the installer only keeps the
        // reference and reads the fields later, in SetContainer.
        context.AddComponent<SceneContextInstaller>(services, parts);
        Accounts::PlayFabAuthSettings authSettings;
        authSettings.TitleId = services.Options().TitleId;
        parts.Auth = &context.AddComponent<Accounts::PlayFabAuth>(authSettings);
        // The two outside identities belong to the services, so the auth components of each new
        // load work with the same ones.
        parts.Facebook = &context.AddComponent<Accounts::FacebookAuth>(&services.FacebookIdentity());
        parts.GooglePlay = &context.AddComponent<Accounts::GooglePlayAuth>(&services.GoogleIdentity());

        auto& data = scene.CreateObject("GameData");
        parts.Reader = &data.AddComponent<InGameData::DataReaderPlayFab>();
        parts.LoadWhenLoggedIn = &data.AddComponent<Accounts::LoadPlayfabDataWhenLoggedIn>();
        parts.Writer = &data.AddComponent<InGameData::DataWriterPlayFab>();
        parts.DataManager = &data.AddComponent<InGameData::GameDataManager>();
        // A configured directory is used as it stands, not joined to the data directory; only an
        // empty one falls back to the default folder there.
        const auto backups = config.BackupDir.empty()
                                 ? services.Options().DataDir / InGameData::DataBackupManager::DefaultStoragePath
                                 : config.BackupDir;
        parts.Backups = &data.AddComponent<InGameData::DataBackupManager>(backups);

        // Injected in this order, so ObjectsReady reaches the clock, then the economy manager,
        // then the wallet.
        parts.Clock =
            &scene.CreateObject("GameTurnManager").AddComponent<Gameplay::GameTurnManager>(config.TurnSeconds);

        // After the data object, so the hub outlives the gates when the scene goes.
        auto& managers = scene.CreateObject("Managers");
        parts.Managers = &managers.AddComponent<CoreManagers>();
        parts.Localization = &managers.AddComponent<Localization::LocalizationManager>(
            std::string(Localization::ShippedLocalization::Text()));
        parts.Messages = &managers.AddComponent<InGameData::HeadlessUIMessageManager>();
        parts.Messages->SetLogger(&services.Log());
        parts.Warnings = &managers.AddComponent<InGameData::GameWarningMessageManager>();

        auto& economy = scene.CreateObject("Economy");
        // Must stay ahead of the wallet: swapping the two would let ObjectsReady reach the wallet
        // before the economy manager.
        parts.Economy = &economy.AddComponent<Economy::EconomyManager>();
        parts.Wallet = &economy.AddComponent<Economy::PlayerWallet>();
        parts.DailyChest = &economy.AddComponent<Economy::DailyChestManager>();
        parts.StarterPack = &economy.AddComponent<Economy::TempFirstTimePackage>();

        auto& progression = scene.CreateObject("Progression");
        parts.Challenges = &progression.AddComponent<Gameplay::ChallengeManager>();
        parts.TrophyRoad = &progression.AddComponent<Gameplay::TrophyRoadManager>();
        parts.Notifications = &progression.AddComponent<Gameplay::NotificationsManager>();
        // The notifications are scheduled on the game clock, so they fall due on it too.
        progression.AddComponent<Platform::LocalNotificationDelivery>(
            services.NotificationFile(), services.Log(), [] { return Gameplay::GameTurnManager::CurrentDate(); });

        auto& login = scene.CreateObject("Login");
        parts.Login = &login.AddComponent<Accounts::LoginWithDeviceIdOnStart>();
        parts.DeviceGuard = &login.AddComponent<Accounts::UpdateCurrentDeviceId>();

        auto& watcher = scene.CreateObject("DataChangesDetector");
        parts.ChangesDetector = &watcher.AddComponent<InGameData::DataChangesDetector>();
        // Starts switched off; code that wants the detection has to enable it through
        // parts.ChangesDetector.
        parts.ChangesDetector->SetEnabled(false);
        watcher.AddComponent<InGameData::LogMessageOnBackendChange>();

        auto& status = scene.CreateObject("Headless");
        parts.Status = &status.AddComponent<HeadlessStatus>();
        // Without a script no runner exists and parts.Script stays null, so readers must check it.
        // The copied config holds only a pointer, so the script itself must outlive every load of
        // the scene.
        if (config.Script != nullptr) parts.Script = &status.AddComponent<ScriptRunner>(*config.Script);
        status.AddComponent<FlushOnSuspend>();

        // Runs when the parts above are set, so the screens can use them, and before the injector,
        // so their objects are injected too. ScreenMessages has to be set in this call for the
        // container to prefer it over the headless manager.
        if (config.AddScreens) config.AddScreens(scene, parts);

        // Keep this last: a root object or part added after it could miss the injection or be
        // registered as null.
        scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
    });
}

}  // namespace UmbrakGame
