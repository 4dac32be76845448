// SdlDriver: runs an Application in an SDL window (or SDL's offscreen video driver): SDL's
// start-up and shut-down, the window, the renderer, the frame loop, events, suspend and resume.
//
// Open creates the window (portrait, resizable, high-density; the reference 540x960 points or
// the pixel size of the settings) and a renderer (accelerated when there is one, software
// otherwise and always offscreen), and sets the Application's display, keyboard and audio
// device. Frames run in one of two ways:
//   - real time (Run; RunFor in a window): each frame gets the measured time since the last one
//     and the loop sleeps to hold the target frame rate (30 per second);
//   - virtual time (Frame, RunFrames; RunFor offscreen): each frame is exactly the length asked
//     for and frames follow back to back, as the headless driver does, so a minute of play
//     renders in seconds.
// One frame: events (quit, window and app lifecycle, keyboard, pointer), then — unless the app
// is suspended — the before-frame hook (script steps), input of the frame, clear, the
// Application's frame, the draw hook, present, the after-frame hook (screenshots).
// Minimizing the window, losing its focus (a setting) or SDL_APP_WILLENTERBACKGROUND suspends
// the Application; restoring, regaining focus or SDL_APP_DIDENTERFOREGROUND resumes it; while
// suspended no frame runs and only real time passes. Closing the window or SDL_QUIT asks the app
// to quit, and the loops stop.
// SDL is one per process: one SdlDriver at a time. Main thread only (SDL's video thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlDriverSettings.h"
#include "engine/sdl/SdlKeyboard.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine {

class SdlDriver {
public:
    using Hook = std::function<void()>;
    using DrawHook = std::function<void(UI::IRenderer&)>;

    explicit SdlDriver(Application& app, SdlDriverSettings settings = {});
    ~SdlDriver();
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    // False with *error set when there is no display (or no renderer); nothing stays open then.
    bool Open(std::string* error);
    bool IsOpen() const { return display != nullptr; }

    Application& App() { return app; }
    const SdlDriverSettings& Settings() const { return settings; }
    // Valid once open.
    SdlDisplay& Display() { return *display; }
    SdlRenderer& Renderer() { return display->Sdl(); }
    SdlPointerInput& Pointer() { return display->SdlPointer(); }
    SdlKeyboard& Keyboard() { return keyboard; }
    SdlAudioDevice& Audio() { return audio; }
    SDL_Window* Window() const { return window; }
    bool SoftwareRendering() const { return software; }
    const std::string& RendererName() const { return rendererName; }
    long FramesRendered() const { return framesRendered; }

    // Before each frame's input is taken: what a script does as a finger would (injections made
    // here arrive in this frame).
    void SetBeforeFrame(Hook hook) { beforeFrame = std::move(hook); }
    // After the Application's frame, before present: draws on top (the widget canvas, overlays).
    void SetDraw(DrawHook hook) { draw = std::move(hook); }
    // After present: the frame is on screen and can be read back (screenshots).
    void SetAfterFrame(Hook hook) { afterFrame = std::move(hook); }

    // One frame of exactly `seconds` (virtual time).
    void Frame(double seconds);
    void Frame() { Frame(settings.FrameSeconds); }
    void RunFrames(long count);
    // Offscreen: virtual frames until `seconds` have passed, the last one shortened so the total
    // is exact. In a window: real time, paced, for `seconds` of real time.
    void RunFor(double seconds);
    // Real time, paced, until the app asks to quit.
    void Run();
    // Events only (no frame): lifecycle, quit and input are taken in.
    void PumpEvents();
    // As SDL would report it: the app goes to the background or comes back (tests, platforms
    // whose lifecycle SDL does not see).
    void HandleEvent(const SDL_Event& event);

private:
    enum SuspendReason : unsigned { Minimized = 1, Unfocused = 2, Background = 4 };

    void SetReason(unsigned reason, bool on);
    void RealTimeLoop(double seconds);
    void Close();

    Application& app;
    SdlDriverSettings settings;
    SdlKeyboard keyboard;
    SdlAudioDevice audio;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlDisplay> display;
    bool sdlStarted = false;
    bool software = false;
    std::string rendererName;
    unsigned suspendReasons = 0;
    std::uint64_t lastTick = 0;
    long framesRendered = 0;
    Hook beforeFrame;
    DrawHook draw;
    Hook afterFrame;
};

}  // namespace Engine
