#include "apps/umbrak-sim/ReplayClock.h"

#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/clock/IGameDataSource.h"

namespace Simulator {
namespace {

using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;

// The replay scene's container: the clock finds the data manager here. There is no message
// manager, so no loading message is shown (the clock accepts its absence).
class ReplaySceneContainer : public Engine::WaspSceneContainer {
public:
    explicit ReplaySceneContainer(ReplayDataManager& dataManager) : dataManager(dataManager) {}

protected:
    void SetContainer() override { SetValue<Gameplay::IGameDataSource>(&dataManager); }

private:
    ReplayDataManager& dataManager;
};

}  // namespace

ReplayClock::ReplayClock(ReplayDataManager& dataManager, int turnSeconds) {
    // A new app is a new process start: engine clocks at zero, no class-level subscriber left.
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
    app = std::make_unique<Engine::Application>();
    driver = std::make_unique<Engine::HeadlessDriver>(*app);
    app->Scenes().AddScene("Replay", [&dataManager, turnSeconds](Engine::Scene& scene) {
        scene.CreateObject("Context").AddComponent<ReplaySceneContainer>(dataManager);
        scene.CreateObject("GameTurnManager").AddComponent<GameTurnManager>(turnSeconds);
        scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
    });
    app->Boot(0);
    // Subscribed before any gate exists, so it sees each turn first.
    GameTurnManager::OnTurnStartPhase.Add(this, &ReplayClock::HandleTurnStart);
}

ReplayClock::~ReplayClock() {
    driver.reset();
    app.reset();
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
}

void ReplayClock::HandleTurnStart() {
    if (GameTurnManager::GameClockState == GameClockStates::fastforward) ++fastForwardTurns;
    else ++liveTurns;
}

void ReplayClock::RunStartUp() {
    // Frames of no length, so the start-up takes no time: the fast-forward finishes in the frame
    // after the replay, the live routine starts there and sets its first wait one frame later.
    for (int frame = 0; frame < 16 && GameTurnManager::GameClockState != GameClockStates::running; ++frame)
        driver->Frame(0);
    driver->Frame(0);
}

::Utility::DateTime ReplayClock::CurrentDate() const { return GameTurnManager::CurrentDate(); }

void ReplayClock::AdvanceTo(::Utility::DateTime date) {
    while (true) {
        const double left = (date - GameTurnManager::CurrentDate()).TotalSeconds();
        if (left <= 0) return;
        const double untilTurn = GameTurnManager::SecondsUntilNextTurn();
        driver->Frame(untilTurn < left ? untilTurn : left);
    }
}

}  // namespace Simulator
