// GameScript: the timed player actions of a headless run, read from a JSON array of
// {"at": DATE-or-seconds, "<action>": {ids}}.
//
//   summon      {"goh", "slot", "demon"}   collect        {"goh", "slot"}
//   accelerate  {"goh", "slot"}            tech           {"demon", "tech"}
//   levelup     {"demon"}                  claimReward    {"goh"}
//   save        {}                         buy            {"item", "currency"?}
//   claimChallenge {"challenge"}           claimMilestone {"level"}
//   openDailyChest {}                      link           {"provider": "facebook"|"google"}
//   nickname    {"name"}
//
// "at" is a game-clock date ("yyyyMMddHHmm" or "yyyyMMddHHmmss") or a number of seconds of game
// time after live turns begin; one file times all its entries one way, in time order (as the
// simulator's actions go). Ids are meta-data ids, slots 0-based. Reading checks the form and
// the order; whether the title has those ids, and whether the game accepts the action then, is
// the run's business. A file that is no JSON is named with the line and column where the parser
// stopped. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/umbrak/UiSteps.h"
#include "engine/core/DateTime.h"

namespace UmbrakGame {

enum class ScriptActionKind {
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

std::string_view ScriptActionName(ScriptActionKind kind);

struct ScriptAction {
    int Index = 0;  // position in the file
    // A date of the game clock, or seconds after live turns begin.
    std::variant<Utility::DateTime, double> At;
    ScriptActionKind Kind = ScriptActionKind::Save;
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
};

struct ScriptError {
    std::string Message;  // "<file>: <JSON path>: what is wrong"
};

class GameScript {
public:
    std::vector<ScriptAction> Actions;
    // The entries without "at" that act on the screens, in file order (UiSteps.h).
    std::vector<UiStep> UiSteps;

    static std::variant<GameScript, ScriptError> Load(const std::string& path);
    static std::variant<GameScript, ScriptError> Parse(std::string_view text, const std::string& file);
    // 12 or 14 digits of a valid date; none otherwise.
    static std::optional<Utility::DateTime> ParseDate(std::string_view text);
};

}  // namespace UmbrakGame
