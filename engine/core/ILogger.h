// ILogger: the small logging interface that components receive by injection.
//
// Implementations decide where a line goes (the engine log, a captured list in tests, an
// on-screen log). Write may be called from any thread; implementations must be thread-safe.
// The formatting overload uses fmt syntax ("{}"), filled before Write is called.
#pragma once

#include <fmt/core.h>

#include <string_view>
#include <utility>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void Write(LogLevel level, std::string_view message) = 0;

    void Log(std::string_view message) { Write(LogLevel::Info, message); }
    void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    void LogError(std::string_view message) { Write(LogLevel::Error, message); }

    // At least one argument, so a plain text never goes through the formatter (a "{" in it
    // would be taken for a field).
    template <typename A0, typename... A>
    void Log(fmt::format_string<A0, A...> format, A0&& arg0, A&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<A0>(arg0), std::forward<A>(args)...));
    }
};

}  // namespace Engine
