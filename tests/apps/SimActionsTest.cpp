// The simulator's actions file and the game's script are read by one reader: a bad entry gets
// the same message from both, and only what one program cannot do differs.
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "actions/ActionScript.h"
#include "apps/umbrak-sim/SimActions.h"
#include "tests/apps/SimTestSupport.h"

namespace {

using Actions::ActionScript;
using Actions::ActionScriptError;

std::string GameMessage(const std::string& text) {
    const auto read = ActionScript::Parse(text, "a.json", Actions::ActionScriptRules{});
    if (const auto* error = std::get_if<ActionScriptError>(&read)) return error->ToString();
    return "accepted";
}

std::string SimMessage(const std::string& text) {
    const auto read = Simulator::SimActions::Parse(text, "a.json", SimTest::TinyTitle(),
                                                   Simulator::ActionWindow{SimTest::At(0), SimTest::At(600)});
    return read ? "accepted" : read.Error().ToString();
}

TEST(SimActions, BadFormsGetTheGameScriptsMessages) {
    const char* cases[] = {
        "[\n  {\"at\": 0, \"save\": {}},\n  {\"at\": 1 \"save\": {}}\n]",
        R"({"at": 0})",
        R"([3])",
        R"([{"save": {}}])",
        R"([{"at": "tomorrow", "save": {}}])",
        R"([{"at": [1], "save": {}}])",
        R"([{"at": -0.5, "save": {}}])",
        R"([{"at": 5, "save": {}}, {"at": 4, "save": {}}])",
        R"([{"at": "202601011000", "save": {}}, {"at": 4, "save": {}}])",
        R"([{"at": 0, "save": {}, "collect": {"goh": 1, "slot": 0}}])",
        R"([{"at": 0, "save": null}])",
        R"([{"at": 0, "summon": {"goh": 1, "slot": 0}}])",
        R"([{"at": 0, "summon": {"goh": 1, "slot": -2, "demon": 1}}])",
        R"([{"at": 0, "tech": {"demon": 1, "tech": 2.5}}])",
        R"([{"at": 0, "claimReward": {"goh": 1, "gate": 1}}])",
        R"([{"at": 0, "levelup": {"demon": 4294967296}}])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::string game = GameMessage(text);
        EXPECT_NE(game, "accepted");
        EXPECT_EQ(SimMessage(text), game);
    }
}

TEST(SimActions, WhatOnlyTheGameCanDoIsRefusedByName) {
    // The game takes screen steps and the actions that go through its backend; the simulator has
    // neither. Its lists name only what it replays.
    EXPECT_EQ(GameMessage(R"([{"wait": 1}, {"at": 0, "openDailyChest": {}}])"), "accepted");
    EXPECT_EQ(SimMessage(R"([{"wait": 1}])"), "a.json: /0/wait: wait is a screen step; umbrak-sim has no screens");
    EXPECT_EQ(SimMessage(R"([{"at": 0, "nickname": {"name": "A"}}])"),
              "a.json: /0/nickname: nickname goes through the game's backend; umbrak-sim replays only summon, "
              "collect, accelerate, tech, levelup, claimReward, save");
    EXPECT_EQ(SimMessage(R"([{"at": 0, "dance": {}}])"),
              "a.json: /0/dance: unknown action (expected one of summon, collect, accelerate, tech, levelup, "
              "claimReward, save)");
    // A screen step with a time is no screen step: both readers take it for an unknown action.
    EXPECT_EQ(SimMessage(R"([{"at": 0, "tap": {}}])").rfind("a.json: /0/tap: unknown action (", 0), 0u);
    EXPECT_EQ(GameMessage(R"([{"at": 0, "tap": {}}])").rfind("a.json: /0/tap: unknown action (", 0), 0u);
}

TEST(SimActions, SecondsBecomeDatesFromTheStartAndIdsAreChecked) {
    const auto read = Simulator::SimActions::Parse(R"([{"at": 0, "save": {}}, {"at": 75.5, "collect": {"goh": 1, "slot": 1}}])",
                                                   "a.json", SimTest::TinyTitle(), {SimTest::At(0), std::nullopt});
    ASSERT_TRUE(read) << read.Error().ToString();
    EXPECT_EQ(read.Value()[1].DueDate(SimTest::At(0)), SimTest::At(1).AddSeconds(15.5));
    EXPECT_EQ(SimMessage(R"([{"at": 0, "collect": {"goh": 1, "slot": 9}}])"),
              "a.json: /0/collect/slot: slot 9 is out of range (gate 1 has 3 slots)");
    EXPECT_EQ(SimMessage(R"([{"at": 36001, "save": {}}])"), "a.json: /0/at: after --until (2026-01-01 20:00:00)");
}

}  // namespace
