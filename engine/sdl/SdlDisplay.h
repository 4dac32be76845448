// SdlDisplay: the IDisplay of the SDL driver: the window's size in logical points, its safe
// area, the renderer and the pointer input, and screenshots of the last presented frame.
//
// Logical size: scale = min(pixelWidth / 540, pixelHeight / 960) pixels per point, the logical
// size is the pixel size divided by it (540x960 at 540x960 or 1080x1920 pixels, 540x1170 at
// 1080x2340, 720x960 at 1536x2048). The safe area is the whole window unless the platform sets
// insets (notches, rounded corners) with SetSafeInsets. With an accelerated renderer each frame
// is drawn into a kept texture, so the last presented frame can still be read back; the software
// renderer keeps its frame anyway. Main thread only; the driver owns it and calls Refresh on a
// size change and BeginFrame/Present around each frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/SdlPointerInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/IDisplay.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class SdlDisplay final : public UI::IDisplay {
public:
    struct Layout {
        UI::Vec2 Logical;
        float Scale = 1;
    };
    static Layout LayoutFor(int pixelWidth, int pixelHeight);

    // `keepFrame`: draw into a kept texture (accelerated renderers, whose presented buffer is
    // gone after the swap).
    SdlDisplay(SDL_Window* window, SDL_Renderer* renderer, const std::filesystem::path& contentDir, bool keepFrame);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    UI::Vec2 LogicalSize() const override { return layout.Logical; }
    UI::Rect SafeArea() const override;
    float PixelScale() const override { return layout.Scale; }
    UI::IRenderer& Renderer() override { return renderer; }
    UI::IPointerInput& Pointer() override { return pointer; }
    bool SaveScreenshot(const std::string& path, std::string* error) override;

    // Where the platform reports a notch or rounded corners, in logical points.
    void SetSafeInsets(UI::Insets points) { safeInsets = points; }
    UI::Insets SafeInsets() const { return safeInsets; }

    // Re-reads the window's pixel size (after SDL_WINDOWEVENT_SIZE_CHANGED).
    void Refresh();
    void BeginFrame(UI::Color clear);
    void Present();

    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    // The last presented frame, 0xAARRGGBB per pixel, row by row.
    bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height, std::string* error);

    SdlRenderer& Sdl() { return renderer; }
    SdlPointerInput& SdlPointer() { return pointer; }

private:
    SDL_Window* window;
    SDL_Renderer* native;
    SdlRenderer renderer;
    SdlPointerInput pointer;
    bool keepFrame;
    SDL_Texture* frame = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    Layout layout{{540, 960}, 1};
    int pixelWidth = 540;
    int pixelHeight = 960;
    UI::Insets safeInsets;
    std::vector<std::uint32_t> screenshotPixels;
};

}  // namespace Engine
