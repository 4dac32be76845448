// HeadlessStatus: what a headless game tells its operator — one status line per live turn
// (date, player level and experience, souls, the open gates with their populations, the other
// gates by state, the wallet when the scene has one) and the counters of the final summary:
// turns replayed and live, saves stored and failed. It also turns the service gate's verdicts
// that stop the game (maintenance, forced update) into the game's outcome.
//
// A main-scene component; main thread. Collaborators (injected): GameDataManager, CoreManagers,
// DataWriter, the wallet, GameOutcome and GameServices (the output). Subscribes to the clock's class-level
// turn events at Awake; the clock clears them when it is destroyed.
#pragma once

#include <functional>
#include <string>

#include "apps/umbrak/CoreManagers.h"
#include "apps/umbrak/GameOutcome.h"
#include "apps/umbrak/RunRecord.h"
#include "data/pipeline/DataWriter.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Component.h"

namespace Economy {
class PlayerWallet;
}

namespace UmbrakGame {

class GameServices;

class HeadlessStatus final : public Engine::Component {
public:
    // Extra text for the status line (the wallet once the scene holds one).
    using LineAddition = std::function<std::string()>;

    void Inject(InGameData::GameDataManager* dataManager, CoreManagers* managers, InGameData::DataWriter* writer,
                Economy::PlayerWallet* wallet, GameOutcome* outcome, GameServices* services);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void AddToLine(LineAddition addition) { additions.push_back(std::move(addition)); }

    // Counted over the whole run, reloads included.
    int FastForwardTurns() const { return record->FastForwardTurns; }
    int LiveTurns() const { return record->LiveTurns; }
    int SavesStored() const { return record->SavesStored; }
    int SavesFailed() const { return record->SavesFailed; }
    bool Ready() const { return dataManager != nullptr && dataManager->FinishedLoading(); }

    // The status line as it would print now.
    std::string StatusLine() const;
    // The closing summary (several lines, each ending in "\n").
    std::string Summary() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTurnEnd();
    void OnMaintenance(InGameData::GameMantainanceError error);
    std::string Gates() const;
    std::string Wallet() const;

    InGameData::GameDataManager* dataManager = nullptr;
    CoreManagers* managers = nullptr;
    Economy::PlayerWallet* wallet = nullptr;
    InGameData::DataWriter* writer = nullptr;
    GameOutcome* outcome = nullptr;
    GameServices* services = nullptr;
    std::vector<LineAddition> additions;
    RunRecord ownRecord;
    RunRecord* record = &ownRecord;
};

}  // namespace UmbrakGame
