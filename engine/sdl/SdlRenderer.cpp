#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/EngineLog.h"

namespace Engine {

namespace {

int Round(float v) {
    return static_cast<int>(std::lround(v));
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& contentDir)
    : renderer(renderer), sprites(renderer, contentDir / "art"), texts(renderer, contentDir / "fonts") {
    clips.reserve(32);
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
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() {
    if (!clips.empty()) {
        EngineLog::Warning("render: " + std::to_string(clips.size()) +
                           " clip rectangle(s) still pushed at the end of the frame");
        clips.clear();
        ApplyClip();
    }
}

void SdlRenderer::ReleaseTextures(bool all) {
    sprites.ReleaseTextures(all);
    if (all) texts.ReleaseTextures();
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
    const SDL_Rect r{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer, &r);
}

void SdlRenderer::DrawText(UI::FontId font, float size, std::string_view utf8, UI::Color color, UI::Vec2 topLeft) {
    if (clippedOut || utf8.empty() || color.a == 0) return;
    const auto image = texts.Render(font, FontPixels(size), utf8);
    if (image.Texture == nullptr) {
        // No font at all: a box where the text would be, so the screen still shows something.
        FillRect({topLeft.x, topLeft.y, MeasureText(font, size, utf8), size}, UI::Color{255, 0, 255, 128});
        return;
    }
    SDL_SetTextureColorMod(image.Texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(image.Texture, color.a);
    const SDL_Rect dest{Round(topLeft.x * scale), Round(topLeft.y * scale), image.Width, image.Height};
    SDL_RenderCopy(renderer, image.Texture, nullptr, &dest);
}

void SdlRenderer::DrawSprite(const UI::SpriteDraw& draw) {
    if (clippedOut || draw.dest.w <= 0 || draw.dest.h <= 0 || draw.tint.a == 0) return;
    const float amount = Clamp01(draw.fillAmount);
    if (draw.fill != UI::FillMethod::None && amount <= 0) return;
    const bool sliced = !draw.slice.IsZero() && draw.fill == UI::FillMethod::None;
    const UI::Vec2 own = sprites.Size(draw.sprite);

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
        wantW = std::max(1, Round(draw.dest.w * scale));
        wantH = std::max(1, Round(draw.dest.h * scale));
    }
    const auto image = sprites.Texture(draw.sprite, wantW, wantH);
    if (image.Texture == nullptr) return;

    if (draw.fill == UI::FillMethod::Radial360) {
        SDL_SetTextureColorMod(image.Texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(image.Texture, 255);
        DrawRadial(image.Texture, draw);
        return;
    }
    SDL_SetTextureColorMod(image.Texture, draw.tint.r, draw.tint.g, draw.tint.b);
    SDL_SetTextureAlphaMod(image.Texture, draw.tint.a);
    if (sliced) {
        DrawSliced(draw.sprite, image, own, source, draw);
        return;
    }
    const PixelRect dest{Round(draw.dest.x * scale), Round(draw.dest.y * scale), Round(draw.dest.Right() * scale),
                         Round(draw.dest.Bottom() * scale)};
    DrawPlain(image.Texture, image.Width, image.Height, draw, dest);
}

void SdlRenderer::DrawPlain(SDL_Texture* texture, int texW, int texH, const UI::SpriteDraw& draw, const PixelRect& d) {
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
    Copy(texture, sx, sy, sw, sh, x0, y0, x1, y1, draw.rotationDegrees, pivotX, pivotY);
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
            sprites.Keep(key, composed);
        } else {
            DrawPieces(image.Texture, slices, x0, y0, draw.rotationDegrees, pivotX, pivotY);
            return;
        }
    }
    SDL_SetTextureColorMod(composed.Texture, draw.tint.r, draw.tint.g, draw.tint.b);
    SDL_SetTextureAlphaMod(composed.Texture, draw.tint.a);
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
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    DrawPieces(source, slices, 0, 0, 0, 0, 0);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
    PixelRect p = Snap(rect);
    if (!clips.empty()) {
        const PixelRect& top = clips.back();
        p = {std::max(p.x0, top.x0), std::max(p.y0, top.y0), std::min(p.x1, top.x1), std::min(p.y1, top.y1)};
    }
    clips.push_back(p);
    ApplyClip();
}

void SdlRenderer::PopClip() {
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
