// BenchGame: what the benchmarks of the whole game on the software renderer share: a data
// directory of their own, the window game's options for an offscreen run, and the steady-frame
// measure (time per frame, C++ and SDL allocations per frame, frames that allocated at all).
// Benchmark programs only, from the benchmark's thread; the program must link
// umbrak_bench_allocations and umbrak_bench_sdl_allocations and call
// BenchSupport::CountSdlAllocations() before SDL starts.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "apps/umbrak/IGameDriver.h"
#include "apps/umbrak/WindowGame.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/SdlAllocationCount.h"

namespace BenchSupport {

// A temporary directory for this process, "umbrak-<name>-bench-<pid>", emptied on the first
// call for each name; the program removes it when it ends.
std::filesystem::path BenchDataDir(const std::string& name);

// The window game on the embedded backend in `dataDir` with `content`, offscreen at
// width x height, its output to `out`. Turns are an hour long: a frame that plays a turn
// (attacks, a save, the screens refreshed) is not a steady frame, and none falls inside the
// measurement. Callers change what their benchmark needs after.
UmbrakGame::WindowGameOptions GameBenchOptions(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& content, const std::string& deviceId,
                                               int width, int height, std::ostream& out);

// The content import of a first run is a one-off: the first call in a program runs a game with
// `options` until `ready` (at most ten minutes of game time), before any timing; later calls do
// nothing.
void PrepareOnce(const UmbrakGame::WindowGameOptions& options, const std::function<bool()>& ready);

struct SteadyFrames {
    long Frames = 0;
    long FramesAllocating = 0;
};

// Sets the counters every steady-frame benchmark reports.
void ReportSteadyFrames(benchmark::State& state, const SteadyFrames& frames, long allocationsBefore,
                        long sdlAllocationsBefore);

// Runs `step` (one frame) once per benchmark iteration and reports allocs_per_frame,
// sdl_allocs_per_frame and frames_allocating; callers add their own counters from the result.
template <class Step>
SteadyFrames MeasureSteadyFrames(benchmark::State& state, Step&& step) {
    SteadyFrames frames;
    const long before = Allocations();
    const long sdlBefore = SdlAllocations();
    for (auto _ : state) {
        const long at = Allocations() + SdlAllocations();
        step();
        ++frames.Frames;
        if (Allocations() + SdlAllocations() != at) ++frames.FramesAllocating;
    }
    ReportSteadyFrames(state, frames, before, sdlBefore);
    return frames;
}

// The main of a game benchmark program: finds the content into `content` (when there is none it
// says where it looked, naming `program`, and exits 2 before any benchmark runs), counts SDL's
// allocations from then on, runs the benchmarks chosen on the command line and removes `dataDir`.
int RunGameBenchmarks(int argc, char** argv, const char* program, std::filesystem::path& content,
                      const std::filesystem::path& dataDir);

// The usual step: one driver frame of `frameSeconds`.
inline SteadyFrames MeasureSteadyFrames(benchmark::State& state, UmbrakGame::IGameDriver& driver,
                                        double frameSeconds = 1.0 / 30.0) {
    return MeasureSteadyFrames(state, [&driver, frameSeconds] { driver.Frame(frameSeconds); });
}

}  // namespace BenchSupport
