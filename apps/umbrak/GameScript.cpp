/*
 * Turns a script, from a path or from text already in memory, into a GameScript or a single error
 * message. Load and Parse both hand ActionScript's result to FromActionScript, which moves the
 * timed actions over and reads the screen entries itself. The first bad entry ends the read, so no
 * partial script comes out.
 */
#include "apps/umbrak/GameScript.h"

namespace UmbrakGame {

namespace {

std::variant<GameScript, ScriptError> FromActionScript(
    std::variant<Actions::ActionScript, Actions::ActionScriptError> read) {
    if (auto* error = std::get_if<Actions::ActionScriptError>(&read)) return ScriptError{error->ToString()};
    auto& actions = std::get<Actions::ActionScript>(read);
    GameScript script;
    script.File = std::move(actions.File);
    script.Actions = std::move(actions.Actions);
    for (const auto& entry : actions.ScreenSteps) {
        std::string error;
        // The name comes from script.File because actions.File was moved from above.
        auto step = UiSteps::Read(entry.Entry, entry.Index, script.File, &error);
        if (!step) return ScriptError{error};
        script.UiSteps.push_back(std::move(*step));
    }
    return script;
}

}  // namespace

std::variant<GameScript, ScriptError> GameScript::Load(const std::string& path) {
    return FromActionScript(Actions::ActionScript::Load(path, Actions::ActionScriptRules{}));
}

std::variant<GameScript, ScriptError> GameScript::Parse(std::string_view text, const std::string& file) {
    return FromActionScript(Actions::ActionScript::Parse(text, file, Actions::ActionScriptRules{}));
}

}  // namespace UmbrakGame
