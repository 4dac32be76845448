// Counts heap allocations (global operator new) while counting is switched on, so a test can
// show that a code path allocates nothing. Replaces the global operators for the test program.
#pragma once

namespace EngineTest {

void CountAllocations(bool on);
long Allocations();

}  // namespace EngineTest
