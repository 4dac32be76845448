#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/EngineLog.h"
#include "engine/sdl/SdlBlend.h"

namespace Engine {

namespace {

int Round(float v) {
    return static_cast<int>(std::lround(v));
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// `top` blended over `bottom`, as one colour that leaves the same over any background.
UI::Color Over(UI::Color top, UI::Color bottom) {
    const float a2 = static_cast<float>(top.a) / 255, a1 = static_cast<float>(bottom.a) / 255;
    const float a = a2 + a1 * (1 - a2);
    if (a <= 0) return {0, 0, 0, 0};
    auto channel = [&](std::uint8_t c2, std::uint8_t c1) {
        const float v = (static_cast<float>(c2) * a2 + static_cast<float>(c1) * a1 * (1 - a2)) / a;
        return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b),
            static_cast<std::uint8_t>(std::clamp(a * 255 + 0.5f, 0.0f, 255.0f))};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& contentDir)
    : renderer(renderer),
      sprites(renderer, contentDir / "art"),
      texts(renderer, contentDir / "fonts"),
      rotations(renderer, sprites) {
    clips.reserve(32);
    SDL_RendererInfo info{};
    software = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (renderer != nullptr) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::SetTarget(float pixelScale, int width, int height) {
    scale = pixelScale > 0 ? pixelScale : 1;
    pixelWidth = width;
    pixelHeight = height;
}

void SdlRenderer::BeginFrame(UI::Color clear) {
    clips.clear();
    clippedOut = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    rotations.BeginFrame();
    clearColor = clear;
    clearPending = true;
    fillPending = false;
}

void SdlRenderer::EndFrame() {
    Resolve(nullptr);
    if (!clips.empty()) {
        EngineLog::Warning("render: " + std::to_string(clips.size()) +
                           " clip rectangle(s) still pushed at the end of the frame");
        clips.clear();
        ApplyClip();
    }
    introduced.clear();
    rotations.MakeAhead(introduced);
    // A clear pixel copied plainly, as a spinning particle is drawn: SDL plans (and allocates
    // for) that copy now rather than in the frame that first draws the image.
    for (SDL_Texture* texture : introduced) {
        PrepareTexture(texture, UI::Color{255, 255, 255, 255}, false);
        const SDL_Rect corner{0, 0, 1, 1};
        SDL_RenderCopy(renderer, texture, &corner, &corner);
    }
}

bool SdlRenderer::CoversTarget(const PixelRect& r) const {
    return pixelWidth > 0 && pixelHeight > 0 && r.x0 <= 0 && r.y0 <= 0 && r.x1 >= pixelWidth && r.y1 >= pixelHeight &&
           (clips.empty() || (clips.back().x0 <= 0 && clips.back().y0 <= 0 && clips.back().x1 >= pixelWidth &&
                              clips.back().y1 >= pixelHeight));
}

void SdlRenderer::Resolve(const PixelRect* opaque) {
    if (!clearPending && !fillPending) return;
    // What is pending is overwritten anyway.
    if (opaque != nullptr && CoversTarget(*opaque)) {
        if (clearPending) ++clearsSkipped;
        clearPending = false;
        fillPending = false;
        return;
    }
    if (clearPending) {
        clearPending = false;
        // The clear ignores the clip rectangle and the blend mode.
        if (!FillIntoFrame({0, 0, pixelWidth, pixelHeight}, clearColor)) {
            SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
            SDL_RenderClear(renderer);
        }
    }
    if (fillPending) FlushFill();
}

void SdlRenderer::FlushFill() {
    fillPending = false;
    const PixelRect whole = Visible({0, 0, pixelWidth, pixelHeight});
    if (whole.Empty() || BlendIntoFrame(whole, pendingFill)) return;
    SetDrawBlending(true);
    const SDL_Rect r{0, 0, pixelWidth, pixelHeight};
    SDL_SetRenderDrawColor(renderer, pendingFill.r, pendingFill.g, pendingFill.b, pendingFill.a);
    SDL_RenderFillRect(renderer, &r);
}

bool SdlRenderer::PrepareTexture(SDL_Texture* texture, UI::Color tint, bool opaqueImage) {
    const bool blend = !(opaqueImage && tint.a == 255);
    const bool alphaMod = tint.a != 255;
    const bool colourMod = (tint.r & tint.g & tint.b) != 255;
    std::uint8_t r = tint.r, g = tint.g, b = tint.b, a = tint.a;
    bool blended = blend;
    if (software) {
        // SDL's software blitter picks its loop by the texture's blend mode and whether colour
        // and alpha are modulated, and plans it again (allocating) whenever that changes. A
        // texture drawn both ways in a frame (a coin image shared by fading particles, an icon
        // tinted in one place only) would change at every draw: once drawn modulated it stays
        // so, an unmodulated draw being a step of 1/255 off, which no eye can tell.
        if (textureModes.size() > 16384) textureModes.clear();
        std::uint8_t& seen = textureModes[texture];
        seen |= (blend ? 1 : 0) | (alphaMod ? 2 : 0) | (colourMod ? 4 : 0);
        blended = (seen & 1) != 0;
        if ((seen & 2) != 0 && a == 255) a = 254;
        if ((seen & 4) != 0 && (r & g & b) == 255) b = 254;
    }
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return !blended;
}

void SdlRenderer::SetDrawBlending(bool on) {
    if (drawBlending == on) return;
    drawBlending = on;
    SDL_SetRenderDrawBlendMode(renderer, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void SdlRenderer::ReleaseTextures(bool all) {
    sprites.ReleaseTextures(all);
    if (!all) return;
    texts.ReleaseTextures();
    rotations.ReleaseTextures();
    textureModes.clear();
}

UI::SpriteId SdlRenderer::FindSprite(std::string_view name) {
    return sprites.Find(name);
}

UI::Vec2 SdlRenderer::SpriteSize(UI::SpriteId sprite) const {
    return sprites.Size(sprite);
}

UI::Insets SdlRenderer::SpriteBorders(UI::SpriteId sprite) const {
    return sprites.Borders(sprite);
}

UI::FontId SdlRenderer::FindFont(std::string_view name) {
    return texts.Find(name);
}

int SdlRenderer::FontPixels(float size) const {
    return std::max(1, Round(size * scale));
}

UI::FontMetrics SdlRenderer::Metrics(UI::FontId font, float size) {
    const auto m = texts.Metrics(font, FontPixels(size));
    return {static_cast<float>(m.Ascent) / scale, static_cast<float>(m.LineSkip) / scale};
}

float SdlRenderer::MeasureText(UI::FontId font, float size, std::string_view utf8) {
    return static_cast<float>(texts.Width(font, FontPixels(size), utf8)) / scale;
}

SdlRenderer::PixelRect SdlRenderer::Snap(const UI::Rect& r) const {
    return {Round(r.x * scale), Round(r.y * scale), Round((r.x + r.w) * scale), Round((r.y + r.h) * scale)};
}

void SdlRenderer::FillRect(const UI::Rect& rect, UI::Color color) {
    if (clippedOut || color.a == 0) return;
    const PixelRect p = Snap(rect);
    if (p.Empty()) return;
    const bool opaque = color.a == 255;
    if (CoversTarget(p)) {
        // A fill of the whole target over the pending clear changes only the clear's colour;
        // translucent ones in a row (dims over dims) are drawn as one.
        if (clearPending) {
            clearColor = opaque ? color : Over(color, clearColor);
            return;
        }
        if (!opaque) {
            pendingFill = fillPending ? Over(color, pendingFill) : color;
            fillPending = true;
            return;
        }
    }
    Resolve(opaque ? &p : nullptr);
    if (software) {
        // SDL's fills are slow on its software renderer: a blended one (even opaque) blends every
        // pixel one at a time, and an unblended one at least 16 pixels wide writes past the
        // cache (streaming stores), which makes all that is drawn over it after slow too.
        const PixelRect v = Visible(p);
        if (v.Empty()) return;
        if (opaque ? FillIntoFrame(v, color)
                   : (v.x1 - v.x0) * (v.y1 - v.y0) >= DirectFillMinPixels && BlendIntoFrame(v, color))
            return;
    }
    SetDrawBlending(!opaque || p.x1 - p.x0 >= 16);
    const SDL_Rect r{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer, &r);
}

SdlRenderer::PixelRect SdlRenderer::Visible(const PixelRect& p) const {
    PixelRect v{std::max(p.x0, 0), std::max(p.y0, 0), std::min(p.x1, pixelWidth), std::min(p.y1, pixelHeight)};
    if (!clips.empty()) {
        const PixelRect& c = clips.back();
        v = {std::max(v.x0, c.x0), std::max(v.y0, c.y0), std::min(v.x1, c.x1), std::min(v.y1, c.y1)};
    }
    return v;
}

SDL_Surface* SdlRenderer::FrameSurface(const PixelRect& within) {
    if (!software || SDL_GetRenderTarget(renderer) != nullptr) return nullptr;
    // The software renderer draws into the window's surface; what it has queued goes first.
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) || surface->w < within.x1 ||
        surface->h < within.y1)
        return nullptr;
    return SDL_RenderFlush(renderer) == 0 ? surface : nullptr;
}

namespace {

std::uint32_t* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

}  // namespace

bool SdlRenderer::FillIntoFrame(const PixelRect& v, UI::Color color) {
    SDL_Surface* surface = FrameSurface(v);
    if (surface == nullptr) return false;
    const Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
    for (int y = v.y0; y < v.y1; ++y) std::fill_n(Row(surface, y) + v.x0, v.x1 - v.x0, pixel);
    return true;
}

bool SdlRenderer::BlendIntoFrame(const PixelRect& v, UI::Color color) {
    SDL_Surface* surface = FrameSurface(v);
    if (surface == nullptr) return false;
    const Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
    std::uint8_t colour[4];
    std::memcpy(colour, &pixel, 4);
    for (int y = v.y0; y < v.y1; ++y)
        SdlBlend::Row(reinterpret_cast<std::uint8_t*>(Row(surface, y) + v.x0), v.x1 - v.x0, colour, color.a);
    return true;
}

void SdlRenderer::DrawText(UI::FontId font, float size, std::string_view utf8, UI::Color color, UI::Vec2 topLeft) {
    if (clippedOut || utf8.empty() || color.a == 0) return;
    const auto image = texts.Render(font, FontPixels(size), utf8);
    if (image.Texture != nullptr) Resolve(nullptr);
    if (image.Texture == nullptr) {
        // No font at all: a box where the text would be, so the screen still shows something.
        FillRect({topLeft.x, topLeft.y, MeasureText(font, size, utf8), size}, UI::Color{255, 0, 255, 128});
        return;
    }
    PrepareTexture(image.Texture, color, false);
    const SDL_Rect dest{Round(topLeft.x * scale), Round(topLeft.y * scale), image.Width, image.Height};
    SDL_RenderCopy(renderer, image.Texture, nullptr, &dest);
}

void SdlRenderer::DrawSprite(const UI::SpriteDraw& draw) {
    if (clippedOut || draw.dest.w <= 0 || draw.dest.h <= 0 || draw.tint.a == 0) return;
    const float amount = Clamp01(draw.fillAmount);
    if (draw.fill != UI::FillMethod::None && amount <= 0) return;
    const bool sliced = !draw.slice.IsZero() && draw.fill == UI::FillMethod::None;
    const UI::Vec2 own = sprites.Size(draw.sprite);
    const PixelRect dest = Snap(draw.dest);
    double degrees = draw.rotationDegrees;

    UI::Insets source = sprites.Borders(draw.sprite);
    if (source.IsZero()) source = draw.slice;
    int wantW = 0;
    int wantH = 0;
    if (sliced) {
        // Rasterized so that the corners land 1:1 on the screen's pixels.
        float k = 1;
        if (source.left > 0)
            k = draw.slice.left / source.left;
        else if (source.top > 0)
            k = draw.slice.top / source.top;
        else if (source.right > 0)
            k = draw.slice.right / source.right;
        else if (source.bottom > 0)
            k = draw.slice.bottom / source.bottom;
        wantW = std::max(1, Round(own.x * scale * k));
        wantH = std::max(1, Round(own.y * scale * k));
    } else {
        // The snapped span, not the rounded size: they differ by a pixel at some positions, and a
        // raster one pixel off is a stretched copy in every frame.
        wantW = std::max(1, dest.x1 - dest.x0);
        wantH = std::max(1, dest.y1 - dest.y0);
        const int turnW = SdlRotationCache::QuantizedSide(wantW), turnH = SdlRotationCache::QuantizedSide(wantH);
        if (degrees != 0 && draw.fill == UI::FillMethod::None && SdlRotationCache::Eligible(turnW, turnH)) {
            const int step = SdlRotationCache::StepOf(degrees, SdlRotationCache::Steps(turnW, turnH));
            // Step 0 too (an upright image of the set), so a spinning sprite needs no other raster.
            if (DrawTurned(draw.sprite, draw, dest, step)) return;
            // Not made yet: within half a step of upright, drawn upright, a plain copy.
            if (step == 0) degrees = 0;
        }
    }
    const auto image = sprites.Texture(draw.sprite, wantW, wantH);
    if (image.Texture == nullptr) return;

    if (draw.fill == UI::FillMethod::Radial360) {
        Resolve(nullptr);
        SDL_SetTextureColorMod(image.Texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(image.Texture, 255);
        SDL_SetTextureBlendMode(image.Texture, SDL_BLENDMODE_BLEND);
        DrawRadial(image.Texture, draw);
        return;
    }
    // An opaque image drawn upright and untranslucent overwrites what is below: no blending.
    const bool opaque = PrepareTexture(image.Texture, draw.tint, image.Opaque && degrees == 0);
    if (sliced) {
        DrawSliced(draw.sprite, image, own, source, draw);
        return;
    }
    const bool whole = draw.fill == UI::FillMethod::None && image.Width == wantW && image.Height == wantH;
    Resolve(opaque && whole ? &dest : nullptr);
    DrawPlain(image.Texture, image.Width, image.Height, draw, dest, degrees);
}

bool SdlRenderer::DrawTurned(UI::SpriteId sprite, const UI::SpriteDraw& draw, const PixelRect& d, int step) {
    const int w = d.x1 - d.x0, h = d.y1 - d.y0;
    const auto turned =
        rotations.Get(sprite, SdlRotationCache::QuantizedSide(w), SdlRotationCache::QuantizedSide(h), step);
    if (turned.Texture == nullptr) return false;
    Resolve(nullptr);
    PrepareTexture(turned.Texture, draw.tint, false);
    // The turned box has the parity of the size it was made at: with the drawn size's, both
    // share their centre exactly; a quantized size may be half a pixel off.
    const auto half = [](int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); };  // floor(v / 2)
    const SDL_Rect dst{d.x0 + half(w - turned.BoxWidth) + turned.OffsetX, d.y0 + half(h - turned.BoxHeight) + turned.OffsetY,
                       turned.Width, turned.Height};
    SDL_RenderCopy(renderer, turned.Texture, nullptr, &dst);
    return true;
}

void SdlRenderer::DrawPlain(SDL_Texture* texture, int texW, int texH, const UI::SpriteDraw& draw, const PixelRect& d,
                            double degrees) {
    const float amount = Clamp01(draw.fillAmount);
    float x0 = static_cast<float>(d.x0), y0 = static_cast<float>(d.y0);
    float x1 = static_cast<float>(d.x1), y1 = static_cast<float>(d.y1);
    const float pivotX = (x0 + x1) / 2;
    const float pivotY = (y0 + y1) / 2;
    int sx = 0, sy = 0, sw = texW, sh = texH;
    // The cut follows the texture's whole pixels, so a raster of the drawn size stays 1:1.
    if (draw.fill == UI::FillMethod::Horizontal) {
        const int kept = Round(static_cast<float>(texW) * amount);
        const float width = (x1 - x0) * static_cast<float>(kept) / static_cast<float>(texW);
        if (draw.fillOrigin == 0) {
            x1 = x0 + width;
        } else {
            x0 = x1 - width;
            sx = texW - kept;
        }
        sw = kept;
    } else if (draw.fill == UI::FillMethod::Vertical) {
        const int kept = Round(static_cast<float>(texH) * amount);
        const float height = (y1 - y0) * static_cast<float>(kept) / static_cast<float>(texH);
        if (draw.fillOrigin == 0) {  // from the bottom
            y0 = y1 - height;
            sy = texH - kept;
        } else {
            y1 = y0 + height;
        }
        sh = kept;
    }
    if (sw <= 0 || sh <= 0) return;
    Copy(texture, sx, sy, sw, sh, x0, y0, x1, y1, degrees, pivotX, pivotY);
}

SdlRenderer::Slices SdlRenderer::SliceLayout(int texW, int texH, UI::Vec2 own, UI::Insets source,
                                             const UI::SpriteDraw& draw) const {
    Slices out;
    // Source borders in texture pixels; never more than the texture.
    const float kx = static_cast<float>(texW) / own.x;
    const float ky = static_cast<float>(texH) / own.y;
    int bl = Round(source.left * kx), br = Round(source.right * kx);
    int bt = Round(source.top * ky), bb = Round(source.bottom * ky);
    if (bl + br > texW) {
        bl = texW * bl / (bl + br);
        br = texW - bl;
    }
    if (bt + bb > texH) {
        bt = texH * bt / (bt + bb);
        bb = texH - bt;
    }
    // Destination borders in whole pixels; a rectangle smaller than its borders shrinks them
    // evenly.
    const int w = out.dest.x1 = Round(draw.dest.Right() * scale) - Round(draw.dest.x * scale);
    const int h = out.dest.y1 = Round(draw.dest.Bottom() * scale) - Round(draw.dest.y * scale);
    out.dest.x0 = 0;
    out.dest.y0 = 0;
    int dl = Round(draw.slice.left * scale), dr = Round(draw.slice.right * scale);
    int dt = Round(draw.slice.top * scale), db = Round(draw.slice.bottom * scale);
    if (dl + dr > w) {
        dl = dl + dr > 0 ? w * dl / (dl + dr) : 0;
        dr = w - dl;
    }
    if (dt + db > h) {
        dt = dt + db > 0 ? h * dt / (dt + db) : 0;
        db = h - dt;
    }
    out.dx = {0, dl, w - dr, w};
    out.dy = {0, dt, h - db, h};
    out.sx = {0, bl, texW - br, texW};
    out.sy = {0, bt, texH - bb, texH};
    return out;
}

void SdlRenderer::DrawPieces(SDL_Texture* texture, const Slices& slices, int originX, int originY, double degrees,
                             float pivotX, float pivotY) {
    const auto& [sx, sy, dx, dy, dest] = slices;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (sx[i + 1] <= sx[i] || sy[j + 1] <= sy[j]) continue;
            Copy(texture, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], static_cast<float>(originX + dx[i]),
                 static_cast<float>(originY + dy[j]), static_cast<float>(originX + dx[i + 1]),
                 static_cast<float>(originY + dy[j + 1]), degrees, pivotX, pivotY);
        }
}

void SdlRenderer::DrawSliced(UI::SpriteId sprite, const SdlSpriteCache::Image& image, UI::Vec2 own, UI::Insets source,
                             const UI::SpriteDraw& draw) {
    const Slices slices = SliceLayout(image.Width, image.Height, own, source, draw);
    const int w = slices.dest.x1, h = slices.dest.y1;
    if (w <= 0 || h <= 0) return;
    const int x0 = Round(draw.dest.x * scale), y0 = Round(draw.dest.y * scale);
    const float pivotX = static_cast<float>(x0) + static_cast<float>(w) / 2;
    const float pivotY = static_cast<float>(y0) + static_cast<float>(h) / 2;
    // Nine pieces, five of them stretched, every frame would cost nine blits (and, on the
    // software renderer, allocations for each stretched one): a size drawn steadily is composed
    // once into its own texture and drawn 1:1.
    const SdlSpriteCache::Key key{sprite, w, h, slices.dx[1], slices.dy[1], w - slices.dx[2], h - slices.dy[2]};
    SdlSpriteCache::Image composed;
    if (!sprites.Find(key, composed)) {
        if (sprites.Miss(key) >= SdlSpriteCache::MissesBeforeExact && Compose(image.Texture, slices, composed)) {
            composed.Opaque = image.Opaque;
            sprites.Keep(key, composed);
        } else {
            Resolve(nullptr);
            DrawPieces(image.Texture, slices, x0, y0, draw.rotationDegrees, pivotX, pivotY);
            return;
        }
    }
    Resolve(nullptr);
    PrepareTexture(composed.Texture, draw.tint, composed.Opaque && draw.rotationDegrees == 0);
    Copy(composed.Texture, 0, 0, w, h, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + w),
         static_cast<float>(y0 + h), draw.rotationDegrees, pivotX, pivotY);
}

bool SdlRenderer::Compose(SDL_Texture* source, const Slices& slices, SdlSpriteCache::Image& out) {
    const int w = slices.dest.x1, h = slices.dest.y1;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, target) != 0) {
        SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    DrawPieces(source, slices, 0, 0, 0, 0, 0);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    drawBlending = true;
    // A change of target resets the clip rectangle.
    ApplyClip();
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    out = {target, w, h};
    return true;
}

void SdlRenderer::Copy(SDL_Texture* texture, int sx, int sy, int sw, int sh, float dx0, float dy0, float dx1, float dy1,
                       double degrees, float pivotX, float pivotY) {
    const SDL_Rect src{sx, sy, sw, sh};
    if (degrees == 0) {
        const int x0 = Round(dx0), y0 = Round(dy0), x1 = Round(dx1), y1 = Round(dy1);
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopy(renderer, texture, &src, &dst);
        return;
    }
    if (dx1 <= dx0 || dy1 <= dy0) return;
    const SDL_FRect dst{dx0, dy0, dx1 - dx0, dy1 - dy0};
    const SDL_FPoint center{pivotX - dx0, pivotY - dy0};
    SDL_RenderCopyExF(renderer, texture, &src, &dst, degrees, &center, SDL_FLIP_NONE);
}

void SdlRenderer::DrawRadial(SDL_Texture* texture, const UI::SpriteDraw& draw) {
    constexpr float Tau = 2 * std::numbers::pi_v<float>;
    const float amount = Clamp01(draw.fillAmount);
    const float x0 = draw.dest.x * scale, y0 = draw.dest.y * scale;
    const float w = draw.dest.w * scale, h = draw.dest.h * scale;
    const float cx = x0 + w / 2, cy = y0 + h / 2;
    const float hw = w / 2, hh = h / 2;
    // Angles run clockwise from the top ("clock" angles); the visible wedge is [lo, hi].
    const float lo = draw.fillOrigin == 0 ? 0 : Tau * (1 - amount);
    const float hi = draw.fillOrigin == 0 ? Tau * amount : Tau;
    const float corner = std::atan2(hw, hh);
    const float corners[4] = {corner, Tau / 2 - corner, Tau / 2 + corner, Tau - corner};

    // The wedge's outline on the rectangle: its two ends and the corners between them, so every
    // triangle's outer edge lies on one side of the rectangle.
    float angles[6];
    int count = 0;
    angles[count++] = lo;
    for (float c : corners)
        if (c > lo && c < hi) angles[count++] = c;
    angles[count++] = hi;

    const float radians = static_cast<float>(draw.rotationDegrees) * std::numbers::pi_v<float> / 180;
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    const SDL_Color color{draw.tint.r, draw.tint.g, draw.tint.b, draw.tint.a};
    auto vertex = [&](float px, float py) {
        const float ox = px - cx, oy = py - cy;
        return SDL_Vertex{{cx + ox * cosR - oy * sinR, cy + ox * sinR + oy * cosR},
                          color,
                          // SDL rejects the whole call for a coordinate a rounding error outside 0..1.
                          {Clamp01(w > 0 ? (px - x0) / w : 0), Clamp01(h > 0 ? (py - y0) / h : 0)}};
    };
    SDL_Vertex vertices[7];
    vertices[0] = vertex(cx, cy);
    for (int i = 0; i < count; ++i) {
        const float dx = std::sin(angles[i]);
        const float dy = -std::cos(angles[i]);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        vertices[i + 1] = vertex(cx + dx * t, cy + dy * t);
    }
    int indices[15];
    int n = 0;
    for (int i = 1; i < count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    if (n > 0) SDL_RenderGeometry(renderer, texture, vertices, count + 1, indices, n);
}

void SdlRenderer::PushClip(const UI::Rect& rect) {
    // A pending fill belongs under the clip it was drawn with (the clear ignores clips).
    if (fillPending) FlushFill();
    PixelRect p = Snap(rect);
    if (!clips.empty()) {
        const PixelRect& top = clips.back();
        p = {std::max(p.x0, top.x0), std::max(p.y0, top.y0), std::min(p.x1, top.x1), std::min(p.y1, top.y1)};
    }
    clips.push_back(p);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (fillPending) FlushFill();
    if (!clips.empty()) clips.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (clips.empty()) {
        clippedOut = false;
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const PixelRect& p = clips.back();
    // An empty intersection draws nothing; SDL is not asked, as it may read it as "no clip".
    clippedOut = p.Empty();
    if (clippedOut) return;
    const SDL_Rect r{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    SDL_RenderSetClipRect(renderer, &r);
}

}  // namespace Engine
