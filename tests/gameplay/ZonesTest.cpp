/*
 * Checks the map zones: how a cell list in text becomes coordinates, how deaths are counted and
 * shown per cell, and how zone stats scale with a level. A MetaMapZone holds the fixed data parsed
 * by Create, which returns either the zone or an error. A MapZone is built on it and holds the
 * changing death count, and MapZoneStats is worked out from a MapZone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/UmbrakGameSettings.h"
#include "gameplay/zones/MapZone.h"
#include "gameplay/zones/MapZoneStats.h"
#include "gameplay/zones/MetaMapZone.h"
#include "tests/gameplay/support/TestWorld.h"

using Gameplay::Detail::CellCoordinate;
using Gameplay::Detail::MapZone;
using Gameplay::Detail::MetaMapZone;

namespace {

// Calls Value() without checking for an error, so it is meant for cell lists known to parse. The
// same id and defaults serve the tests that care just about numbers.
MetaMapZone ZoneOf(int population, int militaryA = 0, int cultureA = 0, const std::string& squares = "A1") {
    return MetaMapZone::Create(TestContent::MakeZone("z", population, militaryA, cultureA, squares)).Value();
}

}  // namespace

// A coordinate is {column, row}, both from 1. Letters count in base 26 without a zero, so AA is 26
// + 1 = 27 and AB is 28. A range runs through its rows before it moves to the next column: C2:D3
// gives C2, C3, D2, D3. Parts keep the order in which they are written.
TEST(MetaMapZone, ParsesCellListsInOrder) {
    struct Case {
        const char* squares;
        std::vector<CellCoordinate> cells;
    };
    const Case cases[] = {
        {"A1,C2:D3", {{1, 1}, {3, 2}, {3, 3}, {4, 2}, {4, 3}}},
        {"A1:B2,D3", {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 3}}},
        {"B2:C3", {{2, 2}, {2, 3}, {3, 2}, {3, 3}}},
        {"C4", {{3, 4}}},
        {"AA10", {{27, 10}}},
        {"AB1,Z26", {{28, 1}, {26, 26}}},
        {" C4 , D5", {{3, 4}, {4, 5}}},  // the cell name is found inside the part
        {"C3:B2", {}},                  // reversed ranges add nothing
        {"B2:C2", {{2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        auto zone = MetaMapZone::Create(TestContent::MakeZone("z", 10, 0, 0, c.squares));
        ASSERT_TRUE(zone.Ok()) << c.squares;
        EXPECT_EQ(zone.Value().Cells(), c.cells) << c.squares;
    }
}

// A malformed range loses just its own part: A1 and E5 on either side of it survive, and Create
// still succeeds.
TEST(MetaMapZone, SkipsAPartWithTwoColonsAndLogsIt) {
    TestSupport::LogCapture log;
    auto zone = MetaMapZone::Create(TestContent::MakeZone("z", 10, 0, 0, "A1,B1:C1:D1,E5"));
    ASSERT_TRUE(zone.Ok());
    EXPECT_EQ(zone.Value().Cells(), (std::vector<CellCoordinate>{{1, 1}, {5, 5}}));
    EXPECT_EQ(log.Count("invalid cell limit coordinates: B1:C1:D1"), 1);
}

// Stricter than the range rule above: one name lacking its letters or its digits fails the whole
// zone, even when a valid A1 stands beside it.
TEST(MetaMapZone, FailsOnACellNameWithoutLettersAndDigits) {
    for (const char* squares : {"", "A1,12", "A1,B", "A1:7"}) {
        auto zone = MetaMapZone::Create(TestContent::MakeZone("z", 10, 0, 0, squares));
        ASSERT_FALSE(zone.Ok()) << squares;
        EXPECT_EQ(zone.Error().Kind, Gameplay::GameplayErrorKind::InvalidData);
    }
}

// ApplyKills adds to the deaths and returns how many people really died. With 990 of 1000 dead, a
// request for 25 finds 10 survivors, so 10 is returned and the excess is logged.
TEST(MapZone, ApplyKillsCapsAtTheSurvivorsAndRaisesOnce) {
    TestSupport::LogCapture log;
    const MetaMapZone meta = ZoneOf(1000);
    MapZone zone(meta);
    zone.SetKills(990);
    int updates = 0;
    zone.OnMapZoneUpdated.Add([&] { ++updates; });
    EXPECT_EQ(zone.ApplyKills(25), 10);
    EXPECT_EQ(zone.Deaths(), 1000);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(log.Count("Death threshold overflow"), 1);

    EXPECT_EQ(zone.ApplyKills(0), 0);  // nothing left: no overflow for zero kills
    EXPECT_EQ(log.Count("Death threshold overflow"), 1);
    // The event is raised by the call, not by a change: zero kills notify the subscribers as well.
    EXPECT_EQ(updates, 2);
}

// SetKills replaces the count instead of adding to it, so it may also lower it, as from 1000 to
// 10. It shares the cap and the log line with ApplyKills but stays silent toward subscribers.
TEST(MapZone, SetKillsCapsAtThePopulationWithoutRaising) {
    TestSupport::LogCapture log;
    const MetaMapZone meta = ZoneOf(1000);
    MapZone zone(meta);
    int updates = 0;
    zone.OnMapZoneUpdated.Add([&] { ++updates; });
    zone.SetKills(1500);
    EXPECT_EQ(zone.Deaths(), 1000);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(log.Count("Death threshold overflow"), 1);
    zone.SetKills(10);
    EXPECT_EQ(zone.Deaths(), 10);
}

TEST(MapZone, DeathPercentageShadesCellsOfTheZoneOnly) {
    const MetaMapZone meta = ZoneOf(1000, 0, 0, "A1:C3");
    MapZone zone(meta);
    EXPECT_EQ(zone.GetDeathPercentageByCell({1, 1}), 0.0f);
    zone.SetKills(500);
    // Half the population is dead, but cells may be shaded unevenly by their coefficients, so the
    // test fixes just the open range between 0 and 100.
    for (const CellCoordinate& cell : meta.Cells()) {
        const float shade = zone.GetDeathPercentageByCell(cell);
        EXPECT_GT(shade, 0.0f);
        EXPECT_LT(shade, 100.0f);
    }
    EXPECT_EQ(zone.GetDeathPercentageByCell({9, 9}), 0.0f);
    zone.SetKills(1000);
    // Once everyone is dead, the coefficients must no longer matter and each cell shows the full
    // 100.
    for (const CellCoordinate& cell : meta.Cells()) EXPECT_FLOAT_EQ(zone.GetDeathPercentageByCell(cell), 100.0f);
    ASSERT_EQ(zone.CellCoefficients().size(), 9u);
    for (float coefficient : zone.CellCoefficients()) {
        EXPECT_GE(coefficient, 0.1f);
        EXPECT_LE(coefficient, 2.1f);
    }
}

// The two multipliers are a base and a step per level: 40 × (1.0 + 0.1 × 5) = 60. Level -1 applies
// no scaling at all, since the formula would give 36 there instead of 40. A negative base ends at
// 0 for both levels tried.
TEST(MapZoneStats, ScalesCultureAndMilitaryAByLevel) {
    InGameData::UmbrakGameSettings settings;
    settings.SetGohStatsMultipliers({1.0, 0.1});
    struct Case {
        int base;
        int level;
        int expected;
    };
    const Case cases[] = {{40, -1, 40}, {40, 0, 40}, {40, 1, 44}, {40, 5, 60}, {-5, -1, 0}, {-5, 2, 0}};
    for (const Case& c : cases) {
        const MetaMapZone meta = ZoneOf(100, c.base, c.base);
        MapZone zone(meta);
        const Gameplay::MapZoneStats stats(zone, c.level, settings);
        EXPECT_EQ(stats.MilitaryA(), c.expected) << c.base << " at " << c.level;
        EXPECT_EQ(stats.CultureA(), c.expected) << c.base << " at " << c.level;
        EXPECT_EQ(stats.CultureB(), 0);
        EXPECT_EQ(stats.CultureC(), 0);
        EXPECT_EQ(stats.MilitaryB(), 0);
    }
}

// CultureA and MilitaryA stop at 0 in their setters, while the other three keep a negative value,
// so code that reads those must be ready for one.
TEST(MapZoneStats, OnlyTheAValuesAreClamped) {
    const MetaMapZone meta = ZoneOf(100);
    MapZone zone(meta);
    Gameplay::MapZoneStats stats(zone, 0, 0);
    stats.SetMilitaryA(-3);
    stats.SetCultureA(-3);
    stats.SetCultureB(-3);
    stats.SetMilitaryB(-3);
    stats.SetCultureC(-3);
    EXPECT_EQ(stats.MilitaryA(), 0);
    EXPECT_EQ(stats.CultureA(), 0);
    EXPECT_EQ(stats.CultureB(), -3);
    EXPECT_EQ(stats.MilitaryB(), -3);
    EXPECT_EQ(stats.CultureC(), -3);
}
