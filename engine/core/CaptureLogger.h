// CaptureLogger: keeps every line written to it, for tests that check what was logged.
//
// ScopedLogCapture redirects the engine log to itself for its lifetime and restores the previous
// destination afterwards. Thread-safe: lines may arrive from worker threads.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ILogger.h"

namespace Engine {

class CaptureLogger : public ILogger {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void Write(LogLevel level, std::string_view message) override;

    std::vector<Line> Lines() const;
    std::vector<std::string> Texts() const;
    // Lines whose text equals `text` exactly.
    std::size_t Count(std::string_view text) const;
    // Lines whose text contains `fragment`.
    std::size_t CountContaining(std::string_view fragment) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

class ScopedLogCapture : public CaptureLogger {
public:
    ScopedLogCapture();
    ~ScopedLogCapture() override;
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

private:
    ILogger* previous;
};

}  // namespace Engine
