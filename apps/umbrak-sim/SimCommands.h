// SimCommands: the two commands of umbrak-sim, from parsed options to an exit code.
//
//   replay   --title-data PATH --player PATH --now DATE [--turn-seconds N] [--actions FILE]
//            [--until DATE] --out PATH [--summary PATH]
//   validate [DIR]
//
// Exit codes: 0 success; 2 bad input (the message on `err` names the file, or the option, and
// the JSON path); 1 the outputs could not be written. Nothing is written unless the replay ran
// to its end, and then every output file appears whole or not at all. The readable summary
// goes to `out` in any case. Main thread; one command at a time per process.
#pragma once

#include <ostream>
#include <string>

namespace Simulator {

struct ReplayOptions {
    std::string TitleData;
    std::string Player;  // "" or "-" for a new player
    std::string Now;
    int TurnSeconds = 60;
    std::string Actions;  // "" for none
    std::string Until;    // "" for the default end
    std::string Out;
    std::string Summary;  // "" for none
};

class SimCommands {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitWriteFailed = 1;
    static constexpr int ExitBadInput = 2;

    static int Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err);
    // `directory`: a title-data folder (or a content folder with title/), or a title-data file.
    static int Validate(const std::string& directory, std::ostream& out, std::ostream& err);
};

}  // namespace Simulator
