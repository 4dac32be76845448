// GameplayLog: where the simulation core reports data problems ("Death threshold overflow",
// "GOH Tech id not found in provided techs, id: 7", …).
//
// The core is built from plain objects that know nothing of the engine, so the program installs
// one process-wide sink (the engine logger, a test capture) and everything writes through it.
// The texts are handed over as views; the sink copies what it keeps. Main thread only.
// Without a sink, warnings and errors go to stderr and information lines are dropped.
#pragma once

#include <functional>
#include <string_view>

namespace Gameplay {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class GameplayLog {
public:
    // An empty sink restores the default (stderr for warnings and errors).
    static void SetSink(LogSink sink);
    // Drops every line; the benchmarks use it so a data problem costs no terminal output.
    static void SetSilent();

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
};

}  // namespace Gameplay
