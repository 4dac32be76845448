/*
 * Turns an action script, from a file or from text, into a list of timed actions, and rejects the
 * whole script if one action does not suit the title or the replay window. Load and Parse differ
 * just in where the text comes from. Both pass the reader's result to Checked, which stops at the
 * first error.
 */
#include "apps/umbrak-sim/SimActions.h"

#include <fmt/core.h>

#include <utility>

namespace Simulator {
namespace {

InputError ToInputError(const Actions::ActionScriptError& error) {
    return InputError{error.File, error.Path, error.Message};
}

SimResult<std::vector<Actions::TimedAction>> Checked(
    std::variant<Actions::ActionScript, Actions::ActionScriptError> read, const InGameData::MetaData& meta,
    const ActionWindow& window) {
    if (const auto* error = std::get_if<Actions::ActionScriptError>(&read)) return ToInputError(*error);
    auto& script = std::get<Actions::ActionScript>(read);
    if (const auto error = script.CheckIds(meta)) return ToInputError(*error);
    for (const auto& action : script.Actions) {
        const std::string path = fmt::format("/{}/at", action.Index);
        // A time given in seconds counts from --now. With --now at 12:00:00 and --until at
        // 12:01:30, 90 falls due at 12:01:30 and passes, since both bounds are inclusive; 91 is
        // refused.
        const auto due = action.DueDate(window.Now);
        if (due < window.Now)
            return InputError{script.File, path,
                              fmt::format("before --now ({})", Actions::ActionScript::DateText(window.Now))};
        if (window.Until && due > *window.Until)
            return InputError{script.File, path,
                              fmt::format("after --until ({})", Actions::ActionScript::DateText(*window.Until))};
    }
    return std::move(script.Actions);
}

}  // namespace

const Actions::ActionScriptRules& SimActions::Rules() {
    static const Actions::ActionScriptRules rules{"umbrak-sim", false, false};
    return rules;
}

SimResult<std::vector<Actions::TimedAction>> SimActions::Load(const std::string& path,
                                                              const InGameData::MetaData& metaData,
                                                              const ActionWindow& window) {
    // Returns before the reader runs, so no file is opened and no check is made.
    if (path.empty()) return std::vector<Actions::TimedAction>{};
    return Checked(Actions::ActionScript::Load(path, Rules()), metaData, window);
}

SimResult<std::vector<Actions::TimedAction>> SimActions::Parse(std::string_view text, const std::string& file,
                                                               const InGameData::MetaData& metaData,
                                                               const ActionWindow& window) {
    return Checked(Actions::ActionScript::Parse(text, file, Rules()), metaData, window);
}

}  // namespace Simulator
