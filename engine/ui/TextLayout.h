// TextLayout: turns a text with rich-text tags into positioned runs of one style each, for one
// box, font and size: tags parsed, lines wrapped at word boundaries, the size shrunk to fit
// (best fit) and the last line cut with an ellipsis when even the smallest size overflows.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (red, white, ...; quotes allowed) and
// <b> with their closing tags, nesting; anything else that looks like a tag is shown as text.
// Text is UTF-8; lines never break inside a code point. Buffers are reused, so laying out the
// same shape again allocates nothing once they have grown. Main thread only (it measures
// through the renderer).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/IRenderer.h"

namespace Engine::UI {

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class TextLayout {
public:
    struct Settings {
        FontId regular = 0;
        FontId bold = 0;
        float size = 16;
        // Best fit tries sizes from `size` down to `minSize` in 1-point steps.
        bool bestFit = false;
        float minSize = 14;
        bool wrap = true;
        float lineSpacing = 1;  // multiplies the font's line height
        TextAnchor alignment = TextAnchor::UpperLeft;
        // Overflowing text ends in "…"; otherwise it overflows the box.
        bool ellipsis = true;
        // Box in points; a width or height <= 0 is unbounded on that axis.
        Vec2 box;
        bool operator==(const Settings&) const = default;
    };

    struct Run {
        std::uint32_t start = 0;  // into Plain(), or the ellipsis
        std::uint32_t length = 0;
        std::uint16_t span = 0;
        bool ellipsis = false;
        FontId font = 0;
        Vec2 position;  // top-left of the line box, relative to the box
        float width = 0;
    };

    struct Span {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        Color color;
        bool hasColor = false;
        bool bold = false;
    };

    static constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

    // Parses the tags (rich = false keeps them as text).
    void SetSource(std::string_view text, bool rich);
    // Lays out at the settings; runs and sizes are valid until the next call.
    void Build(IRenderer& renderer, const Settings& settings);

    // The text without its tags.
    const std::string& Plain() const { return plain; }
    std::span<const Span> Spans() const { return spans; }
    std::span<const Run> Runs() const { return runs; }
    std::string_view RunText(const Run& run) const {
        return run.ellipsis ? Ellipsis : std::string_view(plain).substr(run.start, run.length);
    }
    // The colour a run is drawn in (its tag's, or `base`).
    Color RunColor(const Run& run, Color base) const;

    float FontSize() const { return fontSize; }
    bool Truncated() const { return truncated; }
    std::size_t LineCount() const { return lines.size(); }
    // Width of the widest line and height of all lines at the final size.
    Vec2 Extent() const { return extent; }

    // The size the text wants: its widest unwrapped line, or its height wrapped at `width`.
    float PreferredWidth(IRenderer& renderer, Settings settings);
    float PreferredHeight(IRenderer& renderer, Settings settings);

    // Measures with fixed metrics when there is no display (0.5 x size per code point, lines of
    // 1.2 x size), so a headless game run still lays out.
    static IRenderer& FallbackRenderer();

private:
    struct Line {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        float width = 0;
        bool ellipsis = false;
    };

    float Measure(IRenderer& r, std::uint32_t start, std::uint32_t end, float size) const;
    void BreakLines(IRenderer& r, const Settings& s, float size, bool wrap);
    float LinesHeight(float lineHeight, float spacing) const;
    void Truncate(IRenderer& r, const Settings& s, float size, float lineHeight);
    void MakeRuns(IRenderer& r, const Settings& s, float size, float lineHeight);
    FontId FontOf(const Span& span) const { return span.bold ? boldFont : regularFont; }

    std::string plain;
    std::vector<Span> spans;
    std::vector<Line> lines;
    std::vector<Run> runs;
    std::vector<Span> stack;
    FontId regularFont = 0;
    FontId boldFont = 0;
    float fontSize = 0;
    bool truncated = false;
    Vec2 extent;
};

}  // namespace Engine::UI
