// A catch-up of n turns must leave exactly the state that n live turns leave, and the lazily
// rebuilt active stats must equal stats rebuilt at every rebuild point.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/gates/GoH.h"
#include "tests/gameplay/support/RandomWorld.h"

using Gameplay::Detail::GoH;
using TestSupport::ClockScope;
using TestSupport::TestWorld;

namespace {

// Everything a player or a save could observe, as text.
std::string Describe(TestWorld& world) {
    // Values go out in a fixed order, so equal text means equal state and a failed comparison
    // prints the values that differ. A new piece of observable state has to be added here, or the
    // comparisons below will not notice a difference in it.
    std::ostringstream out;
    for (const auto& [key, value] : world.SavedText()) out << key << '=' << value << '\n';
    for (GoH* gate : world.playerObjects->GatesOfHell()) {
        const Gameplay::GoHStats& stats = gate->GoHActiveStats();
        out << "gate " << gate->Id() << " state " << static_cast<int>(gate->State()) << " reward '"
            << gate->CurrentReward() << "' active " << stats.Corruption() << '/' << stats.CorruptionCap() << ' '
            << stats.Heat() << '/' << stats.HeatCap();
        for (const Gameplay::MapZoneStats& zone : stats.ZoneStats())
            out << " [" << zone.mapZoneId() << ' ' << zone.MilitaryA() << ' ' << zone.CultureA() << ' '
                << zone.MilitaryB() << ' ' << zone.CultureB() << ' ' << zone.CultureC() << ']';
        for (const auto* slot : gate->SlotList()) {
            const Gameplay::DemonStats& d = slot->DemonActiveStats();
            out << " slot ready " << slot->Ready() << " minutes " << slot->GetDemonMinutesLeft() << " stats "
                << d.DestructionA() << ',' << d.DestructionB() << ',' << d.CorruptionA() << ',' << d.CorruptionB()
                << ',' << d.CorruptionC();
        }
        out << '\n';
    }
    const auto& pm = world.playerManager;
    out << "player " << pm.PlayerLevel() << ' ' << pm.PlayerXP() << ' ' << pm.SoulsCollected() << ' '
        << pm.GohsAnihilated() << '\n';
    return out.str();
}

// What remains of a run after its world is gone. Plain text is kept instead of pointers, because
// the gates and demons die at the end of Play and two runs live at different addresses.
struct Outcome {
    std::string state;
    std::vector<std::string> attacks;  // gate, demon and kills of every attack, in order
    std::vector<std::string> log;
};

using Driver = std::function<void(TestWorld&)>;

// Plays one run from start to end. World, player and opening moves all come from the seed, so two
// runs with the same seed differ only in what `drive` does. The log capture is in place before the
// world is built, so messages from loading and from the opening are compared too.
Outcome Play(unsigned seed, const Driver& drive) {
    ClockScope clock;
    TestSupport::LogCapture log;
    TestWorld world(TestSupport::RandomMeta(seed), TestSupport::RandomPlayer(seed));
    TestSupport::PlayRandomOpening(world, seed);
    Outcome run;
    // Added after the opening, so only attacks raised while `drive` runs are recorded. An empty
    // slot has no demon and is written as -1, which keeps its place in the order.
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        run.attacks.push_back(std::to_string(info.goh->Id()) + ':' +
                              std::to_string(info.demon != nullptr ? info.demon->DemonId() : -1) + ':' +
                              std::to_string(info.kills));
    });
    drive(world);
    // The state is described before the log is copied, so anything logged while computing the
    // stats for the description is part of the comparison.
    run.state = Describe(world);
    run.log = log.lines;
    return run;
}

// The EXPECT checks do not stop at the first difference, so one failing seed shows state, attacks
// and log together. The lists are compared in order: the same attacks in another order count as a
// failure.
void ExpectSameRun(const Outcome& a, const Outcome& b, unsigned seed) {
    EXPECT_EQ(a.state, b.state) << "seed " << seed;
    EXPECT_EQ(a.attacks, b.attacks) << "seed " << seed;
    EXPECT_EQ(a.log, b.log) << "seed " << seed;
}

constexpr int Turns = 1500;  // 25 hours: gates open, close and are destroyed on the way

}  // namespace

TEST(CatchUp, ReplayingTurnsLeavesTheStateThatLiveTurnsLeave) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Outcome caughtUp = Play(seed, [](TestWorld&) { TestSupport::CatchUpTurns(Turns); });
        const Outcome live = Play(seed, [](TestWorld&) { TestSupport::LiveTurns(Turns); });
        ExpectSameRun(caughtUp, live, seed);
        // Two runs in which nothing attacks would also be equal, so this guards against a
        // comparison that proves nothing.
        EXPECT_GT(caughtUp.attacks.size(), 100u) << "seed " << seed << " should exercise attacks";
    }
}

TEST(CatchUp, ReplayingInSeveralPiecesEqualsReplayingAtOnce) {
    for (unsigned seed = 20; seed <= 25; ++seed) {
        const Outcome once = Play(seed, [](TestWorld&) { TestSupport::CatchUpTurns(Turns); });
        // The pieces must add up to Turns: 1 + 299 + 700 + 500 = 1,500. Otherwise the two runs
        // would be compared at different moments.
        const Outcome pieces = Play(seed, [](TestWorld&) {
            TestSupport::CatchUpTurns(1);
            TestSupport::LiveTurns(299, 1.0 / 30.0);
            TestSupport::CatchUpTurns(700);
            TestSupport::LiveTurns(500, 0.5);
        });
        ExpectSameRun(once, pieces, seed);
    }
}

TEST(CatchUp, LazyActiveStatsEqualStatsRebuiltAtEveryRebuildPoint) {
    for (unsigned seed = 40; seed <= 51; ++seed) {
        // Reading the stats after every turn makes the lazy run compute them as often as the eager
        // one; reading must not change anything either.
        auto readAll = [](TestWorld& world) {
            TestSupport::CatchUpTurns(Turns, [&world] {
                for (GoH* gate : world.playerObjects->GatesOfHell()) (void)gate->GoHActiveStats().Corruption();
            });
        };
        // The switch is static and shared by all gates, so it must be set before a run starts and
        // turned off again before the lazy ones. Left on, the later runs would compare eager stats
        // with eager stats.
        GoH::SetEagerActiveStats(true);
        const Outcome eager = Play(seed, readAll);
        GoH::SetEagerActiveStats(false);
        const Outcome lazy = Play(seed, readAll);
        // Here nothing in the driver asks for the stats, so rebuilds can pile up until something
        // needs them. The result must still match the run that rebuilt each time.
        const Outcome unread = Play(seed, [](TestWorld&) { TestSupport::CatchUpTurns(Turns); });
        ExpectSameRun(eager, lazy, seed);
        ExpectSameRun(eager, unread, seed);
    }
}

TEST(CatchUp, LazyActiveStatsEqualEagerOnesWhilePlayingAndReadingAnywhere) {
    for (unsigned seed = 60; seed <= 71; ++seed) {
        auto play = [seed](bool readDuringAttacks) {
            // The driver runs after `play` has returned, so it captures the seed and the flag by
            // value; a reference to the parameter would dangle.
            return [seed, readDuringAttacks](TestWorld& world) {
                if (readDuringAttacks) {
                    // Reads of every gate in the middle of another gate's harvest.
                    world.hub.OnDemonAttacked.Add([&world](const OnDemonAttackInfo&) {
                        for (GoH* gate : world.playerObjects->GatesOfHell()) (void)gate->GoHActiveStats().Heat();
                    });
                }
                // Seeded like the world, so the three runs make the same moves. The loop plays 30
                // × 50 = 1,500 turns and acts after each block of 50, which mixes changes made by
                // the player with changes made by the turns.
                TestSupport::RandomPlayerActions act(seed);
                for (int chunk = 0; chunk < 30; ++chunk) {
                    TestSupport::CatchUpTurns(50);
                    act(world);
                }
            };
        };
        GoH::SetEagerActiveStats(true);
        const Outcome eager = Play(seed, play(false));
        GoH::SetEagerActiveStats(false);
        const Outcome lazy = Play(seed, play(false));
        const Outcome lazyRead = Play(seed, play(true));
        ExpectSameRun(eager, lazy, seed);
        ExpectSameRun(eager, lazyRead, seed);
        EXPECT_GT(eager.attacks.size(), 300u) << "seed " << seed << " should exercise attacks";
    }
}
