/*
 * Checks that a player record survives being turned into live game objects and back, and that meta
 * data is either built into linked descriptions or refused with a reason. SmallTitle gives a fixed
 * title and CanonicalPlayer a save that fits it; a TestWorld loads both, and a snapshot taken from
 * it is compared with what went in. The player tests create a ClockScope before the world, since a
 * snapshot writes the current game time. The session score is static state, shared by all worlds
 * in the process. The MetaObjects tests use Build alone, without a player or clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/UserDataLayout.h"
#include "data/registries/DataExtensionMethods.h"
#include "data/registries/MetaObjects.h"
#include "data/registries/PlayerObjects.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using InGameData::PlayerGameData;
using InGameData::UserDataLayout;
using TestSupport::ClockScope;
using TestSupport::LogCapture;
using TestSupport::TestWorld;

namespace {

// The tests depend on the overlaps and orders chosen here. Zone a belongs to gates 1 and 2 and
// zone b to gates 1 and 3, so the gates hold 2 + 2 + 1 = 5 zone records. Gate 2 names its zones as
// c, a, against the meta order, and is the one gate with its own slot count. Effect ids are ten
// times the tech id plus a position, so 42 is the second effect of tech 4. A change here usually
// needs one in CanonicalPlayer and in the expected counts.
InGameData::MetaData SmallTitle() {
    return MakeMeta(
        {MakeDemon({.id = 1, .tiers = {{1, 2}, {3}}}), MakeDemon({.id = 2, .clan = 1}), MakeDemon({.id = 3, .clan = 2})},
        {MakeZone("a", 1000), MakeZone("b", 2000), MakeZone("c", 3000)},
        {MakeGate({.id = 1, .zones = {"a", "b"}, .techIds = {4, 5}, .startingCorruption = 3, .startingHeat = 4}),
         MakeGate({.id = 2, .zones = {"c", "a"}, .slots = 2, .startingCorruption = 5}),
         MakeGate({.id = 3, .zones = {"b"}, .createAt = 100, .openAt = 200})},
        {MakeTech(1, {{.effectId = 11, .target = 0, .method = 1, .stat = 0, .value = 2, .frequency = 1, .duration = 30}}),
         MakeTech(2, {{.effectId = 21, .target = 4, .method = 2, .stat = 2, .value = 1.25f}}, true),
         MakeTech(3, {{.effectId = 31, .target = 10, .method = 0, .stat = 3, .value = 4}}),
         MakeTech(4, {{.effectId = 41, .target = 10, .method = 1, .stat = 5, .value = 1.5f, .duration = 12},
                      {.effectId = 42, .target = 10, .method = 2, .stat = 1, .value = 1.1f}}),
         MakeTech(5, {{.effectId = 51, .target = 10, .method = 1, .stat = 0, .value = 3}})});
}

// The arguments are positional and nearly all ints, so a swapped pair still compiles. A demon of
// -1 is used for effects that run on the gate itself instead of on a summoned demon.
InGameData::TechEffectData Running(int effect, int gate, int demon, int turnsLeft, float accumulated, int coolDown) {
    return {.effectId = effect, .ownerGoHId = gate, .ownerDemonId = demon, .turnsLeft = turnsLeft,
            .accumulatedEffect = accumulated, .coolDown = coolDown};
}

// A player record exactly as a snapshot of its own objects writes it.
PlayerGameData CanonicalPlayer() {
    PlayerGameData p;
    p.playerStats = {.scoreWeekly = 40, .scoreAllTime = 900, .playerLevel = 3, .playerXP = 312, .soulsCollected = 77777,
                     .gohsAnihilated = 2};
    // Demons stand in meta order, one record for each demon of SmallTitle, because a snapshot
    // writes them that way; another order would break the comparison with the input.
    p.demons = {{.metaDemonId = 1, .level = 4, .summonCount = 6, .usedTechsIds = {2, 3}},
                {.metaDemonId = 2, .level = 0, .summonCount = 1},
                {.metaDemonId = 3, .level = 13, .summonCount = 0}};
    InGameData::GoHData g1;
    g1.metaGohId = 1;
    // Accumulated values fit the effects in SmallTitle: effect 11 adds 2 a time and stands at 6
    // after three applications, while effect 21 multiplies by 1.25 and stands at 1.25 * 1.25 =
    // 1.5625 after two. The empty middle slot must keep its place, so that demon 2 comes back in
    // the third slot.
    g1.slots = {{.currentDemon = 1, .timeSinceSummon = 17,
                 .appliedEffects = {Running(11, 1, 1, 13, 6, 1), Running(21, 1, 1, -1, 1.5625f, 0)}},
                {.currentDemon = -1},
                {.currentDemon = 2, .timeSinceSummon = 3, .appliedEffects = {Running(21, 1, 1, -4, 1.25f, 0)}}};
    g1.corruption = 250;
    g1.heat = 600;
    g1.zoneData = {{"a", 120}, {"b", 0}};
    // Priority order: the constant, then the additives newest first, then the factor.
    g1.appliedEffects = {Running(31, 1, -1, -1, 4, 0), Running(51, 1, -1, 50, 3, 0), Running(41, 1, -1, 9, 3, 0),
                         Running(42, 1, -1, -1, 1.21f, 0)};
    g1.currentTechIndex = 2;
    g1.playerLevel = 4;
    InGameData::GoHData g2;
    g2.metaGohId = 2;
    // Two slots, matching the count gate 2 sets in SmallTitle; gates 1 and 3 have three.
    g2.slots = {{.currentDemon = 3, .timeSinceSummon = 0}, {.currentDemon = -1}};
    g2.corruption = 5;
    // Meta order again: a before c, although the gate itself lists c first.
    g2.zoneData = {{"a", 1000}, {"c", 2999}};
    g2.rewardClaimed = true;
    g2.playerLevel = -1;
    InGameData::GoHData g3;
    g3.metaGohId = 3;
    g3.slots = {{.currentDemon = -1}, {.currentDemon = -1}, {.currentDemon = -1}};
    g3.zoneData = {{"b", 0}};
    p.goh = {g1, g2, g3};
    // The flat zone list repeats the zone data of the gates, gate after gate: a, b from gate 1,
    // then a, c from gate 2, then b from gate 3. Zones shared by two gates appear twice with
    // separate values, such as 120 and 1000 for a.
    p.zones = {{"a", 120}, {"b", 0}, {"a", 1000}, {"c", 2999}, {"b", 0}};
    p.activeChallengeManagerData.lastChallengeDate = "202512312359";
    p.activeChallengeManagerData.challenges = {{.ChallengeId = 4, .Rarity = 2, .Count = 9, .StartDate = "202601010930"}};
    p.dailyChestData = {.lastTimeOpened = "202512310800", .demonsSummoned = 3};
    // The same minute at which a default ClockScope stands, so a snapshot taken at once writes the
    // same save date as the input.
    p.lastSaveDate = DateAt(0);
    p.ftueState = 7;
    return p;
}

// Answers with a date that differs from the one in CanonicalPlayer, so a test can tell the
// component's record from a carried one. The chest source below does the same with 8 summons
// against 3.
struct FixedChallenges : InGameData::IChallengeDataSource {
    InGameData::ChallengeManagerData ChallengeManagerToData() const override {
        InGameData::ChallengeManagerData d;
        d.lastChallengeDate = "202601020000";
        return d;
    }
};

struct FixedChest : InGameData::IDailyChestDataSource {
    InGameData::DailyChestData DailyChestToData() const override { return {.lastTimeOpened = "202601011111", .demonsSummoned = 8}; }
};

}  // namespace

// A save without the end of its last played turn resumes from its minute: a snapshot before any
// turn is played writes that minute as the end.
namespace {
PlayerGameData WithLastTurnDate(PlayerGameData record) {
    // The save date ends at the minute and the turn date also has seconds, so "202601011234"
    // becomes "20260101123400". The record is taken by value, which leaves the caller's input
    // unchanged.
    record.lastTurnDate = record.lastSaveDate + "00";
    return record;
}
}  // namespace

TEST(PlayerObjects, ASnapshotOfAFreshLoadIsTheRecordItWasBuiltFrom) {
    ClockScope clock;  // the clock stands at the saved minute
    const PlayerGameData input = CanonicalPlayer();
    TestWorld world(SmallTitle(), input);
    // Without a challenge component the challenge record has to come from the loaded data, and
    // passing the current FTUE state back in keeps the saved 7.
    const PlayerGameData snapshot =
        world.playerObjects->GetPlayerData(world.playerManager, nullptr, world.playerObjects->FtueState());
    EXPECT_EQ(UserDataLayout::Split(snapshot), UserDataLayout::Split(WithLastTurnDate(input)));
}

// PlayerObjects is built directly here, without the TestWorld, to take the snapshot at an earlier
// stage of loading. Running effects must already be in it, or a save at that moment would lose
// them.
TEST(PlayerObjects, ASnapshotBeforeTheTechsAreRestoredKeepsThem) {
    ClockScope clock;
    const PlayerGameData input = CanonicalPlayer();
    auto meta = InGameData::MetaObjects::Build(SmallTitle());
    ASSERT_TRUE(meta.Ok());
    InGameData::UmbrakGameSettings settings;
    InGameData::PlayerObjects objects(input, *meta.Value(), settings);
    Gameplay::PlayerManager playerManager;
    // The stats reach the snapshot through the player manager, so it has to be given the loaded
    // ones first.
    playerManager.InitializePlayerManager(input.playerStats);
    const PlayerGameData snapshot = objects.GetPlayerData(playerManager, nullptr, 7);
    EXPECT_EQ(UserDataLayout::Split(snapshot), UserDataLayout::Split(WithLastTurnDate(input)));
}

TEST(PlayerObjects, ANewPlayerGetsEveryDemonAndGateFromTheMetaData) {
    // The extra 56 seconds show the difference between the saved text, which is cut to the minute,
    // and the date kept in memory.
    ClockScope clock(At(0).AddSeconds(56));
    TestWorld world(SmallTitle());
    ASSERT_EQ(world.playerObjects->Demons().size(), 3u);
    for (const auto* demon : world.playerObjects->Demons()) {
        EXPECT_EQ(demon->Level(), 0);
        EXPECT_EQ(demon->SummonCount(), 0);
    }
    ASSERT_EQ(world.playerObjects->GatesOfHell().size(), 3u);
    // With no gate records to load, corruption and heat come from the starting values in the meta
    // data.
    EXPECT_EQ(world.Gate(1).Corruption(), 3);
    EXPECT_EQ(world.Gate(1).Heat(), 4);
    EXPECT_EQ(world.Gate(2).Corruption(), 5);
    EXPECT_EQ(world.playerObjects->LastSaveDate(), Utility::DateTime::MinValue());

    const PlayerGameData snapshot = world.Snapshot();
    EXPECT_EQ(snapshot.lastSaveDate, DateAt(0));  // 10:00:56 is saved as 10:00
    // Taking a snapshot also moves the last save date, here from the earliest date to the current
    // time with its seconds.
    EXPECT_EQ(world.playerObjects->LastSaveDate(), At(0).AddSeconds(56));
    ASSERT_EQ(snapshot.goh.size(), 3u);
    EXPECT_EQ(snapshot.goh[1].slots.size(), 2u);
    EXPECT_EQ(snapshot.goh[1].slots[0].currentDemon, -1);
    EXPECT_EQ(snapshot.goh[0].playerLevel, -1);
    ASSERT_EQ(snapshot.zones.size(), 5u);
    EXPECT_EQ(snapshot.zones[2].metaZoneId, "a");  // gate 2's zones in meta order: a, then c
    EXPECT_EQ(snapshot.demons[2].metaDemonId, 3);
    EXPECT_EQ(snapshot.activeChallengeManagerData.lastChallengeDate, "200010102020");
}

// Records are matched to the meta data by id. Gate 2 keeps 11 and ignores the later 99, demon 3
// keeps level 2 and ignores 9, and gate 42 and demon 77 have no description to attach to. The
// snapshot therefore still holds three gates and three demons.
TEST(PlayerObjects, TheFirstRecordOfAGateCountsAndUnknownRecordsAreDropped) {
    ClockScope clock;
    PlayerGameData input;
    input.goh.push_back({.metaGohId = 2, .corruption = 11});
    input.goh.push_back({.metaGohId = 2, .corruption = 99});
    input.goh.push_back({.metaGohId = 42, .corruption = 1});
    input.demons.push_back({.metaDemonId = 77, .level = 5});
    input.demons.push_back({.metaDemonId = 3, .level = 2});
    input.demons.push_back({.metaDemonId = 3, .level = 9});
    TestWorld world(SmallTitle(), input);
    EXPECT_EQ(world.Gate(2).Corruption(), 11);
    EXPECT_EQ(world.Demon(3).Level(), 2);
    EXPECT_EQ(world.playerObjects->FindDemon(77), nullptr);
    const PlayerGameData snapshot = world.Snapshot();
    ASSERT_EQ(snapshot.goh.size(), 3u);
    ASSERT_EQ(snapshot.demons.size(), 3u);
    for (const auto& demon : snapshot.demons) EXPECT_NE(demon.metaDemonId, 77);
}

TEST(PlayerObjects, ScoresCarryForwardAndTheSessionScoreIsAddedOnce) {
    ClockScope clock;
    PlayerGameData input;
    input.playerStats.scoreWeekly = 10;
    input.playerStats.scoreAllTime = 100;
    TestWorld world(SmallTitle(), input);
    // The first snapshot adds these 5 points to both totals, 10 to 15 and 100 to 105, and sets the
    // static back to 0. The second has nothing to add and must start from the new totals, not from
    // the loaded record. The reset also keeps the points out of later tests.
    InGameData::PlayerObjects::SessionScore = 5;
    const PlayerGameData first = world.Snapshot();
    EXPECT_EQ(first.playerStats.scoreWeekly, 15);
    EXPECT_EQ(first.playerStats.scoreAllTime, 105);
    EXPECT_EQ(InGameData::PlayerObjects::SessionScore, 0);
    const PlayerGameData second = world.Snapshot();
    EXPECT_EQ(second.playerStats.scoreWeekly, 15);
    EXPECT_EQ(second.playerStats.scoreAllTime, 105);
}

TEST(PlayerObjects, TheLastSaveDateOfTheRecordIsReadOrTakenAsTheEarliestDate) {
    // Besides a valid date, the rows cover an empty text, a text in another format, and one with
    // the right twelve digits but month 13. Each bad date falls back to the earliest date instead
    // of failing the load.
    const std::pair<std::string, Utility::DateTime> cases[] = {
        {"202601011234", Utility::DateTime(2026, 1, 1, 12, 34)},
        {"", Utility::DateTime::MinValue()},
        {"2026-01-01", Utility::DateTime::MinValue()},
        {"202613011234", Utility::DateTime::MinValue()},
    };
    for (const auto& [text, date] : cases) {
        ClockScope clock;
        PlayerGameData input;
        input.lastSaveDate = text;
        TestWorld world(SmallTitle(), input);
        EXPECT_EQ(world.playerObjects->LastSaveDate(), date) << text;
    }
}

TEST(PlayerObjects, TakesChallengeAndDailyChestRecordsFromTheirComponentsOrCarriesThem) {
    ClockScope clock;
    const PlayerGameData input = CanonicalPlayer();
    TestWorld world(SmallTitle(), input);
    EXPECT_EQ(world.Snapshot().dailyChestData.demonsSummoned, 3);
    const FixedChallenges challenges;
    const FixedChest chest;
    world.playerObjects->SetDailyChest(&chest);
    // The FTUE state is taken from the argument, so 1 replaces the loaded 7.
    const PlayerGameData snapshot = world.playerObjects->GetPlayerData(world.playerManager, &challenges, 1);
    EXPECT_EQ(snapshot.activeChallengeManagerData.lastChallengeDate, "202601020000");
    EXPECT_EQ(snapshot.dailyChestData.demonsSummoned, 8);
    EXPECT_EQ(snapshot.ftueState, 1);
    // The next snapshot without a challenge component carries the last one forward.
    EXPECT_EQ(world.Snapshot().activeChallengeManagerData.lastChallengeDate, "202601020000");
}

TEST(PlayerObjects, FindsTheGateADemonServesIn) {
    ClockScope clock;
    TestWorld world(SmallTitle(), CanonicalPlayer());
    EXPECT_EQ(world.playerObjects->GetGoHAssignedToDemon(world.Demon(2)), &world.Gate(1));
    EXPECT_EQ(world.playerObjects->GetGoHAssignedToDemon(world.Demon(3)), &world.Gate(2));
    // Demon 3 stands in the first slot of gate 2. The lookup follows the current slots, so
    // emptying this one leaves the demon without a gate.
    world.Gate(2).SlotList()[0]->UnsummonDemon();
    EXPECT_EQ(world.playerObjects->GetGoHAssignedToDemon(world.Demon(3)), nullptr);
    EXPECT_EQ(world.playerObjects->GetGoH(9), nullptr);
}

TEST(PlayerObjects, TakesAGateBuiltElsewhereIntoItsList) {
    ClockScope clock;
    TestWorld world(SmallTitle());
    auto meta = Gameplay::Detail::MetaGoH::Create(MakeGate({.id = 99, .zones = {"a"}}), 100);
    ASSERT_TRUE(meta.Ok());
    const Gameplay::Detail::MetaGoH tutorialGate = meta.Value();
    // Ownership of the gate moves into the list. It is appended after the three gates from the
    // meta data, can be found by its id and is written last in a snapshot.
    world.playerObjects->AddGoH(std::make_unique<Gameplay::Detail::GoH>(
        tutorialGate, world.playerObjects->Demons(), world.playerObjects->MetaMapZones(),
        world.playerObjects->TechCards(), world.settings, nullptr));
    EXPECT_EQ(world.playerObjects->GatesOfHell().size(), 4u);
    EXPECT_EQ(world.playerObjects->GetGoH(99)->MapZones().size(), 1u);
    EXPECT_EQ(world.Snapshot().goh.back().metaGohId, 99);
}

TEST(MetaObjects, BuildsOneDescriptionPerRecordInMetaOrder) {
    auto built = InGameData::MetaObjects::Build(SmallTitle());
    ASSERT_TRUE(built.Ok());
    const InGameData::MetaObjects& meta = *built.Value();
    ASSERT_EQ(meta.MetaDemons().size(), 3u);
    ASSERT_EQ(meta.MetaMapZones().size(), 3u);
    ASSERT_EQ(meta.MetaGoHs().size(), 3u);
    EXPECT_EQ(meta.MetaTechs().size(), 5u);
    EXPECT_EQ(meta.MetaGoHs()[1]->MetaGoHId(), 2);
    EXPECT_EQ(meta.MetaGoHs()[0]->CorruptionCap(), 1000);
    // Lookup by id returns the same object that the list holds, not an equal copy, and null for an
    // unknown id.
    EXPECT_EQ(meta.GetMetaGoH(3), meta.MetaGoHs()[2]);
    EXPECT_EQ(meta.GetMetaGoH(9), nullptr);
    EXPECT_EQ(meta.GetMetaDemon(2), meta.MetaDemons()[1]);
    EXPECT_EQ(meta.GetMetaDemon(0), nullptr);
    EXPECT_EQ(meta.GoHCorruptionLimit(), 100);
    EXPECT_EQ(meta.DemonLevelUpCosts().GetXPRewards(0), InGameData::DemonLevelData::DefaultXPRewards);
}

TEST(MetaObjects, AnUnknownEffectIdIsLoggedAndAnsweredWithAFreshRecord) {
    LogCapture log;
    auto built = InGameData::MetaObjects::Build(SmallTitle());
    ASSERT_TRUE(built.Ok());
    const InGameData::MetaObjects& meta = *built.Value();
    EXPECT_EQ(meta.GetMetaTechEffectData(42).baseEffectValue, 1.1f);
    // Checked before 4242 is asked for, since that message starts with the same text.
    EXPECT_EQ(log.Count("Required Tech Effect Id not found: 42"), 0);
    const InGameData::MetaTechEffectData fresh = meta.GetMetaTechEffectData(4242);
    EXPECT_EQ(log.Count("Required Tech Effect Id not found: 4242"), 1);
    EXPECT_EQ(fresh.applicationMethod, 1);
    EXPECT_EQ(fresh.durationInTurns, 60);
    EXPECT_EQ(fresh.baseEffectValue, 3.0f);
    // The substitute record is not registered: a search for the id still finds nothing afterwards.
    EXPECT_EQ(meta.FindMetaTechEffectData(4242), nullptr);
}

TEST(MetaObjects, MetaDataThatCannotBePlayedFailsTheBuild) {
    InGameData::MetaData badDate = SmallTitle();
    // Eight digits give a day without hours and minutes, while the format needs twelve. The index
    // is 2 but the message names gate 3, its id.
    badDate.goh[2].timeOpen = "20260101";
    auto built = InGameData::MetaObjects::Build(std::move(badDate));
    ASSERT_FALSE(built.Ok());
    EXPECT_EQ(built.Error().Message, "gate 3: timeOpen \"20260101\" is not a yyyyMMddHHmm date");

    InGameData::MetaData badCell = SmallTitle();
    // A1 is accepted and 7 is the cell reported, so the error points to the one bad entry and its
    // zone.
    badCell.zones[1].squares = "A1,7";
    auto cells = InGameData::MetaObjects::Build(std::move(badCell));
    ASSERT_FALSE(cells.Ok());
    EXPECT_EQ(cells.Error().Message, "zone b: invalid cell name: 7");
}
