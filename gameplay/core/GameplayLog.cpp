/*
 * Sends every line to one replaceable sink, kept in a function-local static so that it is built on
 * first use, whatever the order of static initialization.
 */
#include "gameplay/core/GameplayLog.h"

#include <cstdio>
#include <utility>

namespace Gameplay {
namespace {

void DefaultSink(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info) return;
    // A string_view need not end in a null character, so its length is passed too.
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "warning", static_cast<int>(text.size()),
                 text.data());
}

LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

}  // namespace

void GameplayLog::SetSink(LogSink sink) { Sink() = sink ? std::move(sink) : LogSink(DefaultSink); }

void GameplayLog::SetSilent() {
    Sink() = [](LogLevel, std::string_view) {};
}

void GameplayLog::Write(LogLevel level, std::string_view text) { Sink()(level, text); }

}  // namespace Gameplay
