// The script reader: the forms it accepts, and for each bad one the file and JSON path named.
#include <gtest/gtest.h>

#include "apps/umbrak/GameScript.h"

namespace UmbrakGame {
namespace {

// Two scripts are parsed because one file must time all its entries one way: a date following an
// entry in seconds is refused, so the date forms cannot share an array with the numeric ones.
TEST(GameScript, ReadsEveryActionWithItsIdsAndTime) {
    const auto dated = GameScript::Parse(R"([
        {"at": "202612231530", "collect": {"goh": 1, "slot": 2}},
        {"at": "20261223153045", "accelerate": {"goh": 2, "slot": 1}}
    ])",
                                         "s.json");
    // Checked with ASSERT because std::get on the wrong alternative throws. The streamed
    // std::get<ScriptError> is safe on success, since gtest evaluates the message only when the
    // assertion fails.
    ASSERT_TRUE(std::holds_alternative<GameScript>(dated)) << std::get<ScriptError>(dated).Message;
    const auto& dates = std::get<GameScript>(dated).Actions;
    // Twelve digits stop at the minute, so 202612231530 equals a date built without seconds; the
    // fourteen-digit form below adds the 45.
    EXPECT_EQ(std::get<Utility::DateTime>(dates[0].At), Utility::DateTime(2026, 12, 23, 15, 30));
    EXPECT_EQ(std::get<Utility::DateTime>(dates[1].At), Utility::DateTime(2026, 12, 23, 15, 30, 45));

    const auto parsed = GameScript::Parse(R"([
        {"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 3}},
        {"at": 0.5, "collect": {"goh": 1, "slot": 2}},
        {"at": 1, "accelerate": {"goh": 2, "slot": 1}},
        {"at": 1.5, "tech": {"demon": 3, "tech": 7}},
        {"at": 2, "levelup": {"demon": 3}},
        {"at": 3, "claimReward": {"goh": 1}},
        {"at": 4, "save": {}},
        {"at": 5, "buy": {"item": "chest_small", "currency": "RU"}},
        {"at": 6, "claimChallenge": {"challenge": "c1"}},
        {"at": 7, "claimMilestone": {"level": 5}},
        {"at": 8, "openDailyChest": {}},
        {"at": 9, "link": {"provider": "google"}},
        {"at": 10, "nickname": {"name": "Azazel"}}
    ])",
                                          "s.json");
    ASSERT_TRUE(std::holds_alternative<GameScript>(parsed)) << std::get<ScriptError>(parsed).Message;
    const auto& actions = std::get<GameScript>(parsed).Actions;
    // The size must hold before the indexing below: operator[] on a vector has no bounds check,
    // and the last index used is 12.
    ASSERT_EQ(actions.size(), 13u);
    EXPECT_EQ(actions[0].Kind, Actions::TimedActionKind::Summon);
    EXPECT_EQ(actions[0].Demon, 3);
    // A whole number in the JSON is still kept as a double; had it landed in another alternative,
    // std::get<double> would throw. Exact comparison works because 0 and 0.5 have exact binary
    // forms.
    EXPECT_EQ(std::get<double>(actions[0].At), 0.0);
    EXPECT_EQ(std::get<double>(actions[1].At), 0.5);
    EXPECT_EQ(actions[3].Tech, 7);
    EXPECT_EQ(actions[7].Item, "chest_small");
    EXPECT_EQ(actions[7].Currency, "RU");
    EXPECT_EQ(actions[9].Level, 5);
    EXPECT_EQ(actions[11].Provider, "google");
    EXPECT_EQ(actions[12].Name, "Azazel");
    // Index is the entry's zero-based position in the array. It equals the position in Actions
    // here only because no screen steps stand between the entries.
    EXPECT_EQ(actions[12].Index, 12);
}

TEST(GameScript, NamesTheFileAndPathOfEveryBadForm) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    // Syntax errors give line and column, the rest a zero-based path. In the second case column 17
    // is the closing quote of "save", the last character of the unexpected token. The date pair is
    // one minute out of order, 10:00 then 09:59, and 30 February has the right length but is no
    // calendar date. Two entries at 0 are no order error, so the summon case gets as far as its
    // missing demon. With two actions in one entry, levelup counts as the first although save is
    // written before it.
    const Case cases[] = {
        {"{", "s.json: not valid JSON: line 1, column 2: syntax error while parsing object key - unexpected end of "
              "input; expected string literal"},
        {"[\n  {\"at\": 0, \"save\": {}},\n  {\"at\": 1 \"save\": {}}\n]",
         "s.json: not valid JSON: line 3, column 17: syntax error while parsing object - unexpected string literal; "
         "expected '}'"},
        {R"([{"at": 5, "save": {}}, {"at": 4, "save": {}}])",
         "s.json: /1/at: earlier than the action before it (actions go in time order)"},
        {R"([{"at": "202601011000", "save": {}}, {"at": "202601010959", "save": {}}])",
         "s.json: /1/at: earlier than the action before it (actions go in time order)"},
        {R"([{"at": 5, "save": {}}, {"at": "202601011000", "save": {}}])",
         "s.json: /1/at: a date, where the entries before use seconds (one file times all its entries one way)"},
        {"{}", "s.json: /: expected an array of actions"},
        {"[1]", "s.json: /0: expected an object"},
        {R"([{"save": {}}])", "s.json: /0/at: missing"},
        {R"([{"at": -1, "save": {}}])", "s.json: /0/at: seconds must not be negative"},
        {R"([{"at": "2026", "save": {}}])", "s.json: /0/at: \"2026\" is not a yyyyMMddHHmm or yyyyMMddHHmmss date"},
        {R"([{"at": "202602301200", "save": {}}])",
         "s.json: /0/at: \"202602301200\" is not a yyyyMMddHHmm or yyyyMMddHHmmss date"},
        {R"([{"at": true, "save": {}}])", "s.json: /0/at: expected a date text or a number of seconds"},
        {R"([{"at": 0}])", "s.json: /0: no action (expected one of summon, collect, accelerate, tech, levelup, "
                            "claimReward, save, buy, claimChallenge, claimMilestone, openDailyChest, link, nickname)"},
        {R"([{"at": 0, "dance": {}}])", "s.json: /0/dance: unknown action (expected one of summon, collect, accelerate, "
                                      "tech, levelup, claimReward, save, buy, claimChallenge, claimMilestone, "
                                      "openDailyChest, link, nickname)"},
        {R"([{"at": 0, "save": {}, "levelup": {"demon": 1}}])",
         "s.json: /0/save: one action per entry (already has levelup)"},
        {R"([{"at": 0, "save": 1}])", "s.json: /0/save: expected an object"},
        {R"([{"at": 0, "save": {}}, {"at": 0, "summon": {"goh": 1, "slot": 0}}])", "s.json: /1/summon/demon: missing"},
        {R"([{"at": 0, "summon": {"goh": 1, "slot": "a", "demon": 1}}])",
         "s.json: /0/summon/slot: expected an integer"},
        {R"([{"at": 0, "summon": {"goh": 1, "slot": -1, "demon": 1}}])",
         "s.json: /0/summon/slot: must not be negative"},
        {R"([{"at": 0, "levelup": {"demon": 1.5}}])", "s.json: /0/levelup/demon: expected an integer"},
        {R"([{"at": 0, "levelup": {"demon": 1, "level": 2}}])", "s.json: /0/levelup/level: unknown field of levelup"},
        {R"([{"at": 0, "buy": {"item": ""}}])", "s.json: /0/buy/item: expected a non-empty text"},
        {R"([{"at": 0, "link": {"provider": "myspace"}}])",
         "s.json: /0/link/provider: expected \"facebook\" or \"google\""},
    };
    for (const auto& c : cases) {
        // All cases share the assertions below, so the script text is what tells a failing case
        // apart.
        SCOPED_TRACE(c.Text);
        const auto parsed = GameScript::Parse(c.Text, "s.json");
        // A bad form that parses ends the whole test here, leaving later cases unchecked; a wrong
        // message only fails its own case and the loop goes on.
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
        // The whole text is compared, so rewording a message in the reader, or a change in the
        // JSON parser's own wording in the first two cases, has to be matched in the table.
        EXPECT_EQ(std::get<ScriptError>(parsed).Message, c.Message);
    }
}

// The game keeps its screen steps in the same array: handed to the UI step reader in file order,
// its errors naming the entry; the timed actions around them keep their own positions.
TEST(GameScript, ScreenStepsBetweenTheActionsGoToTheScreens) {
    // Entries 0 and 2 are screen steps and carry no "at"; entries 1 and 3 are timed actions, for
    // which "at" is required.
    const auto parsed = GameScript::Parse(R"([
        {"waitFor": {"name": "HomeScreen"}},
        {"at": 1, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"tap": {"name": "ButtonStore"}},
        {"at": 2, "save": {}}
    ])",
                                          "s.json");
    ASSERT_TRUE(std::holds_alternative<GameScript>(parsed)) << std::get<ScriptError>(parsed).Message;
    const auto& script = std::get<GameScript>(parsed);
    EXPECT_EQ(script.File, "s.json");
    ASSERT_EQ(script.Actions.size(), 2u);
    // Positions count the whole array, so the two actions hold 1 and 3 rather than 0 and 1, and an
    // index still leads back to the entry in the file.
    EXPECT_EQ(script.Actions[0].Index, 1);
    EXPECT_EQ(script.Actions[1].Index, 3);
    ASSERT_EQ(script.UiSteps.size(), 2u);
    EXPECT_EQ(script.UiSteps[0].Kind, UiStepKind::WaitFor);
    EXPECT_EQ(script.UiSteps[1].Index, 2);
    EXPECT_EQ(script.UiSteps[1].Name, "ButtonStore");

    // The faulty tap is the first screen step but the second entry. The expected /1 shows that
    // step errors count from the whole array too; counting steps alone would give /0.
    const auto bad = GameScript::Parse(R"([{"at": 0, "save": {}}, {"tap": {}}])", "s.json");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(bad));
    EXPECT_EQ(std::get<ScriptError>(bad).Message, "s.json: /1/tap: give a \"name\" or a \"text\"");
}

// Load takes a path, and that path stands in the message where Parse puts the name it was given.
// No JSON path follows, as there is no text to point into. The test relies on the file not
// existing on the machine.
TEST(GameScript, AnUnreadableFileIsNamed) {
    const auto loaded = GameScript::Load("/nonexistent/script.json");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded));
    EXPECT_EQ(std::get<ScriptError>(loaded).Message, "/nonexistent/script.json: cannot be read (missing or not readable)");
}

}  // namespace
}  // namespace UmbrakGame
