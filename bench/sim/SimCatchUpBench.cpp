// The simulator's three-day catch-up (4,320 turns of 60 seconds, replayed in one frame when a
// player returns): the real clock component, registries and game objects, as umbrak-sim runs
// them. Reports the time of one catch-up and the heap allocations per replayed turn (this
// program replaces the global allocation functions to count them).
//   (a) the default content with a mid-game player: three open gates, nine summoned demons with
//       their tier-1 techs, several gate techs unlocked; goal under 3 ms.
//   (b) a stress world generated here: 300 gates, 20 of them open with 3 demons each, 5 zones per
//       gate, gate and demon techs running for the whole catch-up; goal under 33 ms.
// Goal for both: no allocation per turn in steady state. The default content is found wherever
// the program starts (bench/BenchContent.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "apps/umbrak-sim/ReplaySession.h"
#include "bench/sim/CatchUpScenarios.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/gates/GoH.h"


namespace {

using Gameplay::GameTurnManager;

using SimBench::Scenario;
using SimBench::ThreeDays;
// Turns before the steady state: techs that end early are gone, buffers have their size.
constexpr int WarmUpTurns = 100;

// One catch-up per iteration; the time is that of the replayed turns (and the two frames that
// end the fast-forward), not of building the objects.
void RunCatchUp(benchmark::State& state, const Scenario& scenario) {
    Gameplay::GameplayLog::SetSilent();
    std::vector<long> atTurnStart;
    atTurnStart.reserve(ThreeDays + 16);
    long steadyMax = 0;
    double steadySum = 0;
    long steadyTurns = 0;
    long allocatingTurns = 0;
    long turnsPerCatchUp = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point begin;
        Simulator::ReplaySession session;
        Simulator::ReplaySettings settings;
        settings.Now = scenario.saved.AddDays(3);
        session.Open(settings);
        atTurnStart.clear();
        GameTurnManager::OnFastForwardStart.Add([&begin](int) { begin = std::chrono::steady_clock::now(); });
        // Subscribed before every game object: each call closes the previous turn.
        GameTurnManager::OnTurnStartPhase.Add([&atTurnStart] { atTurnStart.push_back(BenchSupport::Allocations()); });
        auto meta = scenario.meta;
        auto player = scenario.player;
        if (!session.Load(std::move(meta), std::move(player))) {
            state.SkipWithError("the scenario did not load");
            return;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // A wiped-out gate is an event, not the steady state this measures.
        for (const auto* gate : session.DataManager().GatesOfHell()) {
            if (gate->HasSummonedDemons() && gate->CurrentPopulation() == 0) {
                state.SkipWithError("a gate with demons was wiped out: the scenario is not steady");
                return;
            }
        }
        turnsPerCatchUp = static_cast<long>(atTurnStart.size());
        for (size_t i = WarmUpTurns + 1; i < atTurnStart.size(); ++i) {
            const long turn = atTurnStart[i] - atTurnStart[i - 1];
            steadyMax = std::max(steadyMax, turn);
            steadySum += static_cast<double>(turn);
            ++steadyTurns;
            allocatingTurns += turn > 0 ? 1 : 0;
        }
    }
    state.counters["turns"] = static_cast<double>(turnsPerCatchUp);
    state.counters["allocs_per_turn"] = steadyTurns > 0 ? steadySum / static_cast<double>(steadyTurns) : 0;
    state.counters["allocs_per_turn_max"] = static_cast<double>(steadyMax);
    // Turns that allocated at all, over every iteration (a gate attacked for the first time, the
    // first occurrence of a log line).
    state.counters["allocating_turns"] = static_cast<double>(allocatingTurns);
    Gameplay::GameplayLog::SetSink({});
}

void BM_CatchUp3Days_DefaultContentMidGame(benchmark::State& state) {
    static const Scenario scenario = SimBench::DefaultContentMidGame();
    RunCatchUp(state, scenario);
}

void BM_CatchUp3Days_StressWorld(benchmark::State& state) {
    static const Scenario scenario = SimBench::StressWorld();
    RunCatchUp(state, scenario);
}

BENCHMARK(BM_CatchUp3Days_DefaultContentMidGame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUp3Days_StressWorld)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RequireContent("sim_bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
