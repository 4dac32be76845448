// CheatManager: the test console's logic. A typed line is a command — "s+" / "s-" (turns of 1
// or 60 seconds from the clock's next start), "rg_<gate name>" (reset a gate, asking which one
// by id), "rftue" (the tutorial starts again at the next start) — or, while a command waits
// for one, the answer to its question. CheatOutput is what the console shows.
//
// Nothing here writes saved data itself: a reset gate is saved by the data manager's save
// request, the tutorial's device settings by the settings store, and the turn length is the
// clock component's configured value.
//
// A main-scene component present only when the game runs with the test console (the
// `--cheats` flag); no screens, no SDL. Collaborators (injected): the data manager and the
// device settings, either may be missing (its commands then say so); the clock component is
// GameTurnManager::Instance when a command runs. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "cheats/CheatBase.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Engine {
class IDeviceSettings;
}
namespace InGameData {
class GameDataManager;
}

namespace Cheats {

class CheatManager final : public Engine::Component {
public:
    static constexpr const char* EnterCheatText = "<i>Enter Cheat</i>";
    static constexpr const char* InvalidCheatText = "Invalid Cheat";
    static constexpr const char* CheaterLog = "CHEATER";
    static constexpr const char* TurnDurationPrefix = "Turn duration set to: ";
    static constexpr const char* FtueResetText =
        "FTUE Progress Reset, please restart the app. \n Playfab data must be reseted manually.";
    static constexpr const char* GateNameMissingText = "Add the gate's name: rg_<name>";
    static constexpr const char* NoGameDataText = "The game data has not loaded yet";
    static constexpr const char* NoClockText = "The clock is not running yet";
    static constexpr const char* FtueCheckpointKey = "FTUE Checkpoint id";
    static constexpr const char* FtueCompletedKey = "FTUE Completed";

    CheatManager();
    ~CheatManager() override;

    void Inject(InGameData::GameDataManager* dataManager, Engine::IDeviceSettings* settings);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The tester's line: the answer to the pending question, else a command.
    void DoCheat(const std::string& input);
    const std::string& CheatOutput() const;
    const CheatBase::AnswerHandler& PendingRequest() const;
    bool AwaitingAnswer() const { return static_cast<bool>(PendingRequest()); }
    // Drops the question and the command in progress.
    void Cancel();

    void AssignCheat(std::unique_ptr<CheatBase> cheat);
    void ClearCheat();

private:
    void DoMainCheat(const std::string& text);
    void SetTurnDuration(int seconds, const char* shown);
    void OnCheatFinished(const std::string& message);

    InGameData::GameDataManager* dataManager = nullptr;
    Engine::IDeviceSettings* settings = nullptr;
    std::string cheatOutput = EnterCheatText;
    CheatBase::AnswerHandler pendingRequest;
    std::unique_ptr<CheatBase> cheatAwatingAnswer;
    // A command that finished while it ran is freed after it returns, not from inside itself.
    std::unique_ptr<CheatBase> finishedCheat;
};

}  // namespace Cheats
