#include "apps/umbrak-sim/ReplayScene.h"

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/clock/IGameDataSource.h"

namespace Simulator {
namespace {

using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;

// What the scene's components receive by injection. The managers of the screens, the wallet,
// challenges and localization are not part of a replay: their parameters arrive empty.
class ReplaySceneContainer : public Engine::WaspSceneContainer {
public:
    ReplaySceneContainer(Gameplay::PlayerManager& playerManager, Gameplay::GameplayEventManager& gameplayEvents,
                         InGameData::UmbrakGameSettings& settings)
        : playerManager(playerManager), gameplayEvents(gameplayEvents), settings(settings) {}

protected:
    void SetContainer() override {
        auto* dataManager = GetComponent<InGameData::GameDataManager>();
        SetValue<InGameData::GameDataManager>(dataManager);
        SetValue<Gameplay::IGameDataSource>(dataManager);
        SetValue<InGameData::DataReader>(GetComponent<SimDataReader>());
        SetValue<InGameData::DataWriter>(GetComponent<SimDataWriter>());
        SetValue<Gameplay::PlayerManager>(&playerManager);
        SetValue<Gameplay::GameplayEventManager>(&gameplayEvents);
        SetValue<InGameData::UmbrakGameSettings>(&settings);
    }

private:
    Gameplay::PlayerManager& playerManager;
    Gameplay::GameplayEventManager& gameplayEvents;
    InGameData::UmbrakGameSettings& settings;
};

}  // namespace

ReplayScene::ReplayScene(Gameplay::PlayerManager& playerManager, Gameplay::GameplayEventManager& gameplayEvents,
                         int turnSeconds) {
    // A new app is a new process start: engine clocks at zero, no class-level subscriber left.
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
    app = std::make_unique<Engine::Application>();
    driver = std::make_unique<Engine::HeadlessDriver>(*app);
    app->Scenes().AddScene("Replay", [this, &playerManager, &gameplayEvents, turnSeconds](Engine::Scene& scene) {
        auto& context = scene.CreateObject("GameData");
        context.AddComponent<ReplaySceneContainer>(playerManager, gameplayEvents, settings);
        reader = &context.AddComponent<SimDataReader>();
        writer = &context.AddComponent<SimDataWriter>();
        dataManager = &context.AddComponent<InGameData::GameDataManager>();
        scene.CreateObject("GameTurnManager").AddComponent<GameTurnManager>(turnSeconds);
        scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
    });
    app->Boot(0);
    // The plain managers are wired to the data manager as the scene's injection wires them, before
    // any data arrives.
    gameplayEvents.Inject(*dataManager);
    playerManager.Inject(*dataManager, gameplayEvents);
    // Subscribed before any gate exists, so it sees each turn first.
    GameTurnManager::OnTurnStartPhase.Add(this, &ReplayScene::HandleTurnStart);
}

ReplayScene::~ReplayScene() {
    driver.reset();
    app.reset();
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
}

void ReplayScene::HandleTurnStart() {
    if (GameTurnManager::GameClockState == GameClockStates::fastforward) ++fastForwardTurns;
    else ++liveTurns;
}

void ReplayScene::RunStartUp() {
    // The fast-forward finishes in the frame after the replay, the live routine starts there and
    // sets its first wait one frame later.
    for (int frame = 0; frame < 16 && GameTurnManager::GameClockState != GameClockStates::running; ++frame)
        driver->Frame(0);
    driver->Frame(0);
}

::Utility::DateTime ReplayScene::CurrentDate() const { return GameTurnManager::CurrentDate(); }

void ReplayScene::AdvanceTo(::Utility::DateTime date) {
    while (true) {
        const double left = (date - GameTurnManager::CurrentDate()).TotalSeconds();
        if (left <= 0) return;
        const double untilTurn = GameTurnManager::SecondsUntilNextTurn();
        driver->Frame(untilTurn < left ? untilTurn : left);
    }
}

}  // namespace Simulator
