// GameScript: a headless run's script — the timed player actions (read by ActionScript, the
// reader the simulator shares, with the same names, fields, errors and time order) and, in the
// same JSON array, the entries without "at" that act on the screens (UiSteps.h), in file order.
// Reading checks the form and the order; whether the title has those ids, and whether the game
// accepts the action then, is the run's business. Stateless; any thread.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "actions/ActionScript.h"
#include "apps/umbrak/UiSteps.h"

namespace UmbrakGame {

struct ScriptError {
    std::string Message;  // "<file>: <JSON path>: what is wrong"
};

class GameScript {
public:
    // As named on the command line; the action lines name it.
    std::string File;
    std::vector<Actions::TimedAction> Actions;
    std::vector<UiStep> UiSteps;

    static std::variant<GameScript, ScriptError> Load(const std::string& path);
    static std::variant<GameScript, ScriptError> Parse(std::string_view text, const std::string& file);
};

}  // namespace UmbrakGame
