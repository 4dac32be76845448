/*
 * Tests the small calculations behind the game's numbers: rounding, stat scaling by level, the
 * corruption cap and the cost tables by rarity. Each test runs a table of inputs or sets a few
 * fields and compares exact results, with ties and out-of-range inputs included, since those are
 * where a changed formula shows first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/records/DemonLevelData.h"
#include "data/records/MetaGoHData.h"
#include "data/records/Rounding.h"
#include "data/records/UmbrakGameSettings.h"

namespace InGameData {
namespace {

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values beyond the int range stop
// at its limits, and NaN gives 0, so no input reaches an undefined conversion.
TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int rounded;
    } cases[] = {
        {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},   {1.5, 2},   {2.4999, 2}, {2.5001, 3},
        {-0.4, 0},  {7.0, 7},   {-7.0, -7}, {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},   {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
}

TEST(UmbrakGameSettings, DefaultsToDataVersionOne) {
    EXPECT_EQ(UmbrakGameSettings().PlayFabVersion(), 1);
    EXPECT_EQ(UmbrakGameSettings(7).PlayFabVersion(), 7);
}

// The multipliers are the coefficients of a polynomial in the level, and its sum scales the base.
// For {1, 0.1, 0.01} at level 10 the sum is 1 + 1 + 1 = 3, so a base of 100 gives 300. The product
// is then rounded half to even.
TEST(UmbrakGameSettings, DynamicStatValueScalesByTheLevelPolynomial) {
    const struct {
        std::vector<double> multipliers;
        int base;
        int level;
        int value;
    } cases[] = {
        {{1, 0.1}, 50, 0, 50},
        {{1, 0.1}, 50, 1, 55},
        {{1, 0.1}, 50, 2, 60},
        {{1, 0.1}, 40, 5, 60},
        {{1, 0.1}, 40, -1, 40},  // no level fixed yet: the base unchanged
        {{1, 0.1}, 40, -7, 40},
        {{}, 40, 3, 0},           // no multipliers: the sum stays 0
        {{0, 1}, 9, 0, 0},        // 0^1 = 0, and 0^0 = 1 only weights c0
        {{2}, 9, 0, 18},
        {{1, 0.5}, 1, 3, 2},      // 2.5 → 2
        {{1, 0.5}, 1, 5, 4},      // 3.5 → 4
        {{1, 0.5}, -1, 3, -2},    // -2.5 → -2
        {{1, -0.5}, 10, 3, -5},   // negative results are returned; the zone clamps them
        {{1, 0.1, 0.01}, 100, 10, 300},
    };
    for (const auto& c : cases) {
        UmbrakGameSettings settings;
        settings.SetGohStatsMultipliers(c.multipliers);
        EXPECT_EQ(settings.GetDynamicStatValue(c.base, c.level), c.value)
            << "base " << c.base << " level " << c.level;
    }
}

TEST(UmbrakGameSettings, LevelPowersAreComputedInSinglePrecision) {
    // 16777217 is not a float: as a float it is 16777216, so the double result is off by the
    // multiplier, which a double-precision power would not be.
    UmbrakGameSettings settings;
    settings.SetGohStatsMultipliers({0, 1});
    EXPECT_EQ(settings.GetDynamicStatValue(1, 16'777'217), 16'777'216);
}

// The cap is multiplier times limit, rounded with ties to even: 0.5 x 5 = 2.5 gives 2, while 0.5 x
// 7 = 3.5 gives 4.
TEST(MetaGoHData, CorruptionCapRoundsTheSinglePrecisionProductHalfToEven) {
    const struct {
        float multiplier;
        int limit;
        int cap;
    } cases[] = {{0.5f, 5, 2}, {0.5f, 7, 4}, {1.5f, 100, 150}, {0.0f, 500, 0}, {1.1f, 10, 11}, {0.3f, 5, 2}};
    for (const auto& c : cases) {
        MetaGoHData gate;
        gate.corruptionLimitMultiplier = c.multiplier;
        EXPECT_EQ(gate.CorruptionCap(c.limit), c.cap) << c.multiplier << " x " << c.limit;
    }
}

// Every array gets its own value, so a lookup that returns the wrong rarity or the wrong kind of
// cost is noticed.
TEST(DemonLevelData, LooksUpTheArraysOfEachRarity) {
    DemonLevelData costs;
    costs.cardCostCommon = {1};
    costs.cardCostRare = {2};
    costs.cardCostEpic = {3};
    costs.cardCostLegendary = {4};
    costs.currencyCostEpic = {30};
    costs.xpRewardLegendary = {0, 400};
    EXPECT_EQ(costs.GetDemonCardCosts(0), std::vector<int>{1});
    EXPECT_EQ(costs.GetDemonCardCosts(1), std::vector<int>{2});
    EXPECT_EQ(costs.GetDemonCardCosts(2), std::vector<int>{3});
    EXPECT_EQ(costs.GetDemonCardCosts(3), std::vector<int>{4});
    EXPECT_EQ(costs.GetCurrencyCosts(2), std::vector<int>{30});
    EXPECT_EQ(costs.GetXPRewards(3), (std::vector<int>{0, 400}));
    // A rarity outside 0 to 3 gives thirteen zeros rather than an empty list, so callers can still
    // index by level.
    for (int rarity : {4, -1, 99}) {
        EXPECT_EQ(costs.GetDemonCardCosts(rarity), std::vector<int>(13, 0)) << rarity;
        EXPECT_EQ(costs.GetCurrencyCosts(rarity), std::vector<int>(13, 0)) << rarity;
        EXPECT_EQ(costs.GetXPRewards(rarity), std::vector<int>(13, 0)) << rarity;
    }
}

}  // namespace
}  // namespace InGameData
