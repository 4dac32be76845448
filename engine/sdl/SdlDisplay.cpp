/*
 * Keeps the logical layout, the pointer mapping and the kept frame texture in step with the
 * renderer's output size. Refresh measures the output and passes the scale on to the renderer and
 * the pointer; the texture follows only at the next BeginFrame. BeginFrame redirects drawing into
 * that texture, Present copies it to the window, and ReadPixels reads it back for SaveScreenshot
 * to write as a PNG.
 */
#include "engine/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/sdl/SdlDriverSettings.h"

namespace Engine {

// The smaller ratio wins, so the whole reference area fits and the other axis gets extra points:
// 1920x1080 pixels give min(3.56, 1.125) = 1.125, hence about 1707x960 points. Sizes below 1 count
// as 1, which keeps the scale above zero for the divisions.
SdlDisplay::Layout SdlDisplay::LayoutFor(int pixelWidth, int pixelHeight) {
    const float w = static_cast<float>(std::max(pixelWidth, 1));
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    const float scale = std::min(w / SdlDriverSettings::ReferenceWidth, h / SdlDriverSettings::ReferenceHeight);
    return {{w / scale, h / scale}, scale};
}

SdlDisplay::SdlDisplay(SDL_Window* window, SDL_Renderer* native, const std::filesystem::path& contentDir,
                       bool keepFrame)
    : window(window), native(native), renderer(native, contentDir), keepFrame(keepFrame) {
    Refresh();
}

SdlDisplay::~SdlDisplay() {
    // Must run while the native renderer still exists, because destroying an SDL renderer frees
    // its textures too.
    if (frame != nullptr) SDL_DestroyTexture(frame);
}

UI::Rect SdlDisplay::SafeArea() const {
    const UI::Vec2 size = layout.Logical;
    return {safeInsets.left, safeInsets.top, std::max(0.0f, size.x - safeInsets.left - safeInsets.right),
            std::max(0.0f, size.y - safeInsets.top - safeInsets.bottom)};
}

void SdlDisplay::Refresh() {
    int pw = 0, ph = 0;
    // After a failed query or with an empty output the previous sizes and mapping stay in force.
    if (SDL_GetRendererOutputSize(native, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    int ww = pw, wh = ph;
    if (window != nullptr) SDL_GetWindowSize(window, &ww, &wh);
    pixelWidth = pw;
    pixelHeight = ph;
    layout = LayoutFor(pw, ph);
    renderer.SetTarget(layout.Scale, pw, ph);
    // Mouse coordinates come in window units, which are points on a high-density screen.
    const float unitsX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1;
    const float unitsY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1;
    // Window units to pixels, then pixels to points: a window 540 units and 1080 pixels wide has 2
    // pixels per unit, which at scale 2 makes a factor of 1.
    pointer.SetMapping(unitsX / layout.Scale, unitsY / layout.Scale, layout.Logical);
}

void SdlDisplay::BeginFrame(UI::Color clear) {
    if (keepFrame) {
        if (frame == nullptr || frameWidth != pixelWidth || frameHeight != pixelHeight) {
            if (frame != nullptr) SDL_DestroyTexture(frame);
            frame =
                SDL_CreateTexture(native, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pixelWidth, pixelHeight);
            frameWidth = pixelWidth;
            frameHeight = pixelHeight;
            // Without render targets the frame is drawn straight to the window.
            if (frame == nullptr) keepFrame = false;
        }
        // Set before the renderer's BeginFrame, so that the frame goes into the texture from its
        // start.
        if (frame != nullptr) SDL_SetRenderTarget(native, frame);
    }
    renderer.BeginFrame(clear);
}

void SdlDisplay::Present() {
    renderer.EndFrame();
    if (keepFrame && frame != nullptr) {
        SDL_SetRenderTarget(native, nullptr);
        // A clip rectangle left over from drawing would crop the copy.
        SDL_RenderSetClipRect(native, nullptr);
        SDL_RenderCopy(native, frame, nullptr, nullptr);
    }
    SDL_RenderPresent(native);
}

bool SdlDisplay::ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height, std::string* error) {
    const bool fromFrame = keepFrame && frame != nullptr;
    if (fromFrame) SDL_SetRenderTarget(native, frame);
    // After a resize the texture keeps its old size until the next BeginFrame, so its own size
    // counts here.
    width = fromFrame ? frameWidth : pixelWidth;
    height = fromFrame ? frameHeight : pixelHeight;
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_RenderSetClipRect(native, nullptr);
    const int result = SDL_RenderReadPixels(native, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
    if (fromFrame) SDL_SetRenderTarget(native, nullptr);
    if (result != 0) {
        if (error != nullptr) *error = std::string("cannot read the frame's pixels (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

bool SdlDisplay::SaveScreenshot(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = "screenshot " + path + ": " + why;
        return false;
    };
    int w = 0, h = 0;
    std::string why;
    if (!ReadPixels(screenshotPixels, w, h, &why)) return fail(why);
    const std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot create " + file.parent_path().string() + " (" + ec.message() + ")");
    // The surface borrows the vector's memory, so screenshotPixels must not be resized before
    // SDL_FreeSurface.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(screenshotPixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return fail(SDL_GetError());
    const int saved = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) return fail(std::string("cannot write the PNG (") + IMG_GetError() + ")");
    return true;
}

}  // namespace Engine
