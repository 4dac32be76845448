// EngineLog: the engine's own log, where components write their plain log lines.
//
// By default lines go to spdlog (stderr). Redirect swaps the destination, for example to a
// CaptureLogger in tests; the previous destination is returned so it can be restored. Callable
// from any thread; Redirect itself should be called while nothing else logs (test set-up).
#pragma once

#include <string_view>

#include "engine/core/ILogger.h"

namespace Engine {

class EngineLog {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // nullptr restores the default destination. Returns the destination that was in use.
    static ILogger* Redirect(ILogger* logger);
    // The spdlog-backed destination used when nothing is redirected.
    static ILogger& Default();
};

}  // namespace Engine
