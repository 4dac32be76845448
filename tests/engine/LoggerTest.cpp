/*
 * Checks what a capturing logger stores for each line, and that a scoped capture diverts the
 * engine-wide log and hands it back to the logger set before it.
 */
#include <gtest/gtest.h>

#include "engine/core/CaptureLogger.h"
#include "engine/core/EngineLog.h"

namespace {

TEST(Logger, FormattingAndLevels) {
    Engine::CaptureLogger logger;
    Engine::ILogger& ilogger = logger;
    ilogger.Log("Logging in with device Id.");
    ilogger.Log("Login attempt {} of {}", 2, 5);
    ilogger.Log("braces {} stay in plain text");  // no arguments: not formatted
    ilogger.LogWarning("w");
    ilogger.LogError("e");
    const auto lines = logger.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].text, "Login attempt 2 of 5");
    EXPECT_EQ(lines[2].text, "braces {} stay in plain text");
    EXPECT_EQ(lines[3].level, Engine::LogLevel::Warning);
    EXPECT_EQ(lines[4].level, Engine::LogLevel::Error);
}

TEST(Logger, ScopedCaptureTakesTheEngineLogAndGivesItBack) {
    Engine::CaptureLogger outer;
    Engine::ILogger* before = Engine::EngineLog::Redirect(&outer);
    {
        Engine::ScopedLogCapture capture;
        Engine::EngineLog::Info("inside");
        EXPECT_TRUE(capture.Contains("inside"));
    }
    Engine::EngineLog::Warning("after");
    EXPECT_FALSE(outer.Contains("inside"));
    EXPECT_EQ(outer.Count("after"), 1u);
    // The engine log is shared by the whole process and outer is a local, so the log must point
    // elsewhere before the test returns, or later messages would reach a destroyed logger.
    Engine::EngineLog::Redirect(before == &Engine::EngineLog::Default() ? nullptr : before);
}

}  // namespace
