// SimActions: the simulator's actions file, read by ActionScript (the reader the game's
// `--script` uses: the same names, fields, errors and time order), under the simulator's rules:
// no screen steps (there are no screens) and only the actions that need no backend (summon,
// collect, accelerate, tech, levelup, claimReward, save). "at" is a date or seconds after live
// turns begin, which in a replay is --now. Then every id must name something of the title (a
// slot of the gate, a tech in the demon's tree) and every action must fall between --now and
// --until; whether the game accepts the action at that moment is left to the replay.
// Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ActionScript.h"
#include "apps/umbrak-sim/SimResult.h"
#include "data/records/MetaData.h"
#include "engine/core/DateTime.h"

namespace Simulator {

struct ActionWindow {
    Utility::DateTime Now;                    // no action before the app starts
    std::optional<Utility::DateTime> Until;  // none after the end of the replay
};

class SimActions {
public:
    static const Actions::ActionScriptRules& Rules();

    // An empty path is no action.
    static SimResult<std::vector<Actions::TimedAction>> Load(const std::string& path,
                                                             const InGameData::MetaData& metaData,
                                                             const ActionWindow& window);
    static SimResult<std::vector<Actions::TimedAction>> Parse(std::string_view text, const std::string& file,
                                                              const InGameData::MetaData& metaData,
                                                              const ActionWindow& window);
};

}  // namespace Simulator
