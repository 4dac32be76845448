// GameLog: where the running game's log lines go — every line, stamped with the game clock's
// date (the wall clock's, in UTC, until the game clock has one), to a log file in the data
// directory, and warnings and errors to stderr as well, so the status lines on stdout stay
// readable.
//
// Installed as the engine log and the gameplay log for its lifetime (restored afterwards).
// Write is thread-safe (the backend worker may log). Lines can also be kept in memory for
// tests and the final summary (Keep).
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/ILogger.h"

namespace UmbrakGame {

class GameLog final : public Engine::ILogger {
public:
    static constexpr std::size_t MaxKeptLines = 100'000;

    // An empty path writes no file. `echoWarnings`: warnings and errors also go to stderr.
    GameLog(const std::filesystem::path& file, bool echoWarnings);
    ~GameLog() override;
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    void Write(Engine::LogLevel level, std::string_view message) override;

    // Lines containing `fragment` (the latest MaxKeptLines lines are kept in memory).
    std::size_t CountContaining(std::string_view fragment) const;
    std::vector<std::string> Lines() const;
    std::size_t Warnings() const;
    std::size_t Errors() const;

private:
    mutable std::mutex mutex;
    std::FILE* file = nullptr;
    bool echoWarnings;
    std::vector<std::string> lines;
    std::size_t warnings = 0;
    std::size_t errors = 0;
    Engine::ILogger* previous = nullptr;
};

}  // namespace UmbrakGame
