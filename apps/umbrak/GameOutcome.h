// GameOutcome: why the game stopped on its own — the refusals that end a headless run with a
// non-zero exit (another device holds the session, maintenance, a forced update).
//
// A plain process-level object that the scene's components report into and the program reads
// when the frame loop ends. The first report wins. Main thread only.
#pragma once

#include <string>

namespace UmbrakGame {

enum class ExitCode : int {
    Ok = 0,
    Failure = 1,   // the program could not run (data directory, backend set-up)
    BadInput = 2,  // flags or script
    SessionRefused = 3,
    // A script's UI step found nothing to act on (shares 3 with the refused session: both mean
    // "the run could not go on as asked"; stderr says which).
    ScriptStepFailed = 3,
    Maintenance = 4,
    ForcedUpdate = 5,
};

class GameOutcome {
public:
    void Report(ExitCode exitCode, std::string text) {
        if (code != ExitCode::Ok) return;
        code = exitCode;
        message = std::move(text);
    }
    bool Stopped() const { return code != ExitCode::Ok; }
    ExitCode Code() const { return code; }
    const std::string& Message() const { return message; }

private:
    ExitCode code = ExitCode::Ok;
    std::string message;
};

}  // namespace UmbrakGame
