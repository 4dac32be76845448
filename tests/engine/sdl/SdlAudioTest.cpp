// The SDL2_mixer audio device on SDL's dummy audio driver, and with no device at all.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/CaptureLogger.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace {

using Engine::IAudioDevice;
using Engine::SdlAudioDevice;

// A mono 16-bit WAV of `seconds` of a quiet square wave.
std::string Wav(double seconds) {
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::string data(samples * 2, '\0');
    for (std::uint32_t i = 0; i < samples; ++i) {
        const std::int16_t v = (i / 50) % 2 == 0 ? 2000 : -2000;
        std::memcpy(&data[i * 2], &v, 2);
    }
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        SdlTest::Offscreen::Write(dir.Path() / "beep.wav", Wav(2.0));
        SdlTest::Offscreen::Write(dir.Path() / "broken.ogg", "OggS but nothing else");
    }
    void TearDown() override { SDL_Quit(); }

    UmbrakTesting::TempDirectory dir{"umbrak-sdl-audio"};
};

// On a device, sounds load once, play on voices that can be stopped and re-volumed, loops keep
// playing; a voice whose channel was reused no longer controls it.
TEST_F(SdlAudioTest, PlaysStopsAndKeepsVoicesApart) {
    SdlTest::ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    Engine::ScopedLogCapture log;
    SdlAudioDevice audio(dir.Path());
    std::string error;
    ASSERT_TRUE(audio.Open(&error)) << error;
    ASSERT_TRUE(audio.Available());

    const auto first = audio.Play("beep", false, 0.5f);
    ASSERT_NE(first, IAudioDevice::NoVoice);
    EXPECT_TRUE(audio.IsPlaying(first));
    audio.SetVolume(first, 2.0f);  // clamped, harmless
    audio.Stop(first);
    EXPECT_FALSE(audio.IsPlaying(first));

    const auto loop = audio.Play("beep", true, 1.0f);
    ASSERT_NE(loop, IAudioDevice::NoVoice);
    EXPECT_NE(loop, first) << "the same channel, a new voice";
    audio.Stop(first);  // stale: must not stop the loop
    EXPECT_TRUE(audio.IsPlaying(loop));
    const auto other = audio.Play("beep", false, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(other));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    EXPECT_TRUE(audio.IsPlaying(other));
    EXPECT_EQ(audio.LoadedSounds(), 1u);
    EXPECT_FALSE(audio.IsPlaying(IAudioDevice::NoVoice));
    EXPECT_TRUE(log.Lines().empty());
}

// A missing or broken file is named once and plays nothing.
TEST_F(SdlAudioTest, MissingAndBrokenSoundsLogOnce) {
    SdlTest::ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    Engine::ScopedLogCapture log;
    SdlAudioDevice audio(dir.Path());
    ASSERT_TRUE(audio.Open());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.Play("roar", false, 1), IAudioDevice::NoVoice);
        EXPECT_EQ(audio.Play("broken", false, 1), IAudioDevice::NoVoice);
    }
    EXPECT_EQ(log.CountContaining("missing sound"), 1u);
    EXPECT_EQ(log.CountContaining((dir.Path() / "roar").string() + ".ogg"), 1u);
    EXPECT_EQ(log.CountContaining("broken sound"), 1u);
    EXPECT_EQ(log.CountContaining("broken.ogg"), 1u);
}

// Without a device the game goes on silent: one line, every call a no-op.
TEST_F(SdlAudioTest, NoDeviceIsSilent) {
    SdlTest::ScopedEnv env("SDL_AUDIODRIVER", "no-such-audio-driver");
    Engine::ScopedLogCapture log;
    SdlAudioDevice audio(dir.Path());
    std::string error;
    EXPECT_FALSE(audio.Open(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(audio.Available());
    EXPECT_EQ(log.CountContaining("audio: no sound device"), 1u);
    const auto voice = audio.Play("beep", true, 1);
    EXPECT_EQ(voice, IAudioDevice::NoVoice);
    audio.Stop(voice);
    audio.SetVolume(voice, 0.5f);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_EQ(audio.LoadedSounds(), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The driver gives the Application its audio device; offscreen runs use the dummy driver.
TEST(SdlAudioDriverTest, TheDriverSetsTheAppsAudioDevice) {
    SdlTest::Offscreen screen;
    SdlTest::Offscreen::Write(screen.content.Path() / "audio" / "click.wav", Wav(0.2));
    auto settings = screen.Settings(540, 960);
    settings.Audio = true;
    screen.Open(settings);
    EXPECT_EQ(&screen.app.AudioDevice(), &screen.driver->Audio());
    EXPECT_TRUE(screen.app.AudioDevice().Available());
    EXPECT_NE(screen.app.AudioDevice().Play("click", false, 1), IAudioDevice::NoVoice);
    screen.driver.reset();
    EXPECT_FALSE(screen.app.AudioDevice().Available()) << "back to the silent device";
}

}  // namespace
