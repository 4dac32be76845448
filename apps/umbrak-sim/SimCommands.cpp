/*
 * Runs the replay and validate commands by chaining the input readers, the simulation and the
 * output, and turns the first failure into a message and an exit code. Replay checks the options,
 * loads title data, player and actions in that order, moves them into one request, runs it, and
 * commits the files before it prints the summary. Validate needs readable title data too, but from
 * there on it gathers the problems it finds and prints them together.
 */
#include "apps/umbrak-sim/SimCommands.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "apps/umbrak-sim/AtomicFileSet.h"
#include "apps/umbrak-sim/EconomyCheck.h"
#include "apps/umbrak-sim/SimActions.h"
#include "apps/umbrak-sim/SimDate.h"
#include "apps/umbrak-sim/SimInputs.h"
#include "apps/umbrak-sim/SimReplay.h"

namespace Simulator {
namespace {

int BadInput(std::ostream& err, const InputError& error) {
    err << "umbrak-sim: " << error.ToString() << "\n";
    return SimCommands::ExitBadInput;
}

// The option's name takes the place of the file in the error, so the message points at the command
// line.
SimResult<::Utility::DateTime> ParseOptionDate(const std::string& option, const std::string& text) {
    const auto date = SimDate::Parse(text);
    if (!date) return InputError{option, "", fmt::format("\"{}\" is not a yyyyMMddHHmm or yyyyMMddHHmmss date", text)};
    return *date;
}

// Lines the game logs as errors for what is an ordinary turn: what each means.
struct KnownLine {
    std::string_view Text;
    std::string_view Meaning;
};
constexpr KnownLine OrdinaryLines[] = {
    {"Death threshold overflow",
     "an attack would have killed more than a zone's survivors, so the kills were capped (the zone was wiped out); "
     "normal play, not a fault"},
};

// The match is on the exact text and outranks the logged level. "Death threshold overflow" with a
// count of 3 prints as "game note: Death threshold overflow (3 times): " and then its meaning,
// even when the game logged it as an error.
void PrintLog(std::ostream& err, const std::vector<LoggedLine>& log) {
    for (const auto& line : log) {
        const auto known = std::find_if(std::begin(OrdinaryLines), std::end(OrdinaryLines),
                                        [&](const KnownLine& k) { return k.Text == line.Text; });
        const char* level = known != std::end(OrdinaryLines)        ? "note"
                            : line.Level == Engine::LogLevel::Error ? "error"
                                                                    : "warning";
        err << "umbrak-sim: game " << level << ": " << line.Text;
        if (line.Count > 1) err << " (" << line.Count << " times)";
        if (known != std::end(OrdinaryLines)) err << ": " << known->Meaning;
        err << "\n";
    }
}

}  // namespace

int SimCommands::Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const auto now = ParseOptionDate("--now", options.Now);
    if (!now) return BadInput(err, now.Error());
    std::optional<::Utility::DateTime> until;
    if (!options.Until.empty()) {
        const auto parsed = ParseOptionDate("--until", options.Until);
        if (!parsed) return BadInput(err, parsed.Error());
        // Equal dates pass, so a replay may end at the moment it begins.
        if (parsed.Value() < now.Value()) return BadInput(err, InputError{"--until", "", "earlier than --now"});
        until = parsed.Value();
    }
    // Options are checked before the first file is read, so a mistyped value is reported without
    // waiting for the title data.
    if (options.TurnSeconds < 1 || options.TurnSeconds > 60)
        return BadInput(
            err, InputError{"--turn-seconds", "", fmt::format("{} is not between 1 and 60", options.TurnSeconds)});
    if (options.Out.empty()) return BadInput(err, InputError{"--out", "", "required"});

    const auto titleData = SimInputs::LoadTitleData(options.TitleData);
    if (!titleData) return BadInput(err, titleData.Error());
    // Not const, because the meta data is moved into the request further down; until then the
    // actions are still checked against it.
    auto metaData = SimInputs::ReadMetaData(titleData.Value());
    if (!metaData) return BadInput(err, metaData.Error());
    const auto player = SimInputs::LoadPlayer(options.Player);
    if (!player) return BadInput(err, player.Error());
    // The callback reports on `err` what the reader logs about the save, and the command carries
    // on. An error result from the same call does end it.
    auto playerGameData = SimInputs::ReadPlayerGameData(player.Value(), [&err, &options](const std::string& line) {
        err << "umbrak-sim: " << options.Player << ": " << line << " (replaying a new player)\n";
    });
    if (!playerGameData) return BadInput(err, playerGameData.Error());
    auto actions = SimActions::Load(options.Actions, metaData.Value(), ActionWindow{now.Value(), until});
    if (!actions) return BadInput(err, actions.Error());

    ReplayRequest request;
    request.Settings.Now = now.Value();
    request.Settings.TurnSeconds = options.TurnSeconds;
    request.Actions = std::move(actions).Value();
    request.Until = until;
    // The length is measured on the request before it runs, with its actions and end date already
    // set, because EndOf takes them from there. Exactly MaxDays is still allowed. Without --until
    // the message names the actions file instead.
    if ((SimReplay::EndOf(request) - now.Value()).TotalDays() > SimReplay::MaxDays)
        return BadInput(err, InputError{until ? "--until" : options.Actions, "",
                                        fmt::format("the replay would last more than {} days", SimReplay::MaxDays)});
    request.MetaData = std::move(metaData).Value();
    request.Player = std::move(playerGameData).Value();

    // Run takes the request over, so from here on use the outcome and not the request. `result`
    // refers into `outcome`, which must stay alive until the summary is printed.
    auto outcome = SimReplay::Run(std::move(request));
    if (!outcome) return BadInput(err, InputError{options.TitleData, "", outcome.Error().Message});
    const auto& result = outcome.Value();
    PrintLog(err, result.Log);
    // Refused actions are reported but do not change the exit code: a replay with refusals still
    // writes its files and returns ExitOk.
    for (const auto& refusal : result.Summary.Refusals) {
        err << "umbrak-sim: "
            << Actions::ActionScript::RefusalLine(options.Actions, refusal.Index, refusal.Action, refusal.At,
                                                  refusal.Reason)
            << "\n";
    }

    // One JSON object with a member per user-data key, which is a form LoadPlayer accepts when the
    // values are strings, so an output can serve as the --player file of a later replay.
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
    for (const auto& [key, value] : result.UserData) saved[key] = value;
    // Both outputs go into one set and are committed together, so the save and its summary come
    // from the same run.
    AtomicFileSet files;
    files.Add(options.Out, saved.dump(2) + "\n");
    if (!options.Summary.empty()) files.Add(options.Summary, result.Summary.ToJson().dump(2) + "\n");
    std::string error;
    if (!files.Commit(error)) {
        err << "umbrak-sim: " << error << "\n";
        return ExitWriteFailed;
    }
    // Printed after the commit, so a failed write returns without a summary on `out`.
    out << result.Summary.ToText();
    return ExitOk;
}

int SimCommands::Validate(const std::string& directory, std::ostream& out, std::ostream& err) {
    const auto titleData = SimInputs::LoadTitleData(directory);
    if (!titleData) return BadInput(err, titleData.Error());
    const auto metaData = SimInputs::ReadMetaData(titleData.Value());
    if (!metaData) return BadInput(err, metaData.Error());
    // From here on problems are collected instead of ending the command, so one run can show them
    // all.
    auto problems = SimInputs::Validate(titleData.Value(), metaData.Value());
    // A content folder's economy/ goes through the backend's import: what the server would
    // refuse when the folder is imported.
    std::vector<std::string> economyLog;
    const auto& input = titleData.Value();
    const std::filesystem::path contentDir =
        input.FromDirectory ? std::filesystem::path(input.Path) : std::filesystem::path();
    std::error_code ec;
    // Directory differs from Path when LoadTitleData stepped down into title/. For "content" it is
    // "content/title", so content/economy is looked for; given "content/title" itself, the two are
    // equal and the economy is left out. The error code keeps a failed lookup from throwing and
    // makes it count as no folder.
    const bool hasEconomy = input.FromDirectory && input.Directory != input.Path &&
                            std::filesystem::is_directory(contentDir / "economy", ec);
    if (hasEconomy) {
        auto economy = EconomyCheck::Run(contentDir, metaData.Value());
        if (economy)
            economyLog = std::move(economy).Value();
        else
            problems.push_back(economy.Error());
    }
    for (const auto& problem : problems) err << problem.ToString() << "\n";
    if (!problems.empty()) {
        err << fmt::format("umbrak-sim: {} problem{} in {}\n", problems.size(), problems.size() == 1 ? "" : "s",
                           directory);
        return ExitBadInput;
    }
    const auto& meta = metaData.Value();
    out << fmt::format("{}: {} demons, {} gates, {} zones, {} techs, {} localization entries: no problem\n", directory,
                       meta.demons.size(), meta.goh.size(), meta.zones.size(), meta.techs.size(),
                       meta.localizationData.items.size());
    // With an economy this point is reached only if its check succeeded, since a failure would
    // have added a problem; economyLog therefore holds that check's lines.
    if (hasEconomy) {
        std::string parts;
        // Drops each line's prefix up to the first ": " and joins the rest: "a: x" and "b: y"
        // become "x; y".
        for (const auto& line : economyLog) parts += (parts.empty() ? "" : "; ") + line.substr(line.find(": ") + 2);
        out << fmt::format("{}: {}: no problem\n", (contentDir / "economy").string(), parts);
    }
    return ExitOk;
}

}  // namespace Simulator
