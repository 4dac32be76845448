// ActionScript: the one reader of timed player actions, for the game's `--script` and the
// simulator's `--actions`. A file is a JSON array of {"at": DATE-or-seconds, "<action>": {ids}}:
//
//   summon      {"goh", "slot", "demon"}   collect        {"goh", "slot"}
//   accelerate  {"goh", "slot"}            tech           {"demon", "tech"}
//   levelup     {"demon"}                  claimReward    {"goh"}
//   save        {}                         buy            {"item", "currency"?}
//   claimChallenge {"challenge"}           claimMilestone {"level"}
//   openDailyChest {}                      link           {"provider": "facebook"|"google"}
//   nickname    {"name"}
//
// "at" is a game-clock date ("yyyyMMddHHmm" or "yyyyMMddHHmmss") or a number of seconds after
// live turns begin; one file times all its entries one way (dates and seconds cannot be ordered
// against each other before the run), in time order. Ids are meta-data ids, slots 0-based.
//
// Reading checks the form and the order. The caller's rules say what else the file may hold:
// the game takes the entries without "at" that name a screen step and hands them back untouched
// for its screens; a program without screens refuses them, and one without a backend refuses
// the actions that need it. CheckIds then checks the ids against a title, for a caller that has
// the title before the run. Every error names the file and the JSON path; a file that is no
// JSON names the line and column where the parser stopped. RefusalLine is how both programs
// report an action the game refused while it ran. Stateless; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/records/MetaData.h"
#include "engine/core/DateTime.h"

namespace Actions {

enum class TimedActionKind {
    Summon,
    Collect,
    Accelerate,
    Tech,
    LevelUp,
    ClaimReward,
    Save,
    Buy,
    ClaimChallenge,
    ClaimMilestone,
    OpenDailyChest,
    Link,
    Nickname
};

std::string_view TimedActionName(TimedActionKind kind);

struct TimedAction {
    int Index = 0;  // position in the file
    // A date of the game clock, or seconds after live turns begin.
    std::variant<Utility::DateTime, double> At;
    TimedActionKind Kind = TimedActionKind::Save;
    int GoH = -1;
    int Slot = -1;
    int Demon = -1;
    int Tech = -1;
    int Level = -1;
    std::string Item;
    std::string Currency;
    std::string Challenge;
    std::string Provider;
    std::string Name;

    // When the action is due: its date, or `liveSince` plus its seconds.
    Utility::DateTime DueDate(Utility::DateTime liveSince) const;
};

struct ActionScriptError {
    std::string File;
    std::string Path;  // JSON pointer ("/" for the document), or "" for the file as a whole
    std::string Message;

    // "actions.json: /3/summon/slot: must not be negative"
    std::string ToString() const;
};

// An entry left to the caller: a screen step, at its position in the file.
struct ScreenStepEntry {
    int Index = 0;
    nlohmann::json Entry;
};

struct ActionScriptRules {
    // The program, as messages name it ("umbrak-sim").
    std::string Program = "umbrak";
    // Screen steps are handed back (else refused: "… is a screen step; <Program> has no screens").
    bool ScreenSteps = true;
    // buy, claimChallenge, claimMilestone, openDailyChest, link and nickname are accepted.
    bool BackendActions = true;
};

class ActionScript {
public:
    std::string File;
    std::vector<TimedAction> Actions;
    std::vector<ScreenStepEntry> ScreenSteps;

    static std::variant<ActionScript, ActionScriptError> Load(const std::string& path, const ActionScriptRules& rules);
    static std::variant<ActionScript, ActionScriptError> Parse(std::string_view text, const std::string& file,
                                                               const ActionScriptRules& rules);
    // 12 or 14 digits of a valid date; none otherwise.
    static std::optional<Utility::DateTime> ParseDate(std::string_view text);
    // The keys of the screen steps (an entry without "at" whose one key is one of these).
    static const std::vector<std::string_view>& ScreenStepNames();
    static bool IsScreenStep(const nlohmann::json& entry);
    // Whether the action's ids name a gate (and a slot of it), a demon and a tech in the demon's
    // tree of `meta`; the first that does not, otherwise none.
    std::optional<ActionScriptError> CheckIds(const InGameData::MetaData& meta) const;

    // "script.json: /7: summon refused at 2026-01-01 10:01:00: Slot Occupied"
    static std::string RefusalLine(const std::string& file, int index, std::string_view action, Utility::DateTime when,
                                   std::string_view reason);
    // "script.json: /7: summon done at 2026-01-01 10:01:00"
    static std::string DoneLine(const std::string& file, int index, std::string_view action, Utility::DateTime when);
    // "2026-01-01 10:01:00"
    static std::string DateText(Utility::DateTime date);
};

}  // namespace Actions
