#include "engine/sdl/SdlDriver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/EngineLog.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

double SecondsBetween(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlDriver::SdlDriver(Application& app, SdlDriverSettings settingsIn)
    : app(app), settings(std::move(settingsIn)), audio(settings.ContentDir / "audio") {
    if (!(settings.FrameSeconds > 0)) settings.FrameSeconds = SdlDriverSettings::DefaultFrameSeconds;
}

SdlDriver::~SdlDriver() {
    Close();
}

bool SdlDriver::Open(std::string* error) {
    if (IsOpen()) return true;
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        Close();
        return false;
    };
    if (settings.Offscreen()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The frame stays in plain memory: otherwise SDL presents it through an OpenGL texture
        // (Mesa's software GL), which costs time and allocates.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Nobody listens to an offscreen run; sounds still load and play, on no device.
        if (std::getenv("SDL_AUDIODRIVER") == nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // A touch is delivered once, as a touch; a mouse stays a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = SDL_GetError();
        SDL_Quit();
        if (settings.Offscreen()) return fail("offscreen video is not available (" + why + ")");
        return fail("no display available (" + why + "); run with --video offscreen or --headless");
    }
    sdlStarted = true;
    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf (") + TTF_GetError() + ")");
    IMG_Init(IMG_INIT_PNG);

#ifdef __EMSCRIPTEN__
    // The 2D renderer draws no depth: without this WebGL keeps a depth buffer of the canvas's
    // size (megabytes at a phone's resolution) for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    const int width = settings.PixelWidth > 0 ? settings.PixelWidth : SdlDriverSettings::ReferenceWidth;
    const int height = settings.PixelHeight > 0 ? settings.PixelHeight : SdlDriverSettings::ReferenceHeight;
    window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        const std::string why = SDL_GetError();
        if (settings.Offscreen()) return fail("cannot open an offscreen window (" + why + ")");
        return fail("no display available (" + why + "); run with --video offscreen or --headless");
    }
    if (!settings.Offscreen() && !settings.SoftwareRenderer)
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (sdlRenderer == nullptr) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer == nullptr) return fail(std::string("cannot create a renderer (") + SDL_GetError() + ")");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    rendererName = info.name != nullptr ? info.name : "";

#ifdef __EMSCRIPTEN__
    // WebGL keeps the drawn frame readable until the page hands it to the compositor, after the
    // animation frame, so a screenshot right after Present still reads it; a kept texture would
    // cost two render-target switches a frame, each waiting for the GPU to finish (WebGL checks
    // the framebuffer synchronously).
    const bool keepFrame = false;
#else
    const bool keepFrame = !software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
#endif
    display = std::make_unique<SdlDisplay>(window, sdlRenderer, settings.ContentDir, keepFrame);
    // SDL starts text input with the video subsystem on desktops; the input field turns it on.
    SDL_StopTextInput();
    if (settings.Audio) audio.Open();

    app.SetDisplay(display.get());
    app.SetInput(&keyboard);
    app.SetAudioDevice(&audio);
    EngineLog::Info("SDL window " + std::to_string(display->PixelWidth()) + "x" +
                    std::to_string(display->PixelHeight()) + " pixels (" +
                    std::to_string(static_cast<int>(display->LogicalSize().x)) + "x" +
                    std::to_string(static_cast<int>(display->LogicalSize().y)) + " points), renderer " + rendererName +
                    (settings.Offscreen() ? ", offscreen" : ""));
    lastTick = SDL_GetPerformanceCounter();
    return true;
}

void SdlDriver::Close() {
    if (app.Display() == display.get() && display != nullptr) app.SetDisplay(nullptr);
    if (app.Input() == &keyboard) app.SetInput(nullptr);
    if (&app.AudioDevice() == &audio) app.SetAudioDevice(nullptr);
    audio.Close();
    display.reset();
    if (sdlRenderer != nullptr) SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlStarted) {
        IMG_Quit();
        if (TTF_WasInit() != 0) TTF_Quit();
        SDL_Quit();
        sdlStarted = false;
    }
}

void SdlDriver::SetReason(unsigned reason, bool on) {
    suspendReasons = on ? (suspendReasons | reason) : (suspendReasons & ~reason);
    if (suspendReasons != 0)
        app.Suspend();
    else
        app.Resume();
}

void SdlDriver::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            app.Quit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            SetReason(Background, true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetReason(Background, false);
            return;
        // Some platforms (Android, Direct3D) drop render targets or every texture.
        case SDL_RENDER_TARGETS_RESET:
            if (display != nullptr) display->Sdl().ReleaseTextures(false);
            return;
        case SDL_RENDER_DEVICE_RESET:
            if (display != nullptr) display->Sdl().ReleaseTextures(true);
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetReason(Minimized, true);
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetReason(Minimized, false);
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Its key-up events will go to another window.
                    keyboard.ReleaseAll();
                    if (settings.SuspendOnFocusLoss) SetReason(Unfocused, true);
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetReason(Unfocused, false);
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (display != nullptr) display->Refresh();
                    return;
                case SDL_WINDOWEVENT_CLOSE:
                    app.Quit();
                    return;
                default:
                    return;
            }
        default:
            break;
    }
    if (keyboard.Handle(event, display != nullptr && display->SdlPointer().TextInputActive())) return;
    if (display != nullptr) display->SdlPointer().Handle(event);
}

void SdlDriver::PumpEvents() {
    if (!IsOpen()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlDriver::Frame(double seconds) {
    if (!IsOpen() || app.QuitRequested()) return;
    PumpEvents();
    if (app.QuitRequested()) return;
    if (app.IsSuspended()) {
        Time::AdvanceRealtime(seconds);
        return;
    }
    if (beforeFrame) beforeFrame();
    if (app.QuitRequested() || app.IsSuspended()) return;
    SdlPointerInput& pointer = display->SdlPointer();
    pointer.BeginFrame();
    keyboard.BeginFrame();
    display->BeginFrame(settings.ClearColor);
    app.RunFrame(seconds);
    if (draw) draw(display->Renderer());
    display->Present();
    ++framesRendered;
    if (afterFrame) afterFrame();
    pointer.EndFrame();
    keyboard.EndFrame();
}

void SdlDriver::RunFrames(long count) {
    for (long i = 0; i < count && !app.QuitRequested(); ++i) Frame(settings.FrameSeconds);
}

void SdlDriver::RunFor(double seconds) {
    if (seconds <= 0) return;
    if (!settings.Offscreen()) {
        RealTimeLoop(seconds);
        return;
    }
    // Frame ends are start + k·frame, computed afresh each frame so no error accumulates.
    const double frame = settings.FrameSeconds;
    const double start = Time::RealtimeSinceStartup();
    const double end = start + seconds;
    const auto frames = static_cast<long>(std::ceil(seconds / frame - 1e-9));
    for (long k = 1; k <= frames && !app.QuitRequested(); ++k) {
        const double target = k == frames ? end : start + static_cast<double>(k) * frame;
        const double delta = target - Time::RealtimeSinceStartup();
        if (delta > 0) Frame(delta);
    }
}

void SdlDriver::Run() {
    RealTimeLoop(-1);
}

void SdlDriver::RealTimeLoop(double seconds) {
    if (!IsOpen()) return;
    const double start = Time::RealtimeSinceStartup();
    while (!app.QuitRequested()) {
        if (seconds >= 0 && Time::RealtimeSinceStartup() - start >= seconds) break;
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        const double delta = SecondsBetween(lastTick, frameStart);
        lastTick = frameStart;
        Frame(delta);
        if (app.IsSuspended()) {
            // Nothing to draw: sleep until something happens (or a while passes, so real time
            // keeps being counted).
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        const double left = settings.FrameSeconds - SecondsBetween(frameStart, SDL_GetPerformanceCounter());
        if (left > 0.001) SDL_Delay(static_cast<std::uint32_t>(left * 1000));
    }
}

}  // namespace Engine
