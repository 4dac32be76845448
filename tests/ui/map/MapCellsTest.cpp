// The map's cells over real gates and zones (the registries built from meta data): spiral order,
// clouds, heat, borders, shading, the hide after a destruction, content the validator reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "economy/store/StoreItemObject.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHUtility.h"
#include "gameplay/zones/MapZone.h"
#include "tests/gameplay/support/TestWorld.h"
#include "ui/map/ColorSpriteData.h"
#include "ui/map/MapCell.h"
#include "ui/map/MapCellGroup.h"
#include "ui/map/MapCellSpriteData.h"
#include "ui/map/MapGrid.h"
#include "ui/map/MapParticlesManager.h"

namespace {

using TestSupport::ClockScope;
using TestSupport::TestWorld;
using Gameplay::Detail::CellCoordinate;
using Gameplay::Detail::GoH;
using UI::MapCell;
using UI::MapCellGroup;
using UI::MapGrid;

// One gate over the given zones (id, squares), built as the game builds it.
class MapCellsTest : public ::testing::Test {
protected:
    // Every zone id goes both into the zone data and into the gate's own list, so the gate covers
    // exactly the zones passed in. A second call replaces the world, and the gate of the earlier
    // world goes with it.
    void Build(std::vector<std::pair<std::string, std::string>> zones, int rarity = 0) {
        std::vector<InGameData::MetaZoneData> zoneData;
        TestContent::GateSpec gate;
        for (auto& [id, squares] : zones) {
            zoneData.push_back(TestContent::MakeZone(id, 1000, 0, 0, squares));
            gate.zones.push_back(id);
        }
        auto data = TestContent::MakeGate(gate);
        // The rarity is written into the finished gate data before that data moves into the meta;
        // the world built from it then sees the value.
        data.rarity = rarity;
        world = std::make_unique<TestWorld>(
            TestContent::MakeMeta({TestContent::MakeDemon({})}, std::move(zoneData), {std::move(data)}));
    }
    // Needs a Build first: until then `world` is null. The single gate Build makes is looked up by
    // id 1.
    GoH& Gate() { return world->Gate(1); }
    // Shows the gate's zones and lets every cell arrive (under a second), before any cloud or
    // fire shows (at least a second after the decision).
    void ShowAll() {
        grid.InstantiateMapZones(Gate());
        grid.Advance(1.0f);
    }
    // Counts only what is still waiting: a task leaves the list once its time has come, so tests
    // that need a task's value must read it before advancing the grid.
    int PendingOf(MapGrid::Task::Kind kind) const {
        const auto& tasks = grid.PendingTasks();
        return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [kind](const auto& t) { return t.kind == kind; }));
    }

    // The order of these members matters. They are destroyed in reverse, so the grid goes first,
    // while the gate it shows still exists, then the world, and the clock last.
    ClockScope clock;
    std::unique_ptr<TestWorld> world;
    MapGrid grid;
};

TEST(MapSpiralTest, OffsetsWalkASquareSpiralOutwards) {
    // Index 0 is the first step away from the centre, not the centre itself. The runs between
    // turns grow as 1, 1, 2, 2, 3, 3, 4: one step to (1,0), one to (1,1), two to (-1,1), two to
    // (-1,-1), three to (2,-1) and so on. Positive y is the next row. The table holds the 8 points
    // of the first ring and 9 of the second, so it also covers the passage from one ring to the
    // next.
    const std::vector<CellCoordinate> expected{{1, 0},  {1, 1},  {0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                               {0, -1}, {1, -1}, {2, -1}, {2, 0},  {2, 1},  {2, 2},
                                               {1, 2},  {0, 2},  {-1, 2}, {-2, 2}, {-2, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CellCoordinate got = MapCellGroup::SpiralOffset(static_cast<int>(i));
        EXPECT_EQ(got, expected[i]) << "offset " << i << ": (" << got.x << "," << got.y << ")";
    }
    // Every offset of a 7 x 7 square appears exactly once in its first 48 steps.
    std::set<std::pair<int, int>> seen;
    // The bound is 7 x 7 - 1, since the centre has no offset of its own. A point farther out than
    // 3, or one met twice, would mean that a ring was left before it was full.
    for (int i = 0; i < 48; ++i) {
        const CellCoordinate d = MapCellGroup::SpiralOffset(i);
        EXPECT_LE(std::max(std::abs(d.x), std::abs(d.y)), 3);
        EXPECT_TRUE(seen.insert({d.x, d.y}).second);
    }
}

TEST_F(MapCellsTest, ABlockOfNineStartsAtItsMiddleAndHalfCorruptionDecidesFourClouds) {
    Build({{"z", "D5:F7"}});  // columns 4-6, rows 5-7
    // Must come before ShowAll, because the clouds are decided while the cells arrive. Any share
    // from 4/9 to just under 5/9 gives four of nine cells, so a little rounding in the halved cap
    // changes nothing.
    Gate().SetCorruption(Gate().CorruptionCap() / 2);
    ShowAll();
    ASSERT_EQ(grid.Groups().size(), 1u);
    const MapCellGroup& group = *grid.Groups()[0];
    ASSERT_TRUE(group.Assembled());
    // The block spans columns 4-6 and rows 5-7, so its middle is (5,6). The spiral offsets are
    // added to that point: (1,0) gives (6,6), then (1,1) gives (6,7).
    EXPECT_EQ(group.CenterPosition(), (CellCoordinate{5, 6}));
    std::vector<CellCoordinate> order;
    for (const MapCell* cell : group.OrderedCells()) order.push_back(cell->Coordinate());
    const std::vector<CellCoordinate> expected{{5, 6}, {6, 6}, {6, 7}, {5, 7}, {4, 7},
                                               {4, 6}, {4, 5}, {5, 5}, {6, 5}};
    EXPECT_EQ(order, expected);

    // int(0.5 x 9) = 4: the first four cells of the spiral get a decision, nothing else.
    std::vector<const MapCell*> decided;
    for (const auto& task : grid.PendingTasks())
        if (task.kind == MapGrid::Task::Kind::Cloud) decided.push_back(task.cell);
    ASSERT_EQ(decided.size(), 4u);
    for (const MapCell* cell : decided) {
        const auto& o = group.OrderedCells();
        // The position in the spiral order is what counts here; the tasks themselves may be listed
        // in another order.
        const auto at = std::find(o.begin(), o.end(), cell) - o.begin();
        EXPECT_LT(at, 4);
    }
    for (const auto& task : grid.PendingTasks()) {
        if (task.kind != MapGrid::Task::Kind::Cloud) continue;
        EXPECT_GE(task.at - grid.Clock(), 0.0 - 1.0);  // delays of 1-5 s after the decision
        // The time left is measured from the end of ShowAll, up to a second after the decision. A
        // 5 s delay decided 0.4 s into ShowAll has 4.4 s left, so nothing can exceed 5.
        EXPECT_LE(task.at - grid.Clock(), 5.0);
    }
    // Five seconds on, the decisions have shown: a cloud exists exactly where one was shown.
    std::vector<std::pair<const MapCell*, bool>> shown;
    // The outcome is copied out now because the tasks are gone after the next advance. A decision
    // can also be "no cloud", stored as value 0.
    for (const auto& task : grid.PendingTasks())
        if (task.kind == MapGrid::Task::Kind::Cloud) shown.emplace_back(task.cell, task.value != 0);
    grid.Advance(5.0f);
    EXPECT_EQ(PendingOf(MapGrid::Task::Kind::Cloud), 0);
    // A cell decided against a cloud may have no particles at all or particles that do not emit;
    // both count as not shown.
    for (const auto& [cell, show] : shown) EXPECT_EQ(cell->CrimeParticles() != nullptr && cell->CrimeParticles()->Emitting(), show);
    // Cells from the fifth on got no decision, so here the particles must not even have been
    // created.
    for (std::size_t i = 4; i < group.OrderedCells().size(); ++i) EXPECT_EQ(group.OrderedCells()[i]->CrimeParticles(), nullptr);
}

TEST_F(MapCellsTest, HeatTierAndAmountFollowTheShareOfTheCap) {
    struct Case {
        int heatPerThousand;
        const char* squares;  // the cell count matters
        int tier;
        int amount;
    };
    // The amount is ceil(share x cells / divisor), with divisor 5, 10 or 50 for tiers 0, 1 and 2,
    // and the tiers change at one third and two thirds of the cap. Crossing a limit can therefore
    // lower the number of fires: over 30 cells, 666 gives ceil(1.998) = 2 in tier 1, while 667
    // gives ceil(0.4002) = 1 in tier 2.
    const Case cases[] = {
        {700, "A1:T1", 2, 1},   // 20 cells: ceil(0.7 x 20 / 50)
        {0, "A1:T1", 0, 0},
        {200, "A1:J1", 0, 1},   // ceil(0.2 x 10 / 5)
        {333, "A1:O1", 0, 1},   // just below a third: still the low tier
        {334, "A1:O1", 1, 1},   // ceil(0.334 x 15 / 10)
        {500, "A1:AD1", 1, 2},  // 30 cells: ceil(0.5 x 30 / 10)
        {666, "A1:AD1", 1, 2},
        {667, "A1:AD1", 2, 1},
        {1000, "A1:CA1", 2, 2},  // 79 cells: ceil(79 / 50)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heatPerThousand << "/1000 over " << c.squares);
        // A grid of its own for each case: it is destroyed at the end of the pass, before the next
        // Build replaces the world whose gate it shows.
        MapGrid local;
        Build({{"z", c.squares}});
        // Multiplied before dividing: 700 / 1000 in whole numbers would be 0 and every case below
        // the full cap would run without heat.
        Gate().SetHeat(Gate().HeatCap() * c.heatPerThousand / 1000);
        local.InstantiateMapZones(Gate());
        local.Advance(1.0f);
        ASSERT_EQ(local.Groups().size(), 1u);
        const MapCellGroup& group = *local.Groups()[0];
        EXPECT_EQ(group.GetHeatTier(), c.tier);
        EXPECT_EQ(group.GetHeatCellsAmount(), c.amount);
        const auto& tasks = local.PendingTasks();
        EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(), [&](const auto& t) {
                      return t.kind == MapGrid::Task::Kind::Heat && t.value == c.tier;
                  }),
                  c.amount);
        local.Advance(5.0f);
        int burning = 0;
        // Counts burning cells, not fires, so two tasks landing on one cell count once. The result
        // may thus lie below the amount, but not at zero when a fire was due.
        for (const auto& cell : local.AllCells()) burning += cell->HeatParticles(c.tier) != nullptr ? 1 : 0;
        EXPECT_GE(burning, c.amount > 0 ? 1 : 0);
        EXPECT_LE(burning, c.amount);
    }
}

TEST_F(MapCellsTest, BordersFaceTheOutsideOfTheGatesTerritoryAndTakeItsRarityColour) {
    // A 3 x 3 town and a second zone of the same gate touching its right side.
    Build({{"town", "D5:F7"}, {"farms", "G6"}}, /*rarity*/ 2);
    ShowAll();
    struct Case {
        int x, y;
        bool up, down, left, right;
    };
    // A side gets a border only where the neighbouring square is outside the gate, whichever zone
    // it belongs to. For (6,5), the squares above (6,4) and to the right (7,5) are outside, while
    // (5,5) and (6,6) are inside, hence up and right.
    const Case cases[] = {
        {5, 6, false, false, false, false},  // the middle: every neighbour in the gate
        {4, 5, true, false, true, false},    // top-left corner
        {6, 6, false, false, false, false},  // its right neighbour is the other zone
        {6, 5, true, false, false, true},
        {7, 6, true, true, false, true},     // the lone farm
        {5, 7, false, true, false, false},
    };
    const UI::MapCellSpriteData& look = grid.spriteData;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        const MapCell* cell = grid.GetCell(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->BorderUp(), c.up);
        EXPECT_EQ(cell->BorderDown(), c.down);
        EXPECT_EQ(cell->BorderLeft(), c.left);
        EXPECT_EQ(cell->BorderRight(), c.right);
        const UI::MapBorderRule* rule = look.GetSpriteForBorder(c.up, c.down, c.left, c.right);
        ASSERT_NE(rule, nullptr);
        // The cell keeps an index into the look's rules. Comparing addresses proves it is the very
        // entry the lookup finds, not just one that looks the same.
        EXPECT_EQ(&look.borders[static_cast<std::size_t>(cell->BorderRule())], rule);
        EXPECT_EQ(cell->BorderColor(), grid.colorSpriteData.epicColor);
    }
    // A look without a matching rule draws no border.
    UI::MapCellSpriteData sparse;
    sparse.borders = {{"only_up", true, false, false, false}};
    // The only rule is for the upper side, and a cell open below must not borrow it. A null result
    // is a normal answer that callers have to expect.
    EXPECT_EQ(sparse.GetSpriteForBorder(false, true, false, false), nullptr);
    EXPECT_EQ(sparse.GetSpriteForBorder(true, false, false, false)->sprite, "only_up");
}

TEST_F(MapCellsTest, ShadingFollowsTheZonesDeathsAsTheyHappen) {
    Build({{"z", "D5:F7"}});
    ShowAll();
    const MapCell* cell = grid.GetCell(5, 6);
    ASSERT_NE(cell, nullptr);
    // Despite its name, the cell's Population is the percentage of deaths at its square: 0 for an
    // untouched zone, rising with the kills.
    EXPECT_FLOAT_EQ(cell->Population(), 0.0f);
    EXPECT_EQ(cell->CellColor(), grid.spriteData.startColor);
    Gameplay::Detail::MapZone& zone = *Gate().MapZones()[0];
    zone.ApplyKills(zone.Population());
    // The grid is not advanced after the kills, so the cell has to follow the zone within the
    // ApplyKills call itself.
    EXPECT_FLOAT_EQ(cell->Population(), zone.GetDeathPercentageByCell({5, 6}));
    EXPECT_GT(cell->Population(), 0.0f);

    const UI::MapCellSpriteData& look = grid.spriteData;
    struct Case {
        float percentage;
        float t;
    };
    // The last two cases lie outside 0-100 and must stop at the end colours: 150 is drawn as 100,
    // and -5 as 0.
    for (const Case c : {Case{0, 0}, Case{50, 0.5f}, Case{100, 1}, Case{150, 1}, Case{-5, 0}}) {
        const auto color = look.GetColorForPopulation(c.percentage);
        // Channels round to the nearest whole number instead of being cut off: halfway from 10 to
        // 21 is 15.5, which becomes 16.
        auto lerp = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * c.t)); };
        EXPECT_EQ(color.r, lerp(look.startColor.r, look.endColor.r)) << c.percentage;
        EXPECT_EQ(color.a, lerp(look.startColor.a, look.endColor.a)) << c.percentage;
    }
}

TEST_F(MapCellsTest, CellsOffTheGridAreSkippedAndARepeatedCellShowsOnce) {
    // A40 is row 40 (off the grid), CB3 column 80; C3 twice.
    Build({{"z", "C3,A40,CB3,C3,D3"}});
    ShowAll();
    ASSERT_EQ(grid.Groups().size(), 1u);
    const MapCellGroup& group = *grid.Groups()[0];
    // Skipped squares must not be waited for; otherwise a zone reaching off the grid would never
    // count as assembled.
    EXPECT_TRUE(group.Assembled());
    // Five entries leave two cells: A40 and CB3 fall off the grid, and the second C3 adds nothing
    // to the first.
    EXPECT_EQ(group.Cells().size(), 2u);
    EXPECT_EQ(group.OrderedCells().size(), 2u);
    EXPECT_EQ(grid.AllCells().size(), 2u);
    EXPECT_NE(grid.GetCell(3, 3), nullptr);
    EXPECT_EQ(grid.GetCell(80, 3), nullptr);

    // Ordering a group that holds one coordinate twice ends, with every cell once.
    MapCell a, b, c;
    a.InitializeMapCell(*Gate().MapZones()[0], Gate(), {3, 3}, {});
    b.InitializeMapCell(*Gate().MapZones()[0], Gate(), {3, 3}, {});
    c.InitializeMapCell(*Gate().MapZones()[0], Gate(), {9, 3}, {});
    // Three cells on only two points: a walk that looked for one new point per cell would never
    // find a third. The cell at (9,3) lies six columns out, so the walk also has to cross empty
    // rings to reach it. Of the two at (3,3), the one given first leads.
    const auto ordered = MapCellGroup::SpiralOrder({&a, &b, &c}, {3, 3});
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(std::set<MapCell*>(ordered.begin(), ordered.end()).size(), 3u);
    EXPECT_EQ(ordered[0], &a);
}

TEST_F(MapCellsTest, ADestroyedGatesCellsWaitForTheHomeScreenThenPutOutTheirFiresAndGo) {
    Build({{"z", "D5:F7"}});
    bool home = false;
    // Captured by reference, so setting the local variable further down is what brings the home
    // screen back for the grid.
    grid.homeScreenActive = [&home] { return home; };
    // Full heat makes sure that there is a fire to put out: tier 2 with ceil(9 / 50) = 1 fire.
    Gate().SetHeat(Gate().HeatCap());
    // Taken before the grid shows the gate, as the baseline for the check at the end that the grid
    // has unsubscribed.
    const std::size_t listeners = Gate().OnDemonAttacked.SubscriberCount();
    ShowAll();
    grid.Advance(5.0f);
    ASSERT_EQ(grid.AllCells().size(), 9u);
    Gate().RaiseOnDestroyingGoHButton();
    // Far longer than the 6 s that hiding takes at most, so only the missing home screen can be
    // holding the cells.
    grid.Advance(30.0f);
    EXPECT_EQ(grid.AllCells().size(), 9u) << "away from the home screen nothing hides";
    for (const auto& cell : grid.AllCells()) EXPECT_FALSE(cell->FireDisabled());

    home = true;
    // One short step is enough to notice the home screen and stop the fires; the wait before
    // hiding counts from here.
    grid.Advance(0.1f);
    for (const auto& cell : grid.AllCells()) {
        EXPECT_TRUE(cell->FireDisabled());
        for (int tier = 0; tier < MapCell::HeatTiers; ++tier)
            if (cell->HeatParticles(tier) != nullptr) {
                // The particles still exist at this point and have only stopped emitting. Tiers
                // that never burned on this cell are null and are passed over.
                EXPECT_FALSE(cell->HeatParticles(tier)->Emitting());
            }
    }
    // delayMapzoneAnimation (5 s) plus up to secondsHidingMapzones (1 s): fading, then gone.
    grid.Advance(4.9f);
    // 0.1 + 4.9 = 5 s after the home screen came back, every cell is partly faded but none has
    // been removed yet.
    EXPECT_EQ(grid.AllCells().size(), 9u);
    for (const auto& cell : grid.AllCells()) {
        EXPECT_GT(cell->Alpha(), 0.0f);
        EXPECT_LT(cell->Alpha(), 1.0f);
    }
    // Brings the total to 6.2 s, past the latest end at 5 + 1 s.
    grid.Advance(1.2f);
    EXPECT_TRUE(grid.AllCells().empty());
    EXPECT_TRUE(grid.Groups().empty());
    EXPECT_FALSE(grid.Shows(Gate()));
    EXPECT_EQ(grid.GetCell(5, 6), nullptr);
    // Tasks point at their cells, so none may outlive the cells that were removed.
    EXPECT_TRUE(grid.PendingTasks().empty());
    // Attacks after the cells went reach nobody.
    EXPECT_EQ(Gate().OnDemonAttacked.SubscriberCount(), listeners);
}

TEST_F(MapCellsTest, AGateShownTwiceHasEachCellOnce) {
    Build({{"z", "D5:F7"}});
    grid.InstantiateMapZones(Gate());
    // No time passes between the two calls, so the grid must recognise the gate while its cells
    // are still on their way.
    grid.InstantiateMapZones(Gate());
    grid.Advance(1.0f);
    EXPECT_EQ(grid.Groups().size(), 1u);
    EXPECT_EQ(grid.AllCells().size(), 9u);
}

TEST_F(MapCellsTest, AGateDestroyedBeforeItsCellsArriveLeavesNothingBehind) {
    Build({{"z", "D5:F7"}});
    grid.InstantiateMapZones(Gate());
    Gate().RaiseOnDestroyingGoHButton();
    // The destruction came before any time had passed, so the cells were still due. Ten seconds
    // cover both their arrival and any hiding.
    grid.Advance(10.0f);
    EXPECT_TRUE(grid.AllCells().empty());
    EXPECT_TRUE(grid.Groups().empty());
    EXPECT_FALSE(grid.Shows(Gate()));
}

TEST_F(MapCellsTest, AnAttackOfTheGateDecidesCloudsAndFiresAgain) {
    Build({{"z", "D5:F7"}});
    ShowAll();
    grid.Advance(5.0f);
    // With the first round of tasks used up, everything counted below comes from the attack.
    ASSERT_TRUE(grid.PendingTasks().empty());
    Gate().SetCorruption(Gate().CorruptionCap());
    Gate().SetHeat(Gate().HeatCap());
    // What the gate publishes for every attack (an empty slot's too).
    Gate().OnDemonAttacked.Raise(OnDemonAttackInfo{nullptr, &Gate(), 0, false});
    // Counted without advancing the grid: the decisions are made inside the event itself, and only
    // their showing waits. Full corruption gives int(1 x 9) = 9, so every cell gets one.
    EXPECT_EQ(PendingOf(MapGrid::Task::Kind::Cloud), 9);
    EXPECT_EQ(PendingOf(MapGrid::Task::Kind::Heat), 1);  // ceil(1 x 9 / 50)
}

TEST(MapParticlesManagerTest, ConsecutiveSpawnsNeverShareAPoint) {
    // Two points is the tightest case, as the index then has to alternate strictly.
    for (const int points : {2, 3, 7}) {
        UI::MapParticlesManager manager;
        manager.positions.assign(static_cast<std::size_t>(points), {});
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            manager.SetSeed(seed);
            // Read from the manager, which is kept across seeds, so the first draw after reseeding
            // is held to the rule as well.
            int previous = manager.LastPositionIndex();
            std::set<int> used;
            for (int i = 0; i < 200; ++i) {
                const int index = manager.NextPositionIndex();
                ASSERT_GE(index, 0);
                ASSERT_LT(index, points);
                ASSERT_NE(index, previous) << points << " points, seed " << seed;
                used.insert(index);
                previous = index;
            }
            // Guards against avoiding repeats by switching between just two of the points: within
            // 200 draws each one must have come up.
            EXPECT_EQ(static_cast<int>(used.size()), points);
        }
    }
    UI::MapParticlesManager single;
    single.positions = {{1, 2}};
    // With a single point the no-repeat rule cannot hold, so index 0 is given again and again.
    EXPECT_EQ(single.NextPositionIndex(), 0);
    EXPECT_EQ(single.NextPositionIndex(), 0);
}

TEST(MapParticlesManagerTest, TurnsSpawnTheirEffectsThenClearThem) {
    UI::MapParticlesManager manager;
    manager.positions = {{0, 0}, {5, 5}, {10, 0}};
    manager.particlePrefabs = {UI::MapEffectKind::Wisps, UI::MapEffectKind::Embers};
    InGameData::MapParticlesData data;
    // Equal limits fix the pause at exactly 0.5 s, which lets the test reckon the times below
    // without chance.
    data.delayBetweenParticles = {0.5f, 0.5f};
    data.delayBetweenTurns = 3;
    data.particlesPerTurn = 3;
    manager.SetData(data);
    manager.Advance(0.01f);
    // The first effect of a turn comes at once, with no pause before it; the other two follow
    // about 0.5 s and 1 s later.
    EXPECT_EQ(manager.Effects().size(), 1u);
    manager.Advance(0.5f);
    manager.Advance(0.5f);
    EXPECT_EQ(manager.Effects().size(), 3u);
    // The last one's pause, then the pause between turns: still the same three.
    manager.Advance(3.0f);
    // Now at 0.01 + 0.5 + 0.5 + 3 + 0.45 = 4.46 s. The third effect came at about 1 s, so its 0.5
    // s pause and the 3 s between turns end at about 4.5 s, which the next step of 0.1 s crosses.
    manager.Advance(0.45f);
    EXPECT_EQ(manager.Effects().size(), 3u);
    manager.Advance(0.1f);
    EXPECT_EQ(manager.Effects().size(), 1u) << "a new turn starts from nothing";
}

TEST(ColorSpriteDataTest, RarityAndStoreItemColours) {
    const UI::ColorSpriteData colours = UI::ColorSpriteData::Default();
    struct RarityCase {
        int stored;
        Engine::UI::Color expected;
    };
    // Only 0 to 3 stand for a rarity; a stored 7 falls back to the common colour instead of
    // failing.
    for (const RarityCase c : {RarityCase{0, colours.commonColor}, RarityCase{1, colours.rareColor},
                               RarityCase{2, colours.epicColor}, RarityCase{3, colours.legendaryColor},
                               RarityCase{7, colours.commonColor}})
        EXPECT_EQ(colours.GetRarityColor(Gameplay::Detail::Utility::GoHUtility::IntegerToRarity(c.stored)), c.expected)
            << c.stored;

    struct ItemCase {
        Economy::StoreItemClass itemClass;
        Economy::CurrencyType reward;
        Economy::ChestTypes chest;
        Engine::UI::Color expected;
    };
    using Economy::ChestTypes;
    using Economy::CurrencyType;
    using Economy::StoreItemClass;
    // The item class decides which other field counts: the currency for resources, the chest type
    // for chests. Mana shares the gold colour and a grind chest the daily one. The demon card
    // ignores both its ruby reward and its premium chest type and stays common.
    const ItemCase items[] = {
        {StoreItemClass::resource, CurrencyType::ruby, ChestTypes::grind, colours.rubyColor},
        {StoreItemClass::resource, CurrencyType::gold, ChestTypes::grind, colours.goldColor},
        {StoreItemClass::resource, CurrencyType::mana, ChestTypes::grind, colours.goldColor},
        {StoreItemClass::chest, CurrencyType::gold, ChestTypes::premium, colours.premiumChestColor},
        {StoreItemClass::chest, CurrencyType::gold, ChestTypes::daily, colours.dailyChestColor},
        {StoreItemClass::chest, CurrencyType::gold, ChestTypes::grind, colours.dailyChestColor},
        {StoreItemClass::demonCard, CurrencyType::ruby, ChestTypes::premium, colours.commonColor},
    };
    for (const ItemCase& c : items) {
        Economy::StoreItemObject item;
        item.ItemClass = c.itemClass;
        item.ItemCurrencyReward = c.reward;
        item.ChestType = c.chest;
        EXPECT_EQ(colours.GetColor(item), c.expected) << static_cast<int>(c.itemClass);
    }
}

}  // namespace
