#include "apps/umbrak/GameLog.h"

#include <fmt/core.h>

#include "engine/core/EngineLog.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"

namespace UmbrakGame {

namespace {
const char* LevelName(Engine::LogLevel level) {
    switch (level) {
        case Engine::LogLevel::Info:
            return "info";
        case Engine::LogLevel::Warning:
            return "warning";
        case Engine::LogLevel::Error:
            return "error";
    }
    return "info";
}
}  // namespace

GameLog::GameLog(const std::filesystem::path& path, bool echoWarnings) : echoWarnings(echoWarnings) {
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        file = std::fopen(path.c_str(), "a");
    }
    previous = Engine::EngineLog::Redirect(this);
    Gameplay::GameplayLog::SetSink(
        [this](Gameplay::LogLevel level, std::string_view text) { Write(static_cast<Engine::LogLevel>(level), text); });
}

GameLog::~GameLog() {
    Gameplay::GameplayLog::SetSink({});
    Engine::EngineLog::Redirect(previous == &Engine::EngineLog::Default() ? nullptr : previous);
    if (file != nullptr) std::fclose(file);
}

void GameLog::Write(Engine::LogLevel level, std::string_view message) {
    const std::lock_guard lock(mutex);
    // Memory stays bounded on long runs: the oldest half goes.
    if (lines.size() >= MaxKeptLines) lines.erase(lines.begin(), lines.begin() + MaxKeptLines / 2);
    lines.emplace_back(message);
    if (level == Engine::LogLevel::Warning) ++warnings;
    if (level == Engine::LogLevel::Error) ++errors;
    if (file != nullptr) {
        // The clock's statics are written by the main thread only; a worker's line may show a
        // date a frame old, which is all a log stamp needs. Before the game clock has a date
        // (login, loading) the stamp is the wall clock's, in UTC like the server time the game
        // clock starts from.
        auto date = Gameplay::GameTurnManager::CurrentDate();
        if (date.Year() < 1000) date = Utility::DateTime::UtcNow();
        fmt::print(file, "{:04}-{:02}-{:02} {:02}:{:02}:{:02} [{}] {}\n", date.Year(), date.Month(), date.Day(),
                   date.Hour(), date.Minute(), date.Second(), LevelName(level), message);
        std::fflush(file);
    }
    if (echoWarnings && level != Engine::LogLevel::Info) fmt::print(stderr, "[{}] {}\n", LevelName(level), message);
}

std::size_t GameLog::CountContaining(std::string_view fragment) const {
    const std::lock_guard lock(mutex);
    std::size_t count = 0;
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

std::vector<std::string> GameLog::Lines() const {
    const std::lock_guard lock(mutex);
    return lines;
}

std::size_t GameLog::Warnings() const {
    const std::lock_guard lock(mutex);
    return warnings;
}

std::size_t GameLog::Errors() const {
    const std::lock_guard lock(mutex);
    return errors;
}

}  // namespace UmbrakGame
