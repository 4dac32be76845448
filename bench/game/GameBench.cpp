// The headless game on the embedded backend (a SQLite file in a temporary data directory, the
// default content imported once before timing):
//   StartToFirstLiveTurn: a new player's start — the device login with its session claim, the
//       three reads, the registries' build and the 3-day catch-up of 60-second turns — until the
//       clock runs live turns; goal at most 0.5 s.
//   SaveSnapshot: one save's snapshot of the live objects plus its serialization into the
//       user-data keys, for the default content after the catch-up with three demons summoned;
//       goal at most 2 ms.
// The default content is found wherever the program starts (bench/BenchContent.h).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "apps/umbrak/CoreManagers.h"
#include "apps/umbrak/HeadlessGame.h"
#include "apps/umbrak/ScriptRunner.h"
#include "bench/BenchContent.h"
#include "data/pipeline/GameDataManager.h"
#include "data/records/UserDataLayout.h"
#include "progression/challenges/ChallengeManager.h"

namespace {

std::filesystem::path DataDir() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("umbrak-game-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        return path;
    }();
    return dir;
}

UmbrakGame::HeadlessGameOptions Options(const std::string& deviceId, std::ostream& out) {
    UmbrakGame::HeadlessGameOptions options;
    options.Services.DataDir = DataDir();
    options.Services.DeviceId = deviceId;
    options.Services.ContentDir = BenchSupport::ContentDir();
    options.Services.Out = &out;
    options.Services.EchoWarnings = false;
    options.TurnSeconds = 60;
    return options;
}

// The content import of a first run is a one-off: done before any timing.
void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    std::ostringstream out;
    UmbrakGame::HeadlessGame game(Options("bench-prepare", out));
    game.RunUntilLive();
}

void StartToFirstLiveTurn(benchmark::State& state) {
    Prepare();
    std::ostringstream out;
    int player = 0;
    for (auto _ : state) {
        auto game = std::make_unique<UmbrakGame::HeadlessGame>(Options("bench-start-" + std::to_string(player++), out));
        if (!game->RunUntilLive()) state.SkipWithError("the game did not reach live turns");
        state.PauseTiming();
        game.reset();
        out.str({});
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstLiveTurn)->Unit(benchmark::kMillisecond)->Iterations(10);

void SaveSnapshot(benchmark::State& state) {
    Prepare();
    std::ostringstream out;
    auto options = Options("bench-save", out);
    auto script = UmbrakGame::GameScript::Parse(R"([
        {"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": 0, "summon": {"goh": 1, "slot": 1, "demon": 2}},
        {"at": 0, "summon": {"goh": 1, "slot": 2, "demon": 3}}
    ])",
                                                "bench");
    options.Script = std::get<UmbrakGame::GameScript>(std::move(script));
    UmbrakGame::HeadlessGame game(std::move(options));
    if (!game.RunUntilLive() || !game.RunFor(120)) {
        state.SkipWithError("the game did not reach live turns");
        return;
    }
    auto& parts = game.Parts();
    auto& players = *parts.DataManager->playerObjects();
    size_t bytes = 0;
    for (auto _ : state) {
        const auto record =
            players.GetPlayerData(parts.Managers->Player(), parts.Challenges, parts.DataManager->FtueState());
        const auto keys = InGameData::UserDataLayout::Split(record);
        bytes = 0;
        for (const auto& [key, value] : keys) bytes += key.size() + value.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RequireContent("game_bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataDir());
    return 0;
}
