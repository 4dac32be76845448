/*
 * Turns each typed line into either an answer or a command and keeps the text to show. While a
 * command is in progress, its own text and question take the place of the manager's. A command
 * that ends raises OnFinished, which brings the manager its last message and moves the command to
 * finishedCheat, to be freed when DoCheat is done.
 */
#include "cheats/CheatManager.h"

#include <vector>

#include "cheats/GoHCheat.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/IDeviceSettings.h"
#include "gameplay/clock/GameTurnManager.h"

namespace Cheats {

namespace {

// "rg_north_gate" gives "rg", "north" and "gate". An empty line still gives one empty piece, so
// front() can be called on the result.
std::vector<std::string> SplitCheat(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '_')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

}  // namespace

CheatManager::CheatManager() = default;
CheatManager::~CheatManager() {
    ClearCheat();
}

void CheatManager::Inject(InGameData::GameDataManager* manager, Engine::IDeviceSettings* deviceSettings) {
    dataManager = manager;
    settings = deviceSettings;
}

void CheatManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &CheatManager::Inject);
}

const std::string& CheatManager::CheatOutput() const {
    return cheatAwatingAnswer ? cheatAwatingAnswer->outputText : cheatOutput;
}

const CheatBase::AnswerHandler& CheatManager::PendingRequest() const {
    return cheatAwatingAnswer ? cheatAwatingAnswer->pendingRequest : pendingRequest;
}

void CheatManager::DoCheat(const std::string& input) {
    if (const CheatBase::AnswerHandler& handler = PendingRequest()) {
        // A copy: the handler may end its command (and itself) while it runs.
        const CheatBase::AnswerHandler answer = handler;
        answer(input);
    } else {
        DoMainCheat(input);
    }
    finishedCheat.reset();
}

void CheatManager::Cancel() {
    ClearCheat();
    pendingRequest = nullptr;
    cheatOutput = EnterCheatText;
}

void CheatManager::AssignCheat(std::unique_ptr<CheatBase> cheat) {
    // Only one command is in progress at a time: the earlier one is unsubscribed first, so it can
    // no longer overwrite the console text. Passing null just clears.
    ClearCheat();
    cheatAwatingAnswer = std::move(cheat);
    if (cheatAwatingAnswer) cheatAwatingAnswer->OnFinished.Add(this, &CheatManager::OnCheatFinished);
}

void CheatManager::ClearCheat() {
    if (!cheatAwatingAnswer) return;
    cheatAwatingAnswer->OnFinished.Remove(this, &CheatManager::OnCheatFinished);
    // Moved, not destroyed, because the command may be the caller. It stays here until DoCheat
    // ends or another command is cleared.
    finishedCheat = std::move(cheatAwatingAnswer);
}

void CheatManager::OnCheatFinished(const std::string& message) {
    // This runs inside the command's own RaiseFinished. ClearCheat keeps the object alive, so a
    // message stored in the command can still be copied below.
    ClearCheat();
    pendingRequest = nullptr;
    cheatOutput = message;
}

void CheatManager::DoMainCheat(const std::string& text) {
    Engine::EngineLog::Info(CheaterLog);
    const std::vector<std::string> pieces = SplitCheat(text);
    const std::string& command = pieces.front();
    if (command == "s+") return SetTurnDuration(1, "1 second");
    if (command == "s-") return SetTurnDuration(60, "60 seconds");
    if (command == "rg") {
        ClearCheat();
        pendingRequest = nullptr;
        // Both "rg" and "rg_" end here, and so does "rg__a", whose second piece is empty.
        if (pieces.size() < 2 || pieces[1].empty()) {
            cheatOutput = GateNameMissingText;
            return;
        }
        if (dataManager == nullptr || !dataManager->FinishedLoading()) {
            cheatOutput = NoGameDataText;
            return;
        }
        // A gate name may itself hold "_": everything after the command is the name.
        std::string name = pieces[1];
        for (std::size_t i = 2; i < pieces.size(); ++i) name += "_" + pieces[i];
        // Subscribed before DoCheat runs, so that a command ending at once still gets its message
        // to the console.
        AssignCheat(std::make_unique<GoHCheat>(std::move(name), *dataManager, GoHCheatType::reset));
        // Kept by the manager: DoCheat may finish (and release) the command at once.
        CheatBase* cheat = cheatAwatingAnswer.get();
        cheat->DoCheat();
        return;
    }
    if (command == "rftue") {
        if (settings != nullptr) {
            settings->SetInt(FtueCheckpointKey, -1);
            settings->SetInt(FtueCompletedKey, 0);
        }
        ClearCheat();
        pendingRequest = nullptr;
        cheatOutput = FtueResetText;
        return;
    }
    cheatOutput = InvalidCheatText;
}

void CheatManager::SetTurnDuration(int seconds, const char* shown) {
    // Whatever was in progress is dropped, even when there turns out to be no clock.
    ClearCheat();
    pendingRequest = nullptr;
    Gameplay::GameTurnManager* clock = Gameplay::GameTurnManager::Instance;
    if (clock == nullptr) {
        cheatOutput = NoClockText;
        return;
    }
    clock->SetTurnDuration(seconds);
    cheatOutput = std::string(TurnDurationPrefix) + shown;
}

}  // namespace Cheats
