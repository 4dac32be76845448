/*
 * Tests text layout on its own against a headless renderer, and then the text widget that draws
 * through it. The layout tests feed a source string and settings to one reusable layout and check
 * the lines, positions, sizes or colours of the runs it produces. Because glyph widths are a fixed
 * share of the font size, each expected break and offset can be worked out by hand. The widget
 * tests read the recorded draw calls and check that an unchanged text costs no allocation.
 */
#include <gtest/gtest.h>

#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

// Fixed metrics: each code point is 0.5 x size wide, lines are 1.2 x size.
class TextLayoutTest : public ::testing::Test {
protected:
    // Lays the text out and returns what each line shows, joining the runs that share a line. The
    // settings are taken by value, so adding the fonts does not alter the caller's copy, while the
    // layout keeps its result for further checks.
    std::vector<std::string> Lines(std::string_view text, TextLayout::Settings s, bool rich = true) {
        layout.SetSource(text, rich);
        s.regular = renderer.FindFont("body");
        s.bold = renderer.FindFont("bold");
        layout.Build(renderer, s);
        std::vector<std::string> lines;
        // The start value must differ from the first run's y. Otherwise no line would be added and
        // lines.back() would be called on an empty vector.
        float lastY = -1;
        for (const TextLayout::Run& run : layout.Runs()) {
            // Runs of one line have the same y, so a change of y marks a new line even when a line
            // consists of several runs.
            if (run.position.y != lastY) lines.emplace_back();
            lastY = run.position.y;
            lines.back() += layout.RunText(run);
        }
        return lines;
    }
    // A width or height of 0 leaves that direction unlimited: Box(100, 0) wraps at 100 but accepts
    // any number of lines.
    static TextLayout::Settings Box(float w, float h, float size = 20) {
        TextLayout::Settings s;
        s.size = size;
        s.box = {w, h};
        return s;
    }
    Engine::HeadlessRenderer renderer;
    TextLayout layout;
};

TEST_F(TextLayoutTest, WrapsAtWordsAndCutsWordsLongerThanALine) {
    // 10 points a character at 20: 10 characters a line.
    EXPECT_EQ(Lines("the quick brown fox", Box(100, 0)), (std::vector<std::string>{"the quick", "brown fox"}));
    // The space at which a line wraps is dropped, but spaces within a line are kept, here both of
    // them.
    EXPECT_EQ(Lines("a\nb  c", Box(100, 0)), (std::vector<std::string>{"a", "b  c"}));
    // A word of 16 characters is cut after 10. The remaining 6 start the next line, where the
    // space and "xy" still fit.
    EXPECT_EQ(Lines("abcdefghijklmnop xy", Box(100, 0)), (std::vector<std::string>{"abcdefghij", "klmnop xy"}));
    // Accents are one code point each and never split.
    EXPECT_EQ(Lines("canción ñandú áéíóú", Box(100, 0)), (std::vector<std::string>{"canción", "ñandú", "áéíóú"}));
    // Eleven two-byte characters: counting bytes would break the line after five of them.
    EXPECT_EQ(Lines("ñññññññññññ", Box(100, 0)), (std::vector<std::string>{"ññññññññññ", "ñ"}));
    TextLayout::Settings noWrap = Box(0, 0);
    noWrap.wrap = false;
    EXPECT_EQ(Lines("the quick brown fox", noWrap), (std::vector<std::string>{"the quick brown fox"}));
}

// Positions are checked on the runs directly, since Lines returns just the text. The offsets
// follow from the free space: (100 - 20) / 2 = 40 and 80 across, (100 - 48) / 2 = 26 and 100 - 48
// = 52 down.
TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        Vec2 first;
    };
    // "ab cd" in a 100x100 box at 20: two lines of 20 wide, 24 apart (48 high).
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 0}},      {TextAnchor::UpperCenter, {40, 0}},  {TextAnchor::UpperRight, {80, 0}},
        {TextAnchor::MiddleLeft, {0, 26}},    {TextAnchor::MiddleCenter, {40, 26}}, {TextAnchor::LowerRight, {80, 52}},
    };
    for (const Case& c : cases) {
        TextLayout::Settings s = Box(30, 100);
        s.box.x = 100;
        s.alignment = c.anchor;
        // The explicit newline makes the two lines, so wrapping plays no part in this case.
        layout.SetSource("ab\ncd", true);
        s.regular = renderer.FindFont("body");
        layout.Build(renderer, s);
        ASSERT_EQ(layout.Runs().size(), 2u);
        EXPECT_EQ(layout.Runs()[0].position, c.first) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(layout.Runs()[1].position.y - layout.Runs()[0].position.y, 24);
    }
}

TEST_F(TextLayoutTest, BestFitShrinksToFitButNotBelowTheMinimum) {
    // With best fit on, 30 is the largest size to try, not the size to use.
    TextLayout::Settings s = Box(100, 24, 30);
    s.bestFit = true;
    // 16 characters: fits one 24-high line at 12.5 points... but the minimum is 14.
    Lines("abcdefgh ijklmno", s);
    // At 14 the text is 112 wide, wraps to two lines of 16.8 and needs 33.6 of the 24 points, so
    // it is cut.
    EXPECT_FLOAT_EQ(layout.FontSize(), 14);
    EXPECT_TRUE(layout.Truncated());
    // 10 characters fit at 20 in 100 wide and 24 high.
    Lines("abcdefghij", s);
    // Both limits meet here: 10 characters * 10 = 100 wide and 20 * 1.2 = 24 high.
    EXPECT_FLOAT_EQ(layout.FontSize(), 20);
    EXPECT_FALSE(layout.Truncated());
    // A lower minimum when set.
    s.minSize = 10;
    Lines("abcdefgh ijklmno", s);
    // Sizes go in whole points: 12 gives 96 wide, while 13 gives 104 and would wrap to two lines
    // that are too high.
    EXPECT_FLOAT_EQ(layout.FontSize(), 12);
    EXPECT_FALSE(layout.Truncated());
}

TEST_F(TextLayoutTest, OverflowEndsInAnEllipsisThatFitsTheLine) {
    // Two lines fit (48 of 50 high); the third is dropped and the ellipsis ends the second,
    // which still fits with it (9 characters and the ellipsis: 100 points).
    EXPECT_EQ(Lines("aaaa bbbb cccc dddd eeee", Box(100, 50)), (std::vector<std::string>{"aaaa bbbb", "cccc dddd…"}));
    // With no room for the ellipsis the line gives up characters for it.
    EXPECT_EQ(Lines("aaaa bbbb ccccdddddd eeee", Box(100, 50)), (std::vector<std::string>{"aaaa bbbb", "ccccddddd…"}));
    EXPECT_TRUE(layout.Truncated());
    // Without wrapping the 160 wide text has one line for a width of 100, so nine characters and
    // the ellipsis remain.
    TextLayout::Settings one = Box(100, 30);
    one.wrap = false;
    EXPECT_EQ(Lines("abcdefghijklmnop", one), (std::vector<std::string>{"abcdefghi…"}));
    one.ellipsis = false;
    // With both wrapping and the ellipsis off, the line runs past the box uncut.
    EXPECT_EQ(Lines("abcdefghijklmnop", one), (std::vector<std::string>{"abcdefghijklmnop"}));
}

TEST_F(TextLayoutTest, ColourAndBoldTagsNestAndUnknownTagsShow) {
    // Each closing tag returns to the enclosing state: after the white "d" the text is red again
    // and still bold, and after the bold part it is red in the body font.
    Lines("a<color=#FF0000>b<b>c<color=white>d</color>e</b>f</color>g", Box(0, 0));
    EXPECT_EQ(layout.Plain(), "abcdefg");
    const auto runs = layout.Runs();
    ASSERT_EQ(runs.size(), 7u);
    // The alpha of 128 shows that a tag colour without its own alpha keeps the alpha of the base
    // colour.
    const Color base{10, 20, 30, 128};
    const FontId body = renderer.FindFont("body");
    const FontId bold = renderer.FindFont("bold");
    struct Expect {
        const char* text;
        Color color;
        FontId font;
    };
    const Expect expected[] = {
        {"a", base, body},
        {"b", {255, 0, 0, 128}, body},
        {"c", {255, 0, 0, 128}, bold},
        {"d", {255, 255, 255, 128}, bold},
        {"e", {255, 0, 0, 128}, bold},
        {"f", {255, 0, 0, 128}, body},
        {"g", base, body},
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(layout.RunText(runs[i]), expected[i].text);
        EXPECT_EQ(layout.RunColor(runs[i], base), expected[i].color) << i;
        EXPECT_EQ(runs[i].font, expected[i].font) << i;
    }
    // "d" is the fourth run, after three characters of 10 points, so tags take up no width.
    EXPECT_FLOAT_EQ(runs[3].position.x, 30);

    // Alpha in the tag; quoted names.
    Lines("<color=#00FF0080>x</color><color=\"red\">y</color>", Box(0, 0));
    // The last two digits of the tag are its alpha: hexadecimal 80 is 128.
    EXPECT_EQ(layout.RunColor(layout.Runs()[0], {255, 255, 255, 255}), (Color{0, 255, 0, 128}));
    EXPECT_EQ(layout.RunColor(layout.Runs()[1], {255, 255, 255, 255}), (Color{255, 0, 0, 255}));

    // An unsupported tag, an unknown colour name, a closing tag with no opening one and loose
    // angle brackets are all shown as typed.
    Lines("<i>x</i> <color=nope>y</color> </b> 3 < 4 > 2", Box(0, 0));
    EXPECT_EQ(layout.Plain(), "<i>x</i> <color=nope>y</color> </b> 3 < 4 > 2");
    // With rich text off even a supported tag is plain text.
    Lines("<b>x</b>", Box(0, 0), false);
    EXPECT_EQ(layout.Plain(), "<b>x</b>");
}

TEST_F(UiTest, TextDrawsItsRunsAndRelayoutsOnlyOnChange) {
    Text* text = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& o = CreateUIObject(root, "Title");
        RectOf(o).PlaceTopLeft({10, 20}, {200, 100});
        text = &o.AddComponent<Text>();
        text->SetFont("title");
        text->SetFontSize(20);
        text->SetAlignment(TextAnchor::UpperCenter);
        text->SetColor({244, 237, 225, 255});
        text->SetText("Gate <color=#E2452B>burns</color>");
    });
    // Held by reference on purpose: after later frames it shows the calls of the newest one, which
    // the check for a single call below relies on.
    const auto& calls = display.Recorder().Calls();
    // Build has already run a frame. The colour change splits the text into two runs and each is
    // one call.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(display.Recorder().TextOf(calls[0]), "Gate ");
    EXPECT_EQ(display.Recorder().TextOf(calls[1]), "burns");
    EXPECT_EQ(display.Recorder().FontName(calls[0].font), "title");
    EXPECT_EQ(calls[1].color, (Color{0xE2, 0x45, 0x2B, 255}));
    // "Gate burns" is 100 wide: centred in 200.
    EXPECT_FLOAT_EQ(calls[0].rect.x, 60);
    // "Gate " is five characters with its space, 50 points, so the second run starts at 60 + 50.
    EXPECT_FLOAT_EQ(calls[1].rect.x, 110);
    EXPECT_FLOAT_EQ(calls[0].rect.y, 20);
    EXPECT_EQ(text->ShownText(), "Gate burns");

    driver.Frame();
    // Nothing changes during these frames, so a text that laid itself out afresh with new buffers
    // would show up in the count.
    CountAllocations(true);
    driver.RunFrames(5);
    CountAllocations(false);
    EXPECT_EQ(Allocations(), 0);

    text->SetText("Gate");
    driver.Frame();
    ASSERT_EQ(calls.size(), 1u);
    // The new text is 40 wide: 10 + (200 - 40) / 2 = 90.
    EXPECT_FLOAT_EQ(calls[0].rect.x, 90);
}

TEST_F(UiTest, TextPrefersItsUnwrappedWidthAndItsWrappedHeight) {
    Text* text = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& o = CreateUIObject(root, "Body");
        RectOf(o).PlaceTopLeft({0, 0}, {100, 10});
        text = &o.AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText("aaaa bbbb cccc");
    });
    // 14 characters * 10 = 140, although the box is 100 wide.
    EXPECT_FLOAT_EQ(text->PreferredSize(Axis::Horizontal), 140);
    // Wrapped at the actual width of 100 it takes two lines of 24, whatever the box height of 10
    // says.
    EXPECT_FLOAT_EQ(text->PreferredSize(Axis::Vertical), 48);
    // Drawing afterwards still uses the real box (and cuts what does not fit 10 high).
    driver.Frame();
    EXPECT_TRUE(text->Truncated());
}

}  // namespace
}  // namespace EngineTest
