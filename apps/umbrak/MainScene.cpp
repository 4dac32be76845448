#include "apps/umbrak/MainScene.h"

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/ShippedLocalization.h"
#include "apps/umbrak/BackendLoginOnStart.h"
#include "apps/umbrak/CoreManagers.h"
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
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/challenges/ChallengeManager.h"

namespace UmbrakGame {

int MainScene::Register(Engine::Application& app, GameServices& services, MainSceneConfig config,
                        MainSceneParts& parts) {
    return app.Scenes().AddScene(Name, [&services, &parts, config](Engine::Scene& scene) {
        parts = MainSceneParts{};
        auto& context = scene.CreateObject("SceneContext");
        context.AddComponent<SceneContextInstaller>(services, parts);

        auto& data = scene.CreateObject("GameData");
        parts.Reader = &data.AddComponent<InGameData::DataReaderPlayFab>();
        parts.Writer = &data.AddComponent<InGameData::DataWriterPlayFab>();
        parts.DataManager = &data.AddComponent<InGameData::GameDataManager>();
        const auto backups = config.BackupDir.empty()
                                 ? services.Options().DataDir / InGameData::DataBackupManager::DefaultStoragePath
                                 : config.BackupDir;
        parts.Backups = &data.AddComponent<InGameData::DataBackupManager>(backups);
        parts.Login = &data.AddComponent<BackendLoginOnStart>();

        // After the data object, so the hub outlives the gates when the scene goes.
        auto& managers = scene.CreateObject("Managers");
        parts.Managers = &managers.AddComponent<CoreManagers>();
        parts.Localization = &managers.AddComponent<Localization::LocalizationManager>(
            std::string(Localization::ShippedLocalization::Text()));
        parts.Messages = &managers.AddComponent<InGameData::HeadlessUIMessageManager>();
        parts.Messages->SetLogger(&services.Log());
        parts.Warnings = &managers.AddComponent<InGameData::GameWarningMessageManager>();
        parts.Challenges = &managers.AddComponent<Gameplay::ChallengeManager>();

        parts.Clock = &scene.CreateObject("GameTurnManager").AddComponent<Gameplay::GameTurnManager>(config.TurnSeconds);

        auto& watcher = scene.CreateObject("DataChangesDetector");
        parts.ChangesDetector = &watcher.AddComponent<InGameData::DataChangesDetector>();
        parts.ChangesDetector->SetEnabled(false);
        watcher.AddComponent<InGameData::LogMessageOnBackendChange>();

        auto& status = scene.CreateObject("Headless");
        parts.Status = &status.AddComponent<HeadlessStatus>();
        if (config.Script != nullptr) parts.Script = &status.AddComponent<ScriptRunner>(*config.Script);

        scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
    });
}

}  // namespace UmbrakGame
