// RunRecord: what a headless run has done so far, across reloads of the main scene (a reload
// builds new components; the counts and the script's progress carry on here): turns replayed
// and live, saves stored and failed, the script's next action, when live turns first began and
// the actions' outcomes.
//
// A plain process-level object in GameServices; main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace UmbrakGame {

struct RunRecord {
    int FastForwardTurns = 0;
    int LiveTurns = 0;
    int SavesStored = 0;
    int SavesFailed = 0;
    std::size_t NextAction = 0;
    std::optional<Utility::DateTime> LiveSince;
    int ActionsPerformed = 0;
    std::vector<std::string> Refusals;
};

}  // namespace UmbrakGame
