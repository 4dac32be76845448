// An offscreen SDL driver (SDL's offscreen video driver, the software renderer) over a fresh
// Application, with a content folder of its own in a temporary directory, and helpers to write
// art into it, draw one frame and read pixels back. One per test; test thread only.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/sdl/SdlDriver.h"
#include "tests/support/TempDirectory.h"

namespace SdlTest {

// Sets an environment variable for the scope (SDL reads SDL_VIDEODRIVER and SDL_AUDIODRIVER).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (previous)
            ::setenv(name.c_str(), previous->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

// SDL's own allocations (SDL_ttf and SDL_image allocate through it too), counted on top of the
// real functions so memory from before or after frees the same way. Installed once per program.
inline std::atomic<long>& SdlAllocationCount() {
    static std::atomic<long> count{0};
    return count;
}
inline void CountSdlAllocations() {
    static SDL_malloc_func realMalloc = nullptr;
    static SDL_calloc_func realCalloc = nullptr;
    static SDL_realloc_func realRealloc = nullptr;
    static SDL_free_func realFree = nullptr;
    if (realMalloc != nullptr) return;
    SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    SDL_SetMemoryFunctions([](size_t n) { return ++SdlAllocationCount(), realMalloc(n); },
                           [](size_t n, size_t size) { return ++SdlAllocationCount(), realCalloc(n, size); },
                           [](void* p, size_t n) { return ++SdlAllocationCount(), realRealloc(p, n); },
                           [](void* p) { realFree(p); });
}
inline long SdlAllocations() {
    return SdlAllocationCount().load();
}

inline std::uint32_t Rgb(std::uint32_t argb) {
    return argb & 0xFFFFFFu;
}

class Offscreen {
public:
    Offscreen() : content("umbrak-sdl") {
        std::filesystem::create_directories(content.Path() / "art");
        std::filesystem::create_directories(content.Path() / "audio");
        std::filesystem::create_directories(content.Path() / "fonts");
    }

    Engine::SdlDriverSettings Settings(int width, int height) const {
        Engine::SdlDriverSettings settings;
        settings.VideoMode = Engine::SdlDriverSettings::Video::Offscreen;
        settings.PixelWidth = width;
        settings.PixelHeight = height;
        settings.ContentDir = content.Path();
        settings.Audio = false;
        settings.ClearColor = {0, 0, 0, 255};
        return settings;
    }

    // Opens (after the art is written: sprites.json is read at the first lookup).
    void Open(int width = 540, int height = 960) { Open(Settings(width, height)); }
    void Open(const Engine::SdlDriverSettings& settings) {
        driver = std::make_unique<Engine::SdlDriver>(app, settings);
        std::string error;
        ASSERT_TRUE(driver->Open(&error)) << error;
    }

    void WriteArt(const std::string& file, const std::string& text) const {
        Write(content.Path() / "art" / file, text);
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // One frame whose drawing is `paint`; then the frame's pixels are read back.
    void Draw(const std::function<void(Engine::UI::IRenderer&)>& paint) {
        driver->SetDraw([&](Engine::UI::IRenderer& r) { paint(r); });
        driver->Frame();
        driver->SetDraw(nullptr);
        std::string error;
        ASSERT_TRUE(driver->Display().ReadPixels(pixels, width, height, &error)) << error;
    }
    std::uint32_t Pixel(int x, int y) const {
        return Rgb(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    }

    Engine::SdlRenderer& Renderer() { return driver->Renderer(); }

    UmbrakTesting::TempDirectory content;
    Engine::Application app;
    std::unique_ptr<Engine::SdlDriver> driver;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// A square SVG of one colour.
inline std::string SolidSvg(int side, const std::string& color) {
    const std::string s = std::to_string(side);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
           " " + s + "\"><rect x=\"0\" y=\"0\" width=\"" + s + "\" height=\"" + s + "\" fill=\"" + color + "\"/></svg>";
}

}  // namespace SdlTest
