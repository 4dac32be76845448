// CheatBase: a test-console command that takes more than one line: it shows a question
// (outputText), waits for the tester's answer (pendingRequest) and ends with a message
// (OnFinished), which the console shows.
//
// Owned by the CheatManager while it is the command in progress; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Cheats {

class CheatBase {
public:
    using AnswerHandler = std::function<void(const std::string& answer)>;

    virtual ~CheatBase() = default;

    Utility::Event<const std::string&> OnFinished;
    // The handler of the tester's next answer; empty when the command asks nothing.
    AnswerHandler pendingRequest;
    // Shown while the command runs.
    std::string outputText;

    virtual void DoCheat() = 0;

protected:
    // Ends the command: no more answers, the message goes to the console.
    void RaiseFinished(const std::string& message);
};

}  // namespace Cheats
