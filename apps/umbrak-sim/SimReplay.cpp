#include "apps/umbrak-sim/SimReplay.h"

#include "data/records/UserDataLayout.h"

namespace Simulator {

::Utility::DateTime SimReplay::EndOf(const ReplayRequest& request) {
    if (request.Until) return *request.Until;
    if (!request.Actions.empty()) return request.Actions.back().DueDate(request.Settings.Now);
    return request.Settings.Now;
}

Gameplay::Result<ReplayOutcome> SimReplay::Run(ReplayRequest request) {
    const ::Utility::DateTime end = EndOf(request);
    ReplaySession session;
    const auto started = session.Start(std::move(request.MetaData), std::move(request.Player), request.Settings);
    if (!started) return started.Error();
    // Live turns begin at Settings.Now: actions timed in seconds count from there, as the game's do.
    for (const Actions::TimedAction& action : request.Actions) {
        session.RunUntil(action.DueDate(request.Settings.Now));
        session.Perform(action);
    }
    session.RunUntil(end);
    ReplayOutcome outcome;
    // The player leaves at the end of the replay after a save, as the next start expects.
    outcome.UserData = InGameData::UserDataLayout::Split(session.Save());
    outcome.Summary = session.Summary();
    outcome.Log = session.Log();
    return outcome;
}

}  // namespace Simulator
