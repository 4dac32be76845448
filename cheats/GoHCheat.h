// GoHCheat: the console's gate commands. A reset ("rg_" + name) lists the gates of that name
// with their ids, asks for the id of the one to reset, and resets it: no kills in its zones,
// its slots empty, no corruption. The change is saved through the data manager's save request.
//
// Main thread; the data manager must have finished loading and outlives the command.
#pragma once

#include <string>

#include "cheats/CheatBase.h"

namespace InGameData {
class GameDataManager;
}
namespace Gameplay::Detail {
class GoH;
}

namespace Cheats {

enum class GoHCheatType { reset = 0 };

class GoHCheat final : public CheatBase {
public:
    static constexpr const char* ChooseGateText =
        "The following goh's have the selected name, please enter the target id: ";
    static constexpr const char* NoGatePrefix = "No Gate of hell with name ";
    static constexpr const char* InvalidIdText = "Invalid goh Id";

    GoHCheat(std::string gohName, InGameData::GameDataManager& dataManager, GoHCheatType cheatType);

    std::string gohName;
    InGameData::GameDataManager* dataManager;
    Gameplay::Detail::GoH* goh = nullptr;
    GoHCheatType cheatType;

    void DoCheat() override;

private:
    void SelectGoH(const std::string& answer);
    void ResetGoH();
};

}  // namespace Cheats
