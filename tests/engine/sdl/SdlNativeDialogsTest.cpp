// The SDL dialogs in an offscreen run: no display for a message box, so each dialog is answered
// as a headless run answers it, later, through the main-thread queue.
#include <gtest/gtest.h>

#include "engine/core/CaptureLogger.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "platform/sdl/SdlNativeDialogs.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace {

TEST(SdlNativeDialogsTest, OffscreenAnswersAsHeadless) {
    SdlTest::Offscreen screen;
    screen.Open();
    Engine::CaptureLogger log;
    Engine::MemoryDeviceSettings settings;
    settings.SetInt(Platform::HeadlessNativeDialogs::AnswerKey, 0);
    auto& queue = screen.app.MainThread();
    Platform::SdlNativeDialogs dialogs(*screen.driver, log, settings, queue);
    EXPECT_FALSE(dialogs.ShowsMessageBoxes());

    bool closed = false;
    std::optional<bool> yes;
    std::optional<Platform::RateAppAnswer> rate;
    dialogs.ShowMessage("Saved", "Your game is saved.", "OK", [&] { closed = true; });
    dialogs.ShowYesNo("Link", "Link this phone?", "Yes", "No", [&](bool answer) { yes = answer; });
    dialogs.ShowRateApp("Enjoying Umbrak?", "Rate it!", [&](Platform::RateAppAnswer a) { rate = a; });
    EXPECT_FALSE(closed) << "never inside the call";
    EXPECT_FALSE(yes.has_value());
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_TRUE(closed);
    EXPECT_EQ(yes, false);
    EXPECT_EQ(rate, Platform::RateAppAnswer::Remind);
    EXPECT_EQ(log.CountContaining("Dialog \"Link\": Link this phone? [Yes/No] answered No"), 1u);
}

}  // namespace
