// GameExit: how a run of the game ends, whichever driver ran it (the headless loop, a window):
// the backend requests still queued are finished (bounded; what is left is logged as dropped),
// the summary is printed, and the exit code is decided with its reason on stderr — a reason a
// component reported (session refused, maintenance, forced update), a start-up that stopped
// (data directory, device id), or a run in which the game never loaded (the backend's last
// failure named: unreachable, unknown host, content it could not import).
//
// Main thread, once the frames have stopped and while the main scene still exists.
#pragma once

#include <string>

#include "apps/umbrak/GameOutcome.h"

namespace UmbrakGame {

class GameServices;
struct MainSceneParts;

class GameExit {
public:
    static ExitCode Finish(GameServices& services, const MainSceneParts& parts);

    // Why a run in which the game never loaded did nothing.
    static std::string NothingLoadedReason(const GameServices& services);
};

}  // namespace UmbrakGame
