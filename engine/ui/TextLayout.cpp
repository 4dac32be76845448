/*
 * Turns tagged text into positioned, single-style runs in two stages. SetSource strips the tags
 * into plain text plus a list of style spans, which stay valid until the next source. Build then
 * breaks the text into lines, repeating at smaller sizes under best fit, cuts what still overflows
 * and intersects lines with spans to make the runs. The stages hand over through the shared lines
 * buffer, so their order matters. The Preferred functions reuse that buffer and the font ids
 * without making runs, so a Build has to follow before lines and runs agree again.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr NamedColor NamedColors[] = {
    {"white", {255, 255, 255, 255}},  {"black", {0, 0, 0, 255}},        {"red", {255, 0, 0, 255}},
    {"green", {0, 128, 0, 255}},      {"blue", {0, 0, 255, 255}},       {"yellow", {255, 235, 4, 255}},
    {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},   {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},   {"cyan", {0, 255, 255, 255}},     {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},  {"fuchsia", {255, 0, 255, 255}},  {"lime", {0, 255, 0, 255}},
    {"brown", {165, 42, 42, 255}},    {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},
    {"olive", {128, 128, 0, 255}},    {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},
    {"darkblue", {0, 0, 160, 255}},   {"lightblue", {173, 216, 230, 255}},
};

// Accepts a hex value starting with # or a name from the table, matched with exact case, after
// removing one pair of matching quotes. The length test keeps a lone quote from counting as both
// ends of a pair. On false the caller must ignore out.
bool ParseColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        bool ok = false;
        out = Color::FromHex(value, &ok);
        return ok;
    }
    for (const NamedColor& n : NamedColors)
        if (n.name == value) {
            out = n.color;
            return true;
        }
    return false;
}

// UTF-8 bytes after the first of a code point have the form 10xxxxxx; stepping over them keeps
// cuts on code point boundaries.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

class Fallback final : public IRenderer {
public:
    SpriteId FindSprite(std::string_view) override { return 0; }
    Vec2 SpriteSize(SpriteId) const override { return {64, 64}; }
    Insets SpriteBorders(SpriteId) const override { return {}; }
    FontId FindFont(std::string_view) override { return 0; }
    FontMetrics Metrics(FontId, float size) override { return {0.9f * size, 1.2f * size}; }
    float MeasureText(FontId, float size, std::string_view utf8) override {
        return 0.5f * size * static_cast<float>(CodePoints(utf8));
    }
    void FillRect(const Rect&, Color) override {}
    void DrawSprite(const SpriteDraw&) override {}
    void DrawText(FontId, float, std::string_view, Color, Vec2) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}
};

}  // namespace

// One shared instance, created on first use. Its address stays the same, which callers that cache
// by renderer pointer rely on.
IRenderer& TextLayout::FallbackRenderer() {
    static Fallback fallback;
    return fallback;
}

// The open span, current, grows with plain until a tag changes the style; flush then closes it and
// starts the next at the same offset. The spans are therefore in order, not empty, and cover plain
// without gaps, which Measure and MakeRuns depend on. For example, a<b>b</b>c gives the plain text
// abc and the spans 0-1, 1-2 (bold) and 2-3.
void TextLayout::SetSource(std::string_view text, bool rich) {
    plain.clear();
    spans.clear();
    stack.clear();
    Span current;
    auto flush = [this, &current] {
        const auto end = static_cast<std::uint32_t>(plain.size());
        if (end > current.start) {
            current.end = end;
            spans.push_back(current);
        }
        current.start = end;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (rich && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    flush();
                    stack.push_back(current);
                    current.bold = true;
                } else if (tag.starts_with("color=")) {
                    Color c;
                    // Parsed before flush, so a bad colour leaves the spans and the stack
                    // untouched and the tag is shown as text.
                    if (ParseColor(tag.substr(6), c)) {
                        flush();
                        stack.push_back(current);
                        current.color = c;
                        current.hasColor = true;
                    } else {
                        known = false;
                    }
                } else if ((tag == "/b" || tag == "/color") && !stack.empty()) {
                    flush();
                    // Only the style is restored; the start offset must stay where flush has just
                    // put it.
                    const Span saved = stack.back();
                    stack.pop_back();
                    current.color = saved.color;
                    current.hasColor = saved.hasColor;
                    current.bold = saved.bold;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown tag only its < is copied here and scanning resumes right after it, so in
        // <x<b> the inner <b> still takes effect.
        plain.push_back(text[i]);
        ++i;
    }
    flush();
}

Color TextLayout::RunColor(const Run& run, Color base) const {
    if (run.span >= spans.size() || !spans[run.span].hasColor) return base;
    const Color c = spans[run.span].color;
    // The tag's alpha is scaled by the label's, so fading the label fades coloured runs too.
    // Adding 127 rounds to nearest: 128 over 129 is 64.75 and gives 65.
    return {c.r, c.g, c.b, static_cast<std::uint8_t>((c.a * base.a + 127) / 255)};
}

// Sums the range span by span, because each piece may use a different font. The early break relies
// on the spans being in order.
float TextLayout::Measure(IRenderer& r, std::uint32_t start, std::uint32_t end, float size) const {
    float width = 0;
    for (const Span& span : spans) {
        if (span.end <= start) continue;
        if (span.start >= end) break;
        const std::uint32_t a = std::max(start, span.start);
        const std::uint32_t b = std::min(end, span.end);
        if (b > a) width += r.MeasureText(FontOf(span), size, std::string_view(plain).substr(a, b - a));
    }
    return width;
}

// Greedy wrapping: width tracks the line so far, spaces included, and a word that would pass the
// box width starts a new line. Empty text gives no lines, while a trailing newline gives an empty
// last line. The wrap argument overrides s.wrap, so PreferredWidth can measure unwrapped.
void TextLayout::BreakLines(IRenderer& r, const Settings& s, float size, bool wrap) {
    lines.clear();
    const auto n = static_cast<std::uint32_t>(plain.size());
    if (n == 0) return;
    const float maxWidth = s.box.x;
    const bool bounded = wrap && maxWidth > 0;
    std::uint32_t lineStart = 0;
    std::uint32_t pos = 0;
    float width = 0;
    auto finish = [&](std::uint32_t end) {
        // Trailing spaces are dropped and the rest measured again, so they neither widen the line
        // nor shift its alignment.
        std::uint32_t e = end;
        while (e > lineStart && plain[e - 1] == ' ') --e;
        lines.push_back(Line{lineStart, e, Measure(r, lineStart, e, size), false});
    };
    auto hasWord = [&](std::uint32_t a, std::uint32_t b) {
        for (std::uint32_t i = a; i < b; ++i)
            if (plain[i] != ' ') return true;
        return false;
    };
    while (pos < n) {
        const char c = plain[pos];
        if (c == '\n') {
            finish(pos);
            lineStart = ++pos;
            width = 0;
            continue;
        }
        if (c == ' ') {
            width += Measure(r, pos, pos + 1, size);
            ++pos;
            continue;
        }
        std::uint32_t wordEnd = pos;
        while (wordEnd < n && plain[wordEnd] != ' ' && plain[wordEnd] != '\n') ++wordEnd;
        const float wordWidth = Measure(r, pos, wordEnd, size);
        // Without hasWord, leading spaces followed by a wide word would be finished as an empty
        // line of their own.
        if (bounded && width + wordWidth > maxWidth && hasWord(lineStart, pos)) {
            finish(pos);
            lineStart = pos;
            width = 0;
        }
        if (bounded && width + wordWidth > maxWidth) {
            // A word longer than the line is cut between code points.
            while (pos < wordEnd) {
                std::uint32_t cut = pos;
                while (cut < wordEnd) {
                    std::uint32_t next = cut + 1;
                    while (next < wordEnd && IsContinuation(plain[next])) ++next;
                    // The cut > pos test lets at least one code point through per line; a box
                    // narrower than a glyph would otherwise loop forever. At 8 units per code
                    // point and a width of 40, a 12-letter word becomes 5, 5 and 2.
                    if (cut > pos && width + Measure(r, pos, next, size) > maxWidth) break;
                    cut = next;
                }
                if (cut >= wordEnd) {
                    // The tail of the word stays on the open line, so following words can still
                    // join it.
                    width += Measure(r, pos, wordEnd, size);
                    pos = wordEnd;
                    break;
                }
                finish(cut);
                lineStart = pos = cut;
                width = 0;
            }
            continue;
        }
        width += wordWidth;
        pos = wordEnd;
    }
    finish(n);
}

// Spacing applies between lines, not to the first: 3 lines of height 20 at spacing 1.5 take 20 + 2
// * 30 = 80. The empty check also keeps size() - 1 from wrapping around.
float TextLayout::LinesHeight(float lineHeight, float spacing) const {
    if (lines.empty()) return 0;
    return lineHeight + static_cast<float>(lines.size() - 1) * lineHeight * spacing;
}

// Drops the lines that do not fit the height and marks the last one kept, then shortens each
// marked or overwide line until it fits together with its ellipsis.
void TextLayout::Truncate(IRenderer& r, const Settings& s, float size, float lineHeight) {
    if (s.box.y > 0 && LinesHeight(lineHeight, s.lineSpacing) > s.box.y + 0.01f) {
        const float step = lineHeight * s.lineSpacing;
        // Counts the further lines that fit below the first: a box of 50 with lines of 20 at
        // spacing 1 gives 1.5, so two lines stay. The small addition below keeps an exact fit from
        // being rounded down, and one line is kept however low the box is.
        const float room = (s.box.y - lineHeight) / (step > 0 ? step : 1);
        const auto keep = static_cast<std::size_t>(std::max(1.0f, 1.0f + std::floor(room + 1e-4f)));
        if (lines.size() > keep) {
            lines.resize(keep);
            lines.back().ellipsis = true;
        }
    }
    for (Line& line : lines) {
        if (!line.ellipsis && (s.box.x <= 0 || line.width <= s.box.x + 0.01f)) continue;
        truncated = true;
        line.ellipsis = true;
        if (s.box.x <= 0) continue;
        // The ellipsis takes the style of the last character it follows.
        const Span* last = spans.empty() ? nullptr : &spans.front();
        // The start + 1 lets an empty line still find the span that begins at its start.
        for (const Span& span : spans)
            if (span.start < std::max(line.end, line.start + 1)) last = &span;
        const FontId font = last != nullptr ? FontOf(*last) : regularFont;
        const float ellipsisWidth = r.MeasureText(font, size, Ellipsis);
        std::uint32_t end = line.end;
        // Removes one whole code point per pass: after the step back, the inner loop moves on to
        // its first byte. At 8 units per code point and a width of 40, abcdefgh keeps abcd plus
        // the ellipsis.
        while (end > line.start && Measure(r, line.start, end, size) + ellipsisWidth > s.box.x + 0.01f) {
            --end;
            while (end > line.start && IsContinuation(plain[end])) --end;
        }
        while (end > line.start && plain[end - 1] == ' ') --end;
        line.end = end;
        line.width = Measure(r, line.start, end, size) + ellipsisWidth;
    }
    for (const Line& line : lines) truncated = truncated || line.ellipsis;
}

void TextLayout::MakeRuns(IRenderer& r, const Settings& s, float size, float lineHeight) {
    runs.clear();
    const float totalHeight = LinesHeight(lineHeight, s.lineSpacing);
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    extent = {widest, totalHeight};
    // On an unbounded axis the text's own extent stands in for the box, so lines still align
    // against the widest one.
    const float boxWidth = s.box.x > 0 ? s.box.x : widest;
    const float boxHeight = s.box.y > 0 ? s.box.y : totalHeight;
    // The anchors are listed row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
    // Reordering the enum would break this.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    const float top = row == 0 ? 0 : (row == 1 ? (boxHeight - totalHeight) / 2 : boxHeight - totalHeight);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = column == 0 ? 0 : (column == 1 ? (boxWidth - line.width) / 2 : boxWidth - line.width);
        const float y = top + static_cast<float>(li) * lineHeight * s.lineSpacing;
        std::uint16_t lastSpan = 0;
        for (std::size_t si = 0; si < spans.size(); ++si) {
            const Span& span = spans[si];
            if (span.end <= line.start) continue;
            if (span.start >= line.end) break;
            const std::uint32_t a = std::max(line.start, span.start);
            const std::uint32_t b = std::min(line.end, span.end);
            if (b <= a) continue;
            const float w = r.MeasureText(FontOf(span), size, std::string_view(plain).substr(a, b - a));
            runs.push_back(Run{a, b - a, static_cast<std::uint16_t>(si), false, FontOf(span), {x, y}, w});
            lastSpan = static_cast<std::uint16_t>(si);
            x += w;
        }
        if (line.ellipsis) {
            // A line cut down to nothing emits no run that could set lastSpan, so the style comes
            // from the last span starting at or before it.
            if (line.end == line.start)
                for (std::size_t si = 0; si < spans.size(); ++si)
                    if (spans[si].start <= line.start) lastSpan = static_cast<std::uint16_t>(si);
            const FontId font = spans.empty() ? regularFont : FontOf(spans[lastSpan]);
            const float w = r.MeasureText(font, size, Ellipsis);
            runs.push_back(Run{0, static_cast<std::uint32_t>(Ellipsis.size()), lastSpan, true, font, {x, y}, w});
        }
    }
}

// Tries sizes until the text fits or the minimum is reached, breaking lines afresh each time
// because widths change with the size. Line height comes from the regular font for all lines.
void TextLayout::Build(IRenderer& r, const Settings& s) {
    regularFont = s.regular;
    boldFont = s.bold;
    truncated = false;
    // Without best fit the minimum equals the size, so one pass runs. The min keeps a label
    // already below minSize at its own size.
    const float minSize = s.bestFit ? std::min(s.minSize, s.size) : s.size;
    float size = s.size;
    float lineHeight = 0;
    bool fits = false;
    while (true) {
        lineHeight = r.Metrics(regularFont, size).lineHeight;
        BreakLines(r, s, size, s.wrap);
        float widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        // The 0.01 slack absorbs float rounding and matches the one in Truncate, so both agree on
        // what overflows.
        fits = (s.box.y <= 0 || LinesHeight(lineHeight, s.lineSpacing) <= s.box.y + 0.01f) &&
               (s.box.x <= 0 || widest <= s.box.x + 0.01f);
        if (fits || size <= minSize) break;
        // Clamped so the minimum itself is tried: 15.5 with a minimum of 14 goes 15.5, 14.5, 14.
        size = std::max(minSize, size - 1.0f);
    }
    fontSize = size;
    if (!fits && s.ellipsis) Truncate(r, s, size, lineHeight);
    MakeRuns(r, s, size, lineHeight);
}

// Breaks only at newlines and measures at the full size, ignoring best fit.
float TextLayout::PreferredWidth(IRenderer& r, Settings s) {
    regularFont = s.regular;
    boldFont = s.bold;
    BreakLines(r, s, s.size, false);
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    return widest;
}

float TextLayout::PreferredHeight(IRenderer& r, Settings s) {
    regularFont = s.regular;
    boldFont = s.bold;
    BreakLines(r, s, s.size, s.wrap);
    return LinesHeight(r.Metrics(regularFont, s.size).lineHeight, s.lineSpacing);
}

}  // namespace Engine::UI
