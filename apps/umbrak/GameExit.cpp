/*
 * Settles the end of a run: Finish completes the pending requests, prints the summary, reports a
 * refused session or a game that never loaded to the shared GameOutcome, and finally turns that
 * outcome into the exit code. NothingLoadedReason words the second case from what the services
 * recorded about logins and failures.
 */
#include "apps/umbrak/GameExit.h"

#include <iostream>

#include "accounts/auth/PlayFabAuth.h"
#include "apps/umbrak/GameServices.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/MainSceneParts.h"
#include "apps/umbrak/ScriptRunner.h"

namespace UmbrakGame {

// Goes from the earliest obstacle to the latest: no login answer, a login that failed, then data
// that did not load. Without a recorded backend failure, the last case points to the log file
// instead.
std::string GameExit::NothingLoadedReason(const GameServices& services) {
    const std::string backend = "the backend (" + services.Options().Backend + ")";
    if (!services.LoggedInOnce()) {
        if (services.LastLoginFailure().empty()) return "The game did not start: no login answer came from " + backend;
        return "The game did not start: " + backend + " did not log the device in: " + services.LastLoginFailure();
    }
    std::string reason = "The game did not start: the game data did not load";
    if (!services.LastFailure().empty()) return reason + " (last backend failure: " + services.LastFailure() + ")";
    return reason + " (see " + (services.Options().DataDir / GameServices::LogFile).string() + ")";
}

ExitCode GameExit::Finish(GameServices& services, const MainSceneParts& parts) {
    auto& outcome = services.Outcome();
    // After a failed start-up there is no summary to print, and only the outcome is looked at.
    if (!services.StartupFailed()) {
        // Comes before the log and the failures are examined, so that whatever the last requests
        // add is taken into account.
        services.FinishRequests();
        auto& out = services.Out();
        out << "summary:\n";
        if (parts.Status != nullptr) out << parts.Status->Summary();
        if (parts.Script != nullptr) out << parts.Script->Summary();
        out << std::flush;
        // The session claim refused at start (also after the device guard's reload) quits the app.
        if (services.Log().CountContaining(Accounts::PlayFabAuth::DuplicatedLoginLog) > 0)
            outcome.Report(ExitCode::SessionRefused, Accounts::PlayFabAuth::RefusedClaimMessage);
        const RunRecord& record = services.Record();
        // One live or fast-forwarded turn is proof enough of loading, as is a status that is ready
        // before any turn has run.
        const bool loaded =
            record.LiveTurns > 0 || record.FastForwardTurns > 0 || (parts.Status != nullptr && parts.Status->Ready());
        if (!loaded) outcome.Report(ExitCode::Failure, NothingLoadedReason(services));
    }
    if (outcome.Stopped()) {
        std::cerr << "umbrak: " << outcome.Message() << '\n';
        return outcome.Code();
    }
    return ExitCode::Ok;
}

}  // namespace UmbrakGame
