// SdlDriverSettings: how the SDL driver opens its window and paces its frames, as the game's
// command line sets it (`--video window|offscreen`, `--size WxH`).
//
// Plain values; the parsers are pure functions usable from any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ui/Geometry.h"

namespace Engine {

struct SdlDriverSettings {
    enum class Video : unsigned char {
        Window,     // a real window on the desktop or the phone's screen
        Offscreen,  // SDL's offscreen video driver: no display needed, everything still drawn
    };

    // The reference window of the UI, in points (the window opens at this size unless
    // PixelWidth/PixelHeight say otherwise).
    static constexpr int ReferenceWidth = 540;
    static constexpr int ReferenceHeight = 960;
    static constexpr double DefaultFrameSeconds = 1.0 / 30.0;

    Video VideoMode = Video::Window;
    // `--size WxH`: the window in pixels; 0 opens the reference size.
    int PixelWidth = 0;
    int PixelHeight = 0;
    double FrameSeconds = DefaultFrameSeconds;
    std::string Title = "Umbrak";
    // Where art/, fonts/ and audio/ are looked up.
    std::filesystem::path ContentDir = "content";
    // Opens the sound device (silent, with one log line, when there is none). Offscreen runs use
    // SDL's dummy audio driver unless SDL_AUDIODRIVER names another.
    bool Audio = true;
    // A desktop window that loses focus suspends the app as a phone does when it goes to the
    // background.
    bool SuspendOnFocusLoss = true;
    // Software rendering even with a display (offscreen always renders in software).
    bool SoftwareRenderer = false;
    // What each frame is cleared to before anything is drawn (the darker panel colour).
    UI::Color ClearColor{0x14, 0x10, 0x1A, 0xFF};

    bool Offscreen() const { return VideoMode == Video::Offscreen; }

    // "540x960" (also 'X' or '*'); false leaves width and height as they were.
    static bool ParseSize(std::string_view text, int& width, int& height);
    // "window" or "offscreen".
    static bool ParseVideo(std::string_view text, Video& video);
};

}  // namespace Engine
