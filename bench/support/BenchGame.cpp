/*
 * Sets up, runs and reports benchmarks that play the whole game offscreen. RunGameBenchmarks finds
 * the content and starts counting SDL's allocations before any benchmark runs. The benchmarks then
 * open games on options that share a data directory, which PrepareOnce fills beforehand, and that
 * directory is deleted at the end.
 */
#include "bench/support/BenchGame.h"

#include <unistd.h>

#include <map>

#include "bench/BenchContent.h"

namespace BenchSupport {

std::filesystem::path BenchDataDir(const std::string& name) {
    static std::map<std::string, std::filesystem::path> dirs;
    auto found = dirs.find(name);
    if (found != dirs.end()) return found->second;
    // The process id keeps programs running side by side apart. Leftovers are wiped only on the
    // first call for a name; later calls must return the same path with its data intact. The
    // directory is not created here.
    auto path = std::filesystem::temp_directory_path() / ("umbrak-" + name + "-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    return dirs.emplace(name, path).first->second;
}

UmbrakGame::WindowGameOptions GameBenchOptions(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& content, const std::string& deviceId,
                                               int width, int height, std::ostream& out) {
    UmbrakGame::WindowGameOptions options;
    options.Game.Services.DataDir = dataDir;
    options.Game.Services.DeviceId = deviceId;
    options.Game.Services.ContentDir = content;
    // Only the address is kept, so the stream must outlive the game opened with these options.
    options.Game.Services.Out = &out;
    options.Game.Services.EchoWarnings = false;
    options.Game.TurnSeconds = 3600;
    options.Game.RunFor = 3600;  // virtual time offscreen
    options.Video.VideoMode = Engine::SdlDriverSettings::Video::Offscreen;
    options.Video.PixelWidth = width;
    options.Video.PixelHeight = height;
    options.Video.ContentDir = content;
    return options;
}

void PrepareOnce(const UmbrakGame::WindowGameOptions& options, const std::function<bool()>& ready) {
    static bool done = false;
    if (done) return;
    // Set before the game opens, so a failed preparation is neither retried nor reported here.
    done = true;
    UmbrakGame::WindowGame game(options);
    std::string error;
    if (game.Open(&error)) game.Game().RunUntil(ready, 600);
}

void ReportSteadyFrames(benchmark::State& state, const SteadyFrames& frames, long allocationsBefore,
                        long sdlAllocationsBefore) {
    // With no frames measured the divisor is 1, which avoids dividing by zero.
    const double count = frames.Frames > 0 ? static_cast<double>(frames.Frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(Allocations() - allocationsBefore) / count;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(SdlAllocations() - sdlAllocationsBefore) / count;
    state.counters["frames_allocating"] = static_cast<double>(frames.FramesAllocating);
}

int RunGameBenchmarks(int argc, char** argv, const char* program, std::filesystem::path& content,
                      const std::filesystem::path& dataDir) {
    content = RequireContent(program);
    CountSdlAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dataDir);
    return 0;
}

}  // namespace BenchSupport
