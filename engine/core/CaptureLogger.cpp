/*
 * Stores log lines in a vector behind one mutex and answers queries over them. The scoped variant
 * makes itself the engine log's destination while it lives, then puts the earlier destination
 * back.
 */
#include "engine/core/CaptureLogger.h"

#include "engine/core/EngineLog.h"

namespace Engine {

void CaptureLogger::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex);
    lines.push_back(Line{level, std::string(message)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep writing.
std::vector<CaptureLogger::Line> CaptureLogger::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> CaptureLogger::Texts() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const Line& line : lines) texts.push_back(line.text);
    return texts;
}

std::size_t CaptureLogger::Count(std::string_view text) const {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (const Line& line : lines) n += line.text == text ? 1 : 0;
    return n;
}

std::size_t CaptureLogger::CountContaining(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (const Line& line : lines) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

void CaptureLogger::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

// The base class, with its mutex and vector, is already built here, so lines can arrive as soon as
// the redirect takes effect.
ScopedLogCapture::ScopedLogCapture() : previous(EngineLog::Redirect(this)) {}

ScopedLogCapture::~ScopedLogCapture() {
    // Restoring the default means "no redirection", which Redirect(nullptr) expresses.
    EngineLog::Redirect(previous == &EngineLog::Default() ? nullptr : previous);
}

}  // namespace Engine
