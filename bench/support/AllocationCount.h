// AllocationCount: how many heap allocations (global operator new) a benchmark program has made,
// so a benchmark can report the allocations per steady frame or turn. Linking the
// umbrak_bench_allocations object library replaces the global operators for the whole program;
// link it into benchmark programs only. Any thread.
#pragma once

namespace BenchSupport {

// Every operator new since the program started.
long Allocations();

}  // namespace BenchSupport
