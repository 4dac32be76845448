// SimReplay: a whole replay from inputs in memory to its results: start the session, live turns
// up to each action's time, the action, and so on to the end date, then the final save.
//
// Main thread; one replay at a time per process (the game clock is class-level). The inputs are
// checked beforehand (SimActions, SimInputs); the only failure left is meta data that the
// registries cannot build.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/umbrak-sim/ReplaySession.h"
#include "apps/umbrak-sim/ReplaySummary.h"
#include "apps/umbrak-sim/SimActions.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "gameplay/core/GameplayError.h"

namespace Simulator {

struct ReplayRequest {
    InGameData::MetaData MetaData;
    InGameData::PlayerGameData Player;
    ReplaySettings Settings;
    std::vector<Actions::TimedAction> Actions;  // in time order, none before Settings.Now (seconds count from it)
    // The end of the replay; none: the last action's time, or Settings.Now without actions.
    std::optional<::Utility::DateTime> Until;
};

struct ReplayOutcome {
    ReplaySummary Summary;
    // The user data of the final save, "gameDataA" first, then the gate segments.
    std::vector<std::pair<std::string, std::string>> UserData;
    std::vector<LoggedLine> Log;
};

class SimReplay {
public:
    // The longest replay: the clock adds the seconds since start in single precision, which stays
    // exact to the second for this long.
    static constexpr int MaxDays = 180;

    static ::Utility::DateTime EndOf(const ReplayRequest& request);
    static Gameplay::Result<ReplayOutcome> Run(ReplayRequest request);
};

}  // namespace Simulator
