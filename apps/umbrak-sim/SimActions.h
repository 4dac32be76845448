// SimAction: one timed player action of a replay, and the reader of an actions file.
//
// An actions file is a JSON array of {"at": DATE, "<action>": {ids}} in time order:
//   summon      {"goh", "slot", "demon"}   collect     {"goh", "slot"}
//   accelerate  {"goh", "slot"}            tech        {"demon", "tech"}
//   levelup     {"demon"}                  claimReward {"goh"}
//   save        {}
// Ids are the meta-data ids of gates, demons and techs; slots are 0-based indices in the gate.
// Reading checks the form, the time order and that every id names something of the title (a
// tech must be in the demon's tree); whether the game accepts the action at that moment is left
// to the replay. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/umbrak-sim/SimResult.h"
#include "data/records/MetaData.h"
#include "engine/core/DateTime.h"

namespace Simulator {

enum class ActionKind { Summon, Collect, Accelerate, Tech, LevelUp, ClaimReward, Save };

std::string_view ActionName(ActionKind kind);

struct SimAction {
    int Index = 0;  // position in the file
    Utility::DateTime At;
    ActionKind Kind = ActionKind::Save;
    int GoH = -1;
    int Slot = -1;
    int Demon = -1;
    int Tech = -1;
};

struct ActionWindow {
    Utility::DateTime Now;                    // no action before the app starts
    std::optional<Utility::DateTime> Until;  // none after the end of the replay
};

class SimActions {
public:
    // An empty path is no action.
    static SimResult<std::vector<SimAction>> Load(const std::string& path, const InGameData::MetaData& metaData,
                                                  const ActionWindow& window);
    static SimResult<std::vector<SimAction>> Parse(std::string_view text, const std::string& file,
                                                   const InGameData::MetaData& metaData, const ActionWindow& window);
};

}  // namespace Simulator
