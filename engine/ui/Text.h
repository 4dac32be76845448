// Text: a label in one of the art direction's font families ("title", "body", "bold").
//
// Wraps at word boundaries inside its rect, aligns to one of nine positions, shrinks from its
// size down to MinFontSize with best fit (14 points unless set lower), and ends in an ellipsis
// when even that does not fit. Rich-text tags (<color=...>, <b>; see TextLayout) are on by
// default; ShownText is the text without them. The layout is cached and only recomputed when
// the text, size, rect, font or renderer changes, so a steady frame allocates nothing. Not a
// raycast target by default (a label never steals its button's touch). As a layout element
// it prefers its unwrapped width and its height wrapped at its current width. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace Engine::UI {

class Text : public Graphic, public ILayoutElement {
public:
    static constexpr float SmallestSize = 14;

    Text();

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    // The text as shown: tags removed.
    const std::string& ShownText() const { return layout.Plain(); }

    const std::string& Font() const { return fontName; }
    void SetFont(std::string_view family);
    float FontSize() const { return settings.size; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return settings.alignment; }
    void SetAlignment(TextAnchor value);
    bool Wrap() const { return settings.wrap; }
    void SetWrap(bool value);
    float LineSpacing() const { return settings.lineSpacing; }
    void SetLineSpacing(float value);
    bool BestFit() const { return settings.bestFit; }
    void SetBestFit(bool value, float minSize = SmallestSize);
    float MinFontSize() const { return settings.minSize; }
    bool Ellipsis() const { return settings.ellipsis; }
    void SetEllipsis(bool value);
    bool RichText() const { return rich; }
    void SetRichText(bool value);

    // The layout for the current rect, built now if anything changed.
    const TextLayout& Layout(IRenderer& renderer);
    // After the last layout: the size drawn (best fit), whether it was cut.
    float DrawnFontSize() const { return layout.FontSize(); }
    bool Truncated() const { return layout.Truncated(); }

    float PreferredSize(Axis axis) const override;

    const char* TypeName() const override { return "Text"; }
    void Draw(DrawContext& context) override;

private:
    void ResolveFonts(IRenderer& renderer);
    void Invalidate();

    std::string text;
    std::string fontName = "body";
    bool rich = true;
    mutable TextLayout layout;
    TextLayout::Settings settings;
    TextLayout::Settings built;
    IRenderer* fontsFor = nullptr;
    IRenderer* builtFor = nullptr;
    mutable bool valid = false;
};

}  // namespace Engine::UI
