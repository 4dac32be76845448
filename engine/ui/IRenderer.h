// IRenderer: what the widgets draw through. A driver implements it (engine/sdl with SDL's
// renderer; engine/headless records the calls for tests).
//
// Everything is in logical points; the driver scales to pixels. Sprites and fonts are looked up
// by name once (FindSprite / FindFont) and drawn by id every frame, so a steady frame does no
// string work and allocates nothing: the driver rasterizes each sprite once per drawn pixel size
// and renders each (font, size, text, colour) once, and keeps both.
// A missing or broken sprite or font logs one line naming the file and yields an id that draws a
// visible placeholder (magenta checker) or the fallback font; it never fails.
// Main thread only; draw calls are valid only between the driver's BeginFrame and EndFrame.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ui/Geometry.h"

namespace Engine::UI {

using SpriteId = std::int32_t;
using FontId = std::int32_t;

// How an image is cut by its fill amount (as a progress bar or a radial cooldown is).
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };
// Horizontal: 0 = from the left, 1 = from the right. Vertical: 0 = from the bottom, 1 = from the
// top. Radial360: 0 = starts at the top, clockwise; 1 = starts at the top, counter-clockwise.
using FillOrigin = std::uint8_t;

struct SpriteDraw {
    SpriteId sprite = 0;
    Rect dest;
    Color tint;
    // Nine-slice borders in points of `dest`: the corners keep their size, edges and centre
    // stretch. Zero insets stretch the whole sprite.
    Insets slice;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    FillOrigin fillOrigin = 0;
    float rotationDegrees = 0;  // about the centre of dest, clockwise
};

struct FontMetrics {
    float ascent = 0;      // baseline below the top of a line, in points
    float lineHeight = 0;  // distance between two baselines, in points
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // `name` is a file under content/art without extension ("panel_frame" -> panel_frame.svg or
    // .png). The same name always gives the same id.
    virtual SpriteId FindSprite(std::string_view name) = 0;
    // The sprite's own size in points (its SVG view box or PNG pixels at 1x); the placeholder
    // is 64x64.
    virtual Vec2 SpriteSize(SpriteId sprite) const = 0;
    // The sprite's nine-slice borders as its art declares them (zero when it has none):
    // content/art/sprites.json maps a sprite name to {"slice": [left, top, right, bottom]} in the
    // sprite's own points.
    virtual Insets SpriteBorders(SpriteId sprite) const = 0;

    // `name` is a family of the art direction ("title" = EB Garamond bold, "body" = Lato,
    // "bold" = Lato Bold); unknown names fall back to the body font with one warning.
    virtual FontId FindFont(std::string_view name) = 0;
    virtual FontMetrics Metrics(FontId font, float size) = 0;
    // Width in points of one line of UTF-8 text (no tags, no line breaks).
    virtual float MeasureText(FontId font, float size, std::string_view utf8) = 0;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void DrawSprite(const SpriteDraw& draw) = 0;
    // One run of one line: no tags, no line breaks; `topLeft` is the top of the line box.
    virtual void DrawText(FontId font, float size, std::string_view utf8, Color color, Vec2 topLeft) = 0;

    // Clip rectangles nest: each is intersected with the one below.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
};

}  // namespace Engine::UI
