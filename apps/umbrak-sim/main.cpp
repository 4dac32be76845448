// umbrak-sim: replays a player against title data, and checks content.
#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/umbrak-sim/SimCommands.h"

// Parses the command line with CLI11, runs one of the two subcommands, replay or validate, and
// returns that command's result as the exit code. The options are bound by reference to the locals
// declared here, so those hold their defaults until app.parse fills them in and must outlive it.
int main(int argc, char** argv) {
    CLI::App app{"umbrak-sim: the simulation without screens or backend"};
    // Exactly one subcommand has to be given, which is why the last line can take validate for
    // granted once replay was not parsed.
    app.require_subcommand(1);

    Simulator::ReplayOptions replay;
    auto* replayCommand = app.add_subcommand("replay", "replay a player against title data");
    replayCommand->add_option("--title-data", replay.TitleData, "title data: JSON object of key -> document, or a folder")
        ->required();
    replayCommand->add_option("--player", replay.Player, "user data: JSON object of key -> value; '-' for a new player")
        ->required();
    replayCommand->add_option("--now", replay.Now, "server time at app start, yyyyMMddHHmm or yyyyMMddHHmmss")->required();
    replayCommand->add_option("--turn-seconds", replay.TurnSeconds, "length of a turn (default 60)");
    replayCommand->add_option("--actions", replay.Actions, "JSON array of timed actions");
    replayCommand->add_option("--until", replay.Until, "end of the replay (default: the last action, or --now)");
    replayCommand->add_option("--out", replay.Out, "where to write the saved user data")->required();
    replayCommand->add_option("--summary", replay.Summary, "where to write the summary JSON");

    std::string directory = "content";
    auto* validateCommand = app.add_subcommand("validate", "check title data");
    validateCommand->add_option("DIR", directory, "title-data folder, content folder or title-data file (default content)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // A request for help also arrives as a ParseError, with code 0, and stays a success;
        // CLI11's various error codes all become ExitBadInput.
        return code == 0 ? 0 : Simulator::SimCommands::ExitBadInput;
    }
    if (replayCommand->parsed()) return Simulator::SimCommands::Replay(replay, std::cout, std::cerr);
    return Simulator::SimCommands::Validate(directory, std::cout, std::cerr);
}
