/*
 * Covers demon data from the raw record up to the card: MetaDemon reads the level tables, Demon
 * adds the saved level and summon count, DemonStats takes a clamped snapshot, and DemonCardData
 * ties cards to demons by id. Levels are zero-based indexes into the tables, and most tests probe
 * what happens at or beyond the last entry. The objects are declared in the order record, meta,
 * demon, so each one outlives what is built on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/demons/Demon.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/demons/DemonStats.h"
#include "gameplay/demons/MetaDemon.h"
#include "gameplay/gates/GoHUtility.h"
#include "tests/gameplay/support/TestWorld.h"

using Gameplay::Detail::Demon;
using Gameplay::Detail::MetaDemon;

namespace {

// Fourteen levels with a different value at each: destructionA runs from 100 to 113 and heatDamage
// from 0 to 130. A read at the wrong level therefore shows up as a wrong number.
InGameData::MetaDemonData DemonRecord(int id = 7) {
    InGameData::MetaDemonData d = TestContent::MakeDemon({.id = id, .levels = 14});
    for (int level = 0; level < 14; ++level) {
        d.destructionA[static_cast<size_t>(level)] = 100 + level;
        d.heatDamage[static_cast<size_t>(level)] = 10 * level;
    }
    return d;
}

}  // namespace

// Fourteen entries make 13 the highest level. Of the 20 calls the first 13 raise the level and the
// event; the remaining seven change nothing and raise nothing. The listener also checks that the
// new level is already set when the event arrives.
TEST(Demon, LevelsUpToTheLastTableEntryAndNoFurther) {
    const InGameData::MetaDemonData record = DemonRecord();
    const MetaDemon meta(&record);
    Demon demon(meta, {}, nullptr);
    std::vector<int> raised;
    demon.OnDemonLeveledUp.Add([&](Demon& d, int level) {
        EXPECT_EQ(d.Level(), level);
        raised.push_back(level);
    });
    for (int i = 0; i < 20; ++i) demon.LevelUp();
    EXPECT_EQ(demon.Level(), 13);
    ASSERT_EQ(raised.size(), 13u);
    EXPECT_EQ(raised.front(), 1);
    EXPECT_EQ(raised.back(), 13);
    EXPECT_EQ(demon.BaseDestructionA(), 113);
}

// Level 4 selects the fifth entry, 10 × 4 = 40. A null record means a demon that was never saved,
// which starts at level 0 with no summons.
TEST(Demon, StartsFromItsSavedRecord) {
    const InGameData::MetaDemonData record = DemonRecord();
    const MetaDemon meta(&record);
    InGameData::DemonData saved;
    saved.metaDemonId = 7;
    saved.level = 4;
    saved.summonCount = 9;
    const Demon demon(meta, {}, &saved);
    EXPECT_EQ(demon.Level(), 4);
    EXPECT_EQ(demon.SummonCount(), 9);
    EXPECT_EQ(demon.BaseHeatDamage(), 40);
    const Demon fresh(meta, {}, nullptr);
    EXPECT_EQ(fresh.Level(), 0);
    EXPECT_EQ(fresh.SummonCount(), 0);
}

// Valid levels are 0 to 13, so 14 is the first to fail, and a negative level fails as well. These
// getters return an error instead of logging. The message spells each stat its own way, with
// differing capitals, and the test pins that text exactly.
TEST(MetaDemon, ReadingBeyondATableFailsWithTheStatsOwnText) {
    const InGameData::MetaDemonData record = DemonRecord(7);
    const MetaDemon meta(&record);
    struct Case {
        Gameplay::Result<int> result;
        const char* message;
    };
    const Case cases[] = {
        {meta.GetDestructionA(20), "Invalid destructionA level for demon: 7, target level: 20"},
        {meta.GetDestructionB(20), "Invalid destructionB level for demon: 7, target level: 20"},
        {meta.GetCorruptionA(20), "Invalid CorruptionA level for demon: 7, target level: 20"},
        {meta.GetCorruptionB(14), "Invalid CorruptionB level for demon: 7, target level: 14"},
        {meta.GetCorruptionC(-1), "Invalid CorruptionC level for demon: 7, target level: -1"},
        {meta.GetLifeTime(20), "Invalid Lifetime level for demon: 7, target level: 20"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.result.Ok()) << c.message;
        EXPECT_EQ(c.result.Error().Kind, Gameplay::GameplayErrorKind::InvalidLevel);
        EXPECT_EQ(c.result.Error().Message, c.message);
    }
    const auto gold = meta.GetGoldReward(20);
    ASSERT_FALSE(gold.Ok());
    EXPECT_EQ(gold.Error().Message, "Invalid Gold Reward level for demon: 7, target level: 20");
    EXPECT_EQ(meta.GetDestructionA(13).Value(), 113);
}

// Unlike the other getters, this one returns a plain number and never fails for a level that is
// too high: it logs and falls back to the entry for level 13, 10 × 13 = 130. Its message also
// carries the demon's name after the id.
TEST(MetaDemon, HeatDamageBeyondItsTableLogsAndUsesTheLastEntry) {
    TestSupport::LogCapture log;
    const InGameData::MetaDemonData record = DemonRecord(7);
    const MetaDemon meta(&record);
    EXPECT_EQ(meta.GetHeatDamage(20), 130);
    EXPECT_EQ(log.Count("Invalid Heat Damage level for demon: 7 demon_7, target level: 20"), 1);
    EXPECT_EQ(meta.GetHeatDamage(3), 30);
}

// A null record behaves like a demon with a single level: level 0 reads as zero and level 1 is
// already out of range. Callers need no null check of their own to read level 0.
TEST(MetaDemon, WithoutARecordEveryTableHoldsOneZero) {
    const MetaDemon meta(nullptr);
    EXPECT_EQ(meta.LevelCap(), 1);
    EXPECT_EQ(meta.GetDestructionA(0).Value(), 0);
    EXPECT_EQ(meta.GetLifeTime(0).Value(), 0);
    EXPECT_EQ(meta.GetGoldReward(0).Value(), 0.0);
    EXPECT_FALSE(meta.GetCorruptionA(1).Ok());
}

// The saved level is not corrected on loading. The demon's base getter turns the error from the
// table into a logged zero, so a damaged save yields a weak demon and not a failed load.
TEST(Demon, ABrokenLevelReadsAsZeroAndIsLogged) {
    TestSupport::LogCapture log;
    const InGameData::MetaDemonData record = DemonRecord(7);
    const MetaDemon meta(&record);
    InGameData::DemonData saved;
    saved.level = 30;
    const Demon demon(meta, {}, &saved);
    EXPECT_EQ(demon.BaseCorruptionA(), 0);
    EXPECT_EQ(log.Count("Invalid CorruptionA level for demon: 7, target level: 30"), 1);
}

// Negative destructionA and corruptionA become 0, while the B and C values keep their sign. Code
// that uses B and C must therefore cope with negative numbers.
TEST(DemonStats, ClampsOnlyTheAValues) {
    InGameData::MetaDemonData record = DemonRecord(3);
    record.destructionA.assign(14, -5);
    record.corruptionA.assign(14, -2);
    record.destructionB.assign(14, -4);
    record.corruptionB.assign(14, -1);
    record.corruptionC.assign(14, -6);
    const MetaDemon meta(&record);
    const Demon demon(meta, {}, nullptr);
    const Gameplay::DemonStats stats(demon);
    EXPECT_EQ(stats.DestructionA(), 0);
    EXPECT_EQ(stats.CorruptionA(), 0);
    EXPECT_EQ(stats.DestructionB(), -4);
    EXPECT_EQ(stats.CorruptionB(), -1);
    EXPECT_EQ(stats.CorruptionC(), -6);
    EXPECT_EQ(Gameplay::DemonStats(), Gameplay::DemonStats(Gameplay::DemonStats{}));
}

TEST(GoHUtility, IntegerToRarityKeepsOneToThreeAndMakesTheRestCommon) {
    using Gameplay::Rarity;
    using Gameplay::Detail::Utility::GoHUtility;
    const std::pair<int, Rarity> cases[] = {{0, Rarity::Common},   {1, Rarity::Rare},      {2, Rarity::Epic},
                                            {3, Rarity::Legendary}, {7, Rarity::Common},    {-1, Rarity::Common}};
    for (const auto& [n, rarity] : cases) EXPECT_EQ(GoHUtility::IntegerToRarity(n), rarity) << n;
}

// Two Demon objects built from separate MetaDemon objects are equal when their ids match, so
// identity does not depend on the address. SameDemon extends this to pointers: two nulls are
// equal, and a null never equals a demon.
TEST(DemonIdentity, IsTheIdAndTwoAbsentDemonsAreEqual) {
    const InGameData::MetaDemonData a = DemonRecord(1), b = DemonRecord(2);
    const MetaDemon metaA(&a), metaB(&b), metaA2(&a);
    const Demon first(metaA, {}, nullptr), second(metaB, {}, nullptr), again(metaA2, {}, nullptr);
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(Gameplay::Detail::SameDemon(nullptr, nullptr));
    EXPECT_FALSE(Gameplay::Detail::SameDemon(&first, nullptr));
    EXPECT_TRUE(Gameplay::Detail::SameDemon(&first, &again));
}

TEST(DemonCardData, BindsCardsToDemonsByIdAndLogsTheUnmatched) {
    TestSupport::LogCapture log;
    const InGameData::MetaDemonData a = DemonRecord(1), b = DemonRecord(2);
    const MetaDemon metaA(&a), metaB(&b);
    Demon first(metaA, {}, nullptr), second(metaB, {}, nullptr);
    const std::vector<Demon*> demons{&first, &second};
    // The cards are listed in another order than the demons, so binding by position would fail. Id
    // 9 has no demon and its card stays unbound.
    InGameData::DemonCardData cards = InGameData::DemonCardData::ForDemonIds({2, 1, 9});
    cards.InitializeDemonCards(demons);
    EXPECT_EQ(cards.DemonCards()[0].TargetDemon, &second);
    EXPECT_EQ(cards.DemonCards()[1].TargetDemon, &first);
    EXPECT_EQ(cards.DemonCards()[2].TargetDemon, nullptr);
    EXPECT_EQ(log.Count("Unable To Find Card Demon, demonId: 9"), 1);
    EXPECT_EQ(cards.DemonCards()[0].demonAudioEvents, "demon_2 Audio Events");
    EXPECT_EQ(cards.GetCard(1), &cards.DemonCards()[1]);
    EXPECT_EQ(cards.GetCard(second), &cards.DemonCards()[0]);
    // The card for id 9 exists, but it has no demon, and the lookup treats it as not found.
    EXPECT_EQ(cards.GetCard(9), nullptr);

    // The card keeps no level of its own. The call goes through to the bound demon, so both report
    // 1.
    cards.DemonCards()[0].LevelUp();
    EXPECT_EQ(second.Level(), 1);
    EXPECT_EQ(cards.DemonCards()[0].Level(), 1);
    EXPECT_EQ(cards.DemonCards()[2].Level(), 0);  // unbound cards answer neutral values
}
