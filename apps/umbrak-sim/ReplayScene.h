// ReplayScene: the game scene of a replay, in a one-scene app on the headless driver's virtual
// time: a scene container, the data reader and writer of the replay, the game's data manager,
// the clock component and an injector. The data manager builds the registries when the reader
// delivers the data and raises ObjectsReady; the clock then anchors at the starting date and
// fast-forwards from the last save (at most 3 days). AdvanceTo runs one frame per turn
// boundary, each ending exactly on it, so a day of play takes milliseconds and every live turn
// sees the date of its boundary.
//
// One per replay, main thread; the clock's state is class-level, so only one replay runs in a
// process at a time. The player manager and the event hub must outlive the scene.
#pragma once

#include <memory>

#include "apps/umbrak-sim/SimDataReader.h"
#include "apps/umbrak-sim/SimDataWriter.h"
#include "data/pipeline/GameDataManager.h"
#include "data/records/UmbrakGameSettings.h"
#include "engine/core/DateTime.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"

namespace Engine {
class Application;
class HeadlessDriver;
}  // namespace Engine

namespace Simulator {

class ReplayScene {
public:
    ReplayScene(Gameplay::PlayerManager& playerManager, Gameplay::GameplayEventManager& gameplayEvents, int turnSeconds);
    ~ReplayScene();
    ReplayScene(const ReplayScene&) = delete;
    ReplayScene& operator=(const ReplayScene&) = delete;

    InGameData::GameDataManager& DataManager() { return *dataManager; }
    const InGameData::GameDataManager& DataManager() const { return *dataManager; }
    SimDataReader& Reader() { return *reader; }
    SimDataWriter& Writer() { return *writer; }
    const SimDataWriter& Writer() const { return *writer; }

    // After ObjectsReady: the frames that finish the fast-forward and start the live routine,
    // all of no length.
    void RunStartUp();
    // Live turns (and frames) until the clock reads `date`; every turn due at or before it fires.
    // Precondition: RunStartUp done; `date` not before CurrentDate().
    void AdvanceTo(::Utility::DateTime date);
    ::Utility::DateTime CurrentDate() const;

    int FastForwardTurns() const { return fastForwardTurns; }
    int LiveTurns() const { return liveTurns; }

private:
    void HandleTurnStart();

    InGameData::UmbrakGameSettings settings;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    InGameData::GameDataManager* dataManager = nullptr;
    SimDataReader* reader = nullptr;
    SimDataWriter* writer = nullptr;
    int fastForwardTurns = 0;
    int liveTurns = 0;
};

}  // namespace Simulator
