// Steady-state turns allocate nothing: a catch-up replays thousands of turns in one frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gameplay/gates/GoH.h"
#include "tests/gameplay/support/RandomWorld.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(Turns, AllocateNothingOnceRunning) {
    TestSupport::ClockScope clock;
    Gameplay::GameplayLog::SetSilent();
    // Zones large enough that nobody is wiped out (a wipe-out is an event, not the steady state).
    TestSupport::RandomWorldOptions options;
    InGameData::MetaData meta = TestSupport::RandomMeta(5, options);
    for (auto& zone : meta.zones) zone.population = 50'000'000;
    for (auto& gate : meta.goh) {
        gate.timeOpen = TestContent::DateAt(-10);
        gate.timeCreate = TestContent::DateAt(-20);
        gate.timeClose = TestContent::DateAt(100000);
        gate.timeDestroy = TestContent::DateAt(200000);
        for (auto& wave : gate.waves) wave.timeStart = TestContent::DateAt(-10);
    }
    TestSupport::TestWorld world(std::move(meta), TestSupport::RandomPlayer(5, options));
    TestSupport::PlayRandomOpening(world, 5);
    int attacks = 0;
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) { attacks += info.kills > 0; });

    TestSupport::CatchUpTurns(20);  // techs that end early are gone, buffers have their size
    const long before = allocations.load();
    TestSupport::CatchUpTurns(500);
    const long during = allocations.load() - before;
    Gameplay::GameplayLog::SetSink({});
    EXPECT_EQ(during, 0);
    EXPECT_GT(attacks, 500);
}
