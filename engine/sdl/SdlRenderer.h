// SdlRenderer: the IRenderer of the SDL driver, over one SDL_Renderer.
//
// Logical points are scaled to pixels here (not by SDL's logical size) so text and SVGs are
// rasterized at the size they cover on the screen and stay crisp. Axis-aligned rectangles are
// snapped edge by edge to whole pixels, so neighbours neither overlap nor leave gaps. Sprites
// come from SdlSpriteCache, text from SdlTextCache, small turned sprites from SdlRotationCache;
// see there for files and caches.
// What keeps a frame cheap on SDL's software renderer: every steady draw is a 1:1 copy (a
// raster of the snapped size, a composed nine-slice, a turned raster); opaque images and fills
// are copied without blending; fills go straight into the frame's memory: opaque ones (and the
// clear) as plain stores, large translucent ones (a dim) blended by SdlBlend, several times
// faster than SDL's fills; and fills of the whole screen are held back: over the frame's clear they only
// change its colour, several translucent ones in a row are drawn as one, and the clear (with what
// was held) is left out when the next thing drawn covers the whole target opaquely (a
// full-screen map).
// Main thread only; the display calls SetTarget when the window's pixel size changes and
// BeginFrame/EndFrame around each frame's drawing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/sdl/SdlRotationCache.h"
#include "engine/sdl/SdlSpriteCache.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/ui/IRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class SdlRenderer final : public UI::IRenderer {
public:
    // `contentDir` holds art/ and fonts/.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& contentDir);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetTarget(float pixelScale, int pixelWidth, int pixelHeight);
    // Clears to `clear` (unless the first draw covers the target opaquely) and resets the clip
    // stack.
    void BeginFrame(UI::Color clear);
    // Drops clips left pushed (one log line: a widget forgot a PopClip).
    void EndFrame();

    // Translucent fills of at least this many visible pixels are blended straight into the frame
    // (on the software renderer, drawing into the window); smaller ones are SDL's.
    static constexpr int DirectFillMinPixels = 256 * 256;

    UI::SpriteId FindSprite(std::string_view name) override;
    UI::Vec2 SpriteSize(UI::SpriteId sprite) const override;
    UI::Insets SpriteBorders(UI::SpriteId sprite) const override;
    UI::FontId FindFont(std::string_view name) override;
    UI::FontMetrics Metrics(UI::FontId font, float size) override;
    float MeasureText(UI::FontId font, float size, std::string_view utf8) override;
    void FillRect(const UI::Rect& rect, UI::Color color) override;
    void DrawSprite(const UI::SpriteDraw& draw) override;
    void DrawText(UI::FontId font, float size, std::string_view utf8, UI::Color color, UI::Vec2 topLeft) override;
    void PushClip(const UI::Rect& rect) override;
    void PopClip() override;

    // SDL_RENDER_TARGETS_RESET (`all` false) or SDL_RENDER_DEVICE_RESET (`all` true): what the
    // renderer lost is made again when next drawn.
    void ReleaseTextures(bool all);

    float PixelScale() const { return scale; }
    // The pixel size a font of `size` points is opened at.
    int FontPixels(float size) const;
    SdlSpriteCache& Sprites() { return sprites; }
    SdlTextCache& Texts() { return texts; }
    SdlRotationCache& Rotations() { return rotations; }
    // Frames whose clear was left out because their first draw covered the target (since start).
    long ClearsSkipped() const { return clearsSkipped; }
    SDL_Renderer* Native() const { return renderer; }

private:
    struct PixelRect {
        int x0, y0, x1, y1;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    PixelRect Snap(const UI::Rect& rect) const;
    void ApplyClip();
    // Before a draw: the pending clear and fill are drawn, or left out when `opaque` (the draw's
    // pixels, every one written opaquely) covers the whole target.
    void Resolve(const PixelRect* opaque);
    void FlushFill();
    // The rectangle covers the whole target and no clip hides part of it.
    bool CoversTarget(const PixelRect& rect) const;
    void SetDrawBlending(bool on);
    // Sets the texture's colour and alpha modulation and blend mode for a draw with `tint`; true
    // when the draw overwrites opaquely (no blending).
    bool PrepareTexture(SDL_Texture* texture, UI::Color tint, bool opaqueImage);
    PixelRect Visible(const PixelRect& rect) const;
    // The software renderer's frame in memory (its queue flushed) when it draws into the
    // window's surface and that holds `within`; else null.
    SDL_Surface* FrameSurface(const PixelRect& within);
    // The visible rectangle filled or blended straight into the frame; false when it cannot be.
    bool FillIntoFrame(const PixelRect& visible, UI::Color color);
    bool BlendIntoFrame(const PixelRect& visible, UI::Color color);
    bool DrawTurned(UI::SpriteId sprite, const UI::SpriteDraw& draw, const PixelRect& dest, int step);
    void DrawPlain(SDL_Texture* texture, int texW, int texH, const UI::SpriteDraw& draw, const PixelRect& dest,
                   double degrees);
    // Nine-slice edges: source (texture pixels) and destination (pixels from the top-left).
    struct Slices {
        std::array<int, 4> sx, sy, dx, dy;
        PixelRect dest;  // (0, 0, width, height)
    };
    Slices SliceLayout(int texW, int texH, UI::Vec2 ownSize, UI::Insets sourceBorders,
                       const UI::SpriteDraw& draw) const;
    void DrawSliced(UI::SpriteId sprite, const SdlSpriteCache::Image& image, UI::Vec2 ownSize, UI::Insets sourceBorders,
                    const UI::SpriteDraw& draw);
    void DrawPieces(SDL_Texture* texture, const Slices& slices, int originX, int originY, double degrees, float pivotX,
                    float pivotY);
    bool Compose(SDL_Texture* source, const Slices& slices, SdlSpriteCache::Image& out);
    void DrawRadial(SDL_Texture* texture, const UI::SpriteDraw& draw);
    // One piece: the texture's (sx, sy, sw, sh) onto the pixel rectangle, rotated about `pivot`.
    void Copy(SDL_Texture* texture, int sx, int sy, int sw, int sh, float dx0, float dy0, float dx1, float dy1,
              double degrees, float pivotX, float pivotY);

    SDL_Renderer* renderer;
    SdlSpriteCache sprites;
    SdlTextCache texts;
    SdlRotationCache rotations;
    bool software = false;
    float scale = 1;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<PixelRect> clips;
    bool clippedOut = false;
    bool clearPending = false;
    UI::Color clearColor;
    // A translucent fill of the whole target not drawn yet: the next ones may join it.
    bool fillPending = false;
    UI::Color pendingFill;
    bool drawBlending = true;
    long clearsSkipped = 0;
    // Per texture: drawn blended (1), alpha-modulated (2), colour-modulated (4) so far.
    std::unordered_map<SDL_Texture*, std::uint8_t> textureModes;
    std::vector<SDL_Texture*> introduced;  // turned images made ahead this frame
};

}  // namespace Engine
