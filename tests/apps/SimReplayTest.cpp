// Replays on the real game objects, in process: what summoned demons do to the default title,
// the game's refusals, the effects of each action, and how the clock starts from a save.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/umbrak-sim/SimActions.h"
#include "apps/umbrak-sim/SimDate.h"
#include "apps/umbrak-sim/SimInputs.h"
#include "apps/umbrak-sim/SimReplay.h"
#include "tests/apps/SimTestSupport.h"

namespace {

using ActionKind = Actions::TimedActionKind;
using Simulator::ReplayOutcome;
using Simulator::ReplayRequest;
using SimAction = Actions::TimedAction;
using ::testing::HasSubstr;

using SimTest::At;

// Builds one action at the given minute after 10:00. Ids that a kind does not use stay at -1, as
// in Act(0, ActionKind::LevelUp, -1, -1, 2), which names just a demon. Index is not set here;
// Replay fills it in.
SimAction Act(int minute, ActionKind kind, int goh = -1, int slot = -1, int demon = -1, int tech = -1) {
    SimAction action;
    action.At = At(minute);
    action.Kind = kind;
    action.GoH = goh;
    action.Slot = slot;
    action.Demon = demon;
    action.Tech = tech;
    return action;
}

// Runs a replay from plain values and returns its outcome. The end is given in minutes from At(0),
// not from now; without it the request carries no end of its own.
ReplayOutcome Replay(InGameData::MetaData meta, std::vector<SimAction> actions, std::optional<int> untilMinute = {},
                     InGameData::PlayerGameData player = {}, Utility::DateTime now = At(0)) {
    ReplayRequest request;
    request.MetaData = std::move(meta);
    request.Player = std::move(player);
    request.Settings.Now = now;
    // Numbers the actions by their place in the list, which is what lets a test compare a
    // refusal's Index with a position. It must come before the list is moved into the request.
    for (size_t i = 0; i < actions.size(); ++i) actions[i].Index = static_cast<int>(i);
    request.Actions = std::move(actions);
    if (untilMinute) request.Until = At(*untilMinute);
    auto outcome = Simulator::SimReplay::Run(std::move(request));
    // EXPECT, because ASSERT works only in functions that return void. A failed run is reported
    // here and the caller goes on with an empty outcome. The message is guarded so that Error() is
    // not asked of a good result.
    EXPECT_TRUE(outcome.Ok()) << (outcome.Ok() ? "" : outcome.Error().Message);
    return outcome.Ok() ? std::move(outcome.Value()) : ReplayOutcome{};
}

// Reads the outcome's user data back through the game's own layout, so tests can compare what a
// later start would load with what the summary claims.
InGameData::PlayerGameData Saved(const ReplayOutcome& outcome) {
    InGameData::UserDataLayout::UserData data(outcome.UserData.begin(), outcome.UserData.end());
    auto player = InGameData::UserDataLayout::Read(data, {});
    EXPECT_TRUE(player.Ok());
    return player.Ok() ? player.Value() : InGameData::PlayerGameData{};
}

using SimTest::SlowTitle;

TEST(SimReplay, SummonedDemonsOfTheDefaultTitleKillCorruptAndHeatTheirGate) {
    const auto titleData = Simulator::SimInputs::LoadTitleData("content/title");
    ASSERT_TRUE(titleData.Ok()) << titleData.Error().ToString();
    auto meta = Simulator::SimInputs::ReadMetaData(titleData.Value());
    ASSERT_TRUE(meta.Ok()) << meta.Error().ToString();
    const auto now = *Simulator::SimDate::Parse("202601010900");
    // Filled in by hand because this replay starts at 09:00, while Act and At count their minutes
    // from 10:00.
    ReplayRequest request;
    request.MetaData = std::move(meta).Value();
    request.Settings.Now = now;
    // Slot 0 gets demon 1, slot 1 demon 2 and slot 2 demon 3, all at the starting minute, so the
    // three have served through the same 30 turns at the end.
    for (int slot = 0; slot < 3; ++slot) {
        SimAction summon;
        summon.Index = slot;
        summon.At = now;
        summon.Kind = ActionKind::Summon;
        summon.GoH = 1;
        summon.Slot = slot;
        summon.Demon = slot + 1;
        request.Actions.push_back(summon);
    }
    request.Until = now.AddMinutes(30);
    auto outcome = Simulator::SimReplay::Run(std::move(request));
    ASSERT_TRUE(outcome.Ok()) << outcome.Error().Message;
    const auto& summary = outcome.Value().Summary;

    EXPECT_EQ(summary.ActionsPerformed, 3);
    EXPECT_EQ(summary.LiveTurns, 30);
    const auto& gate = summary.Gates.at(0);
    EXPECT_EQ(gate.Id, 1);
    EXPECT_EQ(gate.State, "open");
    EXPECT_GT(gate.KillsDuringReplay, 0);
    EXPECT_EQ(gate.Kills, gate.KillsDuringReplay);  // nobody attacked before the summons
    // The figures have to agree with one another: inhabitants lost equal kills, and further down
    // each kill is worth one soul. Exact numbers would break with any change to the title's
    // balance.
    EXPECT_EQ(gate.CurrentPopulation, gate.InitialPopulation - gate.Kills);
    EXPECT_GT(gate.Corruption, 0);
    EXPECT_GT(gate.Heat, 0);
    for (const auto& slot : gate.Slots) EXPECT_EQ(slot.TurnsSinceSummon, 30);
    EXPECT_EQ(summary.SoulsCollected, static_cast<uint64_t>(gate.Kills));
    EXPECT_EQ(summary.KillsDuringReplay, gate.Kills);
    // Untouched gates stay as they were built.
    EXPECT_EQ(summary.Gates.at(1).Kills, 0);

    const auto saved = Saved(outcome.Value());
    // The summary and the save are two views of the same world, so the values must be equal and
    // not merely close.
    EXPECT_EQ(saved.goh.at(0).corruption, gate.Corruption);
    EXPECT_EQ(saved.goh.at(0).heat, gate.Heat);
    EXPECT_EQ(saved.playerStats.soulsCollected, summary.SoulsCollected);
}

// One row: the actions that lead up to a refusal, part of the reason's text and, where needed, a
// change to the title or player before the start.
struct RefusalCase {
    const char* name;
    std::vector<SimAction> actions;  // the last one is refused
    const char* reason;
    // Empty by default so that rows can leave it out. The loop tests it before the call, since
    // calling an empty std::function throws.
    std::function<void(InGameData::MetaData&, InGameData::PlayerGameData&)> setup = {};
};

TEST(SimReplay, TheGamesRefusalsAreRecordedAndTheReplayGoesOn) {
    // The arguments are minute, gate, slot, demon: summon(1, 1, 0, 2) puts demon 2 into slot 0 of
    // gate 1 at minute 1.
    const auto summon = [](int minute, int goh, int slot, int demon) { return Act(minute, ActionKind::Summon, goh, slot, demon); };
    const std::vector<RefusalCase> cases{
        {"occupied slot", {summon(0, 1, 0, 1), summon(1, 1, 0, 2)}, "Slot Occupied"},
        {"banned demon", {summon(0, 1, 1, 3)}, "Banned Demon"},
        {"level below the slot's range", {summon(0, 1, 2, 1)}, "Wrong level range"},
        {"gate not open yet", {summon(0, 2, 0, 1)}, "Gate 2 is queued, not open"},
        {"demon already serving", {summon(0, 1, 0, 1), summon(1, 1, 1, 1)}, "already serves in gate 1"},
        {"collect before the service ends", {summon(0, 1, 0, 1), Act(5, ActionKind::Collect, 1, 0)}, "not ready"},
        {"collect an empty slot", {Act(0, ActionKind::Collect, 1, 1)}, "empty"},
        {"accelerate an empty slot", {Act(0, ActionKind::Accelerate, 1, 0)}, "empty"},
        {"tech of a demon not summoned", {Act(0, ActionKind::Tech, -1, -1, 1, 101)}, "not summoned"},
        {"tech of a locked tier", {summon(0, 1, 0, 1), Act(1, ActionKind::Tech, -1, -1, 1, 102)}, "locked tier"},
        {"tech used twice", {summon(0, 1, 0, 1), Act(1, ActionKind::Tech, -1, -1, 1, 101), Act(2, ActionKind::Tech, -1, -1, 1, 101)},
         "already used"},
        {"level-up past the last level",
         {Act(0, ActionKind::LevelUp, -1, -1, 2)},
         "last level",
         [](InGameData::MetaData&, InGameData::PlayerGameData& player) {
             // The player already owns demon 2 at level 13, which has no level after it in this
             // title, so the level-up has nowhere to go.
             player.demons.push_back({.metaDemonId = 2, .level = 13});
         }},
        {"reward of an open gate", {Act(0, ActionKind::ClaimReward, 1)}, "no reward to claim yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto meta = SlowTitle();
        InGameData::PlayerGameData player;
        if (c.setup) c.setup(meta, player);
        auto actions = c.actions;
        // The refused action is the last one of the row, so its index is taken before the closing
        // save is appended. That save must come later than the refused action: minute 3 if the row
        // ends at minute 0, otherwise minute 20.
        const int refused = static_cast<int>(actions.size()) - 1;
        // The replay goes on after the refusal.
        actions.push_back(Act(std::get<Utility::DateTime>(actions.back().At) == At(0) ? 3 : 20, ActionKind::Save));
        const auto outcome = Replay(std::move(meta), actions, 30, player);
        // Asserted, since the next lines read the first refusal. Exactly one also means that the
        // actions leading up to it were accepted.
        ASSERT_EQ(outcome.Summary.Refusals.size(), 1u);
        EXPECT_EQ(outcome.Summary.Refusals[0].Index, refused);
        EXPECT_THAT(outcome.Summary.Refusals[0].Reason, HasSubstr(c.reason));
        // All but the refused one, with the closing save included: the occupied slot row has three
        // actions by now, of which two are performed.
        EXPECT_EQ(outcome.Summary.ActionsPerformed, static_cast<int>(actions.size()) - 1);
    }
}

TEST(SimReplay, EachActionChangesTheWorldAsOnItsScreen) {
    // The order matters. Accelerating frees slot 1 and collecting frees demon 1, and the last
    // summon needs both. The second tech needs the first, and the level-up comes between the two
    // services of demon 1, so that the second one starts at level 1.
    const std::vector<SimAction> actions{
        Act(0, ActionKind::Summon, 1, 0, 1),
        Act(0, ActionKind::Summon, 1, 1, 2),
        Act(1, ActionKind::Tech, -1, -1, 1, 101),
        Act(2, ActionKind::Tech, -1, -1, 1, 102),  // tier 2 opens once tier 1 has a used tech
        Act(3, ActionKind::Accelerate, 1, 1),      // demon 2 leaves at once
        Act(11, ActionKind::Collect, 1, 0),        // demon 1 served its 10 minutes
        Act(12, ActionKind::LevelUp, -1, -1, 1),
        Act(13, ActionKind::Summon, 1, 1, 1),
    };
    const auto outcome = Replay(SlowTitle(), actions, 20);
    const auto& summary = outcome.Summary;
    // The message is evaluated only when the check fails, and then the list is not empty, so
    // front() is valid.
    EXPECT_TRUE(summary.Refusals.empty()) << summary.Refusals.front().Reason;
    EXPECT_EQ(summary.ActionsPerformed, 8);

    const auto& gate = summary.Gates.at(0);
    EXPECT_EQ(gate.Slots.at(0).Demon, -1);
    EXPECT_EQ(gate.Slots.at(1).Demon, 1);
    EXPECT_EQ(gate.Slots.at(1).DemonLevel, 1);
    // Summoned at minute 13 in a replay that ends at minute 20: 20 - 13 = 7 turns.
    EXPECT_EQ(gate.Slots.at(1).TurnsSinceSummon, 7);
    // Summon heat (30 each) plus the heat of the two techs.
    EXPECT_GT(gate.Heat, 90);
    EXPECT_EQ(summary.Economy.ManaSpent, 15 + 25);
    EXPECT_EQ(summary.Economy.GoldCollected, 10 + 7);  // 10 minutes served, 7 accelerated, 1 gold each
    // Demon 2 was accelerated at minute 3 of its ten, and the seven minutes skipped cost seven
    // rubies.
    EXPECT_EQ(summary.Economy.RubiesSpent, 7);
    EXPECT_EQ(summary.Economy.LevelUpCards, 1);
    EXPECT_GT(summary.PlayerXP, 0);  // the level-up's experience
    // A lower bound, at least one save per action: the replay may save at other moments too.
    EXPECT_GE(summary.Saves, 8);

    const auto saved = Saved(outcome);
    EXPECT_EQ(saved.demons.at(0).level, 1);
    // Demon 1 was summoned at minute 0 and again at minute 13.
    EXPECT_EQ(saved.demons.at(0).summonCount, 2);
    EXPECT_EQ(saved.goh.at(0).slots.at(1).currentDemon, 1);
    // The closing save is dated at the end of the replay, minute 20, and not at the last action,
    // minute 13.
    EXPECT_EQ(saved.lastSaveDate, SimTest::Date(20));
}

TEST(SimReplay, ARewardIsClaimedOnceTheGateIsWipedOut) {
    auto meta = SimTest::TinyTitle();  // 40,000 inhabitants: gone within minutes
    // The first claim, at minute 30, comes after the population is gone and succeeds. The second,
    // a minute later, must be refused and not pay again; it is the fourth action, so its index is
    // 3.
    const auto outcome = Replay(std::move(meta),
                                {Act(0, ActionKind::Summon, 1, 0, 1), Act(0, ActionKind::Summon, 1, 1, 2),
                                 Act(30, ActionKind::ClaimReward, 1), Act(31, ActionKind::ClaimReward, 1)},
                                40);
    const auto& gate = outcome.Summary.Gates.at(0);
    EXPECT_EQ(gate.CurrentPopulation, 0);
    EXPECT_EQ(gate.Reward, "goh_reward_big");
    EXPECT_TRUE(gate.RewardClaimed);
    EXPECT_EQ(outcome.Summary.GohsAnihilated, 1);
    ASSERT_EQ(outcome.Summary.Refusals.size(), 1u);
    EXPECT_EQ(outcome.Summary.Refusals[0].Index, 3);
    EXPECT_THAT(outcome.Summary.Refusals[0].Reason, HasSubstr("already claimed"));
    EXPECT_TRUE(Saved(outcome).goh.at(0).rewardClaimed);
}

// One start of the clock: when the player last saved, when the replay starts and ends, the length
// of a turn, and how many turns are expected before and after the start.
struct StartCase {
    const char* name;
    std::optional<Utility::DateTime> lastSave;  // none: a new player
    Utility::DateTime now;
    Utility::DateTime until;
    int turnSeconds;
    int fastForwardTurns;
    int liveTurns;
};

TEST(SimReplay, TheClockCatchesUpFromTheSaveThenPlaysLiveTurns) {
    const Utility::DateTime t0 = At(0);
    // First row: saved at 10:00, started at 10:05:10, ended at 10:07. Five whole minutes are
    // caught up, the odd ten seconds make no turn, and two live turns follow. The catch-up stops
    // at three days, 3 * 24 * 60 = 4320 turns, for a long absence and for a new player alike. With
    // 30-second turns, five minutes are ten turns.
    const std::vector<StartCase> cases{
        {"save five minutes ago, now between two turns", t0, t0.AddSeconds(5 * 60 + 10), t0.AddMinutes(7), 60, 5, 2},
        {"save at now", t0, t0, t0.AddMinutes(3), 60, 0, 3},
        {"save five days ago: three days caught up", t0.AddDays(-5), t0, t0, 60, 3 * 24 * 60, 0},
        {"new player: three days caught up", std::nullopt, t0, t0.AddMinutes(1), 60, 3 * 24 * 60, 1},
        {"30-second turns", t0, t0.AddMinutes(5), t0.AddMinutes(6), 30, 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InGameData::PlayerGameData player;
        // Just the minute-form date is set. A player without it counts as new, and lastTurnDate
        // keeps its default, so the start rests on lastSaveDate alone.
        if (c.lastSave) player.lastSaveDate = InGameData::DateSerializer::DateToString(*c.lastSave);
        ReplayRequest request;
        request.MetaData = SlowTitle();
        request.Player = player;
        request.Settings.Now = c.now;
        request.Settings.TurnSeconds = c.turnSeconds;
        request.Until = c.until;
        auto outcome = Simulator::SimReplay::Run(std::move(request));
        ASSERT_TRUE(outcome.Ok());
        EXPECT_EQ(outcome.Value().Summary.FastForwardTurns, c.fastForwardTurns);
        EXPECT_EQ(outcome.Value().Summary.LiveTurns, c.liveTurns);
        EXPECT_EQ(outcome.Value().Summary.Until, c.until);
    }
}

// Every turn is played once across restarts: a replay that stops and starts again from its own
// save plays the turns of one replay that runs through, whatever the turn length, and a save
// dated after the server time (a run on virtual time ahead of the server) holds live turns back.
TEST(SimReplay, NoTurnIsPlayedTwiceAcrossARestart) {
    const Utility::DateTime t0 = At(0);
    // Unlike the Replay helper, this takes exact start and end times and the turn length, which
    // the restarts in the middle of a minute need.
    auto replay = [](InGameData::PlayerGameData player, Utility::DateTime now, Utility::DateTime until, int turnSeconds,
                     std::vector<SimAction> actions = {}) {
        ReplayRequest request;
        request.MetaData = SlowTitle();
        request.Player = std::move(player);
        request.Actions = std::move(actions);
        request.Settings.Now = now;
        request.Settings.TurnSeconds = turnSeconds;
        request.Until = until;
        auto outcome = Simulator::SimReplay::Run(std::move(request));
        EXPECT_TRUE(outcome.Ok());
        return outcome.Ok() ? std::move(outcome.Value()) : ReplayOutcome{};
    };
    // A player saved at the very start of the replay. Without this date the player would count as
    // new, and three days would be caught up first.
    InGameData::PlayerGameData saveAtT0;
    saveAtT0.lastSaveDate = InGameData::DateSerializer::DateToString(t0);

    // One-second turns, stopped 45 s into a minute, started again 25 s later.
    const std::vector<SimAction> summon{Act(0, ActionKind::Summon, 1, 0, 1)};
    const auto first = replay(saveAtT0, t0, t0.AddSeconds(45), 1, summon);
    EXPECT_EQ(first.Summary.LiveTurns, 45);
    const auto firstSave = Saved(first);
    EXPECT_EQ(firstSave.lastSaveDate, SimTest::Date(0));  // the minute form stays as it was
    // The second date keeps the 45 seconds that the twelve-digit lastSaveDate cannot hold.
    EXPECT_EQ(firstSave.lastTurnDate, "20260101100045");
    // Starts at second 70 from a save whose last turn was at second 45, so 70 - 45 = 25 turns are
    // caught up. Counting from lastSaveDate would give 70 and play the first 45 twice. The end
    // equals the start, which leaves no live turns.
    const auto second = replay(firstSave, t0.AddSeconds(70), t0.AddSeconds(70), 1);
    EXPECT_EQ(second.Summary.FastForwardTurns, 25);
    const auto straight = replay(saveAtT0, t0, t0.AddSeconds(70), 1, summon);
    EXPECT_EQ(straight.Summary.LiveTurns, 70);
    // Stopped and started again, or run straight through, the demon must have served equally long
    // and collected the same souls.
    EXPECT_EQ(Saved(second).goh.at(0).slots.at(0).timeSinceSummon, Saved(straight).goh.at(0).slots.at(0).timeSinceSummon);
    EXPECT_EQ(Saved(second).playerStats.soulsCollected, Saved(straight).playerStats.soulsCollected);

    // A save ten minutes ahead of the server: nothing is replayed, and the live turns of those
    // ten minutes are not played again; the next save still ends where the turns ended.
    const auto ahead = replay(saveAtT0, t0, t0.AddMinutes(10), 60, summon);
    const auto aheadSave = Saved(ahead);
    EXPECT_EQ(aheadSave.lastTurnDate, "20260101101000");
    // The server is at 10:02, but the save already holds the turns up to 10:10. Of the minutes up
    // to 10:13, those to 10:10 are held back, and 10:11, 10:12 and 10:13 are played.
    const auto behind = replay(aheadSave, t0.AddMinutes(2), t0.AddMinutes(13), 60);
    EXPECT_EQ(behind.Summary.FastForwardTurns, 0);
    EXPECT_EQ(behind.Summary.LiveTurns, 3);
    EXPECT_EQ(Saved(behind).lastTurnDate, "20260101101300");
    const auto once = replay(saveAtT0, t0, t0.AddMinutes(13), 60, summon);
    // Shows that the last three minutes do add souls. If they did not, the comparison below would
    // pass even with those turns lost.
    EXPECT_GT(Saved(once).playerStats.soulsCollected, Saved(ahead).playerStats.soulsCollected);
    EXPECT_EQ(Saved(behind).playerStats.soulsCollected, Saved(once).playerStats.soulsCollected);
}

TEST(SimReplay, MetaDataTheRegistriesCannotBuildIsAnError) {
    auto meta = SimTest::TinyTitle();
    // The text has the right type but cannot be read as a cell. The replay must hand back an error
    // that quotes it, not an outcome with a broken zone.
    meta.zones[0].squares = "not a cell";
    ReplayRequest request;
    request.MetaData = std::move(meta);
    request.Settings.Now = At(0);
    const auto outcome = Simulator::SimReplay::Run(std::move(request));
    ASSERT_FALSE(outcome.Ok());
    EXPECT_THAT(outcome.Error().Message, HasSubstr("not a cell"));
}

TEST(SimReplay, ATitleThatStopsThisClientIsAnError) {
    // Each row changes one field of the global configuration, and the message must carry the path
    // of that field.
    const std::vector<std::pair<std::function<void(InGameData::GlobalConfig&)>, const char*>> cases{
        {[](InGameData::GlobalConfig& c) { c.playFabVersionUnderMaintenance = 1; }, "/playFabVersionUnderMaintenance"},
        {[](InGameData::GlobalConfig& c) { c.minPlayfabVersionAllowed = 2; }, "/minPlayfabVersionAllowed"},
    };
    for (const auto& [spoil, path] : cases) {
        SCOPED_TRACE(path);
        // A fresh title for each row, so that the first setting is not still in force when the
        // second is tried.
        auto meta = SimTest::TinyTitle();
        spoil(meta.globalConfig);
        ReplayRequest request;
        request.MetaData = std::move(meta);
        request.Settings.Now = At(0);
        const auto outcome = Simulator::SimReplay::Run(std::move(request));
        ASSERT_FALSE(outcome.Ok());
        EXPECT_THAT(outcome.Error().Message, HasSubstr(path));
    }
    // A newer version only suggests an update: the game loads.
    auto meta = SimTest::TinyTitle();
    meta.globalConfig.currentPlayfabVersion = 5;
    ReplayRequest request;
    request.MetaData = std::move(meta);
    request.Settings.Now = At(0);
    EXPECT_TRUE(Simulator::SimReplay::Run(std::move(request)).Ok());
}

}  // namespace
