/*
 * Keeps a TextLayout in step with a label's text, settings and rect, and draws the runs it yields.
 * Setters store a value and clear valid; those that can change the preferred size also mark the UI
 * layout dirty. Layout resolves the fonts, compares the settings with the ones last built and
 * rebuilds on a difference. PreferredSize measures with the same TextLayout, so it too clears
 * valid.
 */
#include "engine/ui/Text.h"

#include "engine/ui/IDisplay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {
IRenderer& MeasuringRenderer() {
    IDisplay* display = UISystem::Instance().Display();
    return display != nullptr ? display->Renderer() : TextLayout::FallbackRenderer();
}
}  // namespace

Text::Text() {
    SetRaycastTarget(false);
    layout.SetSource(text, rich);
}

void Text::Invalidate() {
    valid = false;
    UISystem::MarkLayoutDirty();
}

void Text::SetText(std::string_view value) {
    if (value == text) return;
    text.assign(value);
    layout.SetSource(text, rich);
    Invalidate();
}

void Text::SetFont(std::string_view family) {
    if (family == fontName) return;
    fontName.assign(family);
    // Forgets the renderer the font ids came from, so ResolveFonts looks the new family up on the
    // next use.
    fontsFor = nullptr;
    Invalidate();
}

void Text::SetFontSize(float size) {
    settings.size = size;
    Invalidate();
}
void Text::SetAlignment(TextAnchor value) {
    settings.alignment = value;
    // Alignment moves runs inside the box but does not enter the preferred size, so no layout pass
    // is requested.
    valid = false;
}
void Text::SetWrap(bool value) {
    settings.wrap = value;
    Invalidate();
}
void Text::SetLineSpacing(float value) {
    settings.lineSpacing = value;
    Invalidate();
}
void Text::SetBestFit(bool value, float minSize) {
    settings.bestFit = value;
    settings.minSize = minSize;
    Invalidate();
}
void Text::SetEllipsis(bool value) {
    settings.ellipsis = value;
    valid = false;
}
void Text::SetRichText(bool value) {
    if (value == rich) return;
    rich = value;
    layout.SetSource(text, rich);
    Invalidate();
}

void Text::ResolveFonts(IRenderer& renderer) {
    if (fontsFor == &renderer) return;
    settings.regular = renderer.FindFont(fontName);
    // Bold runs of a title stay in the title face; everything else goes to the bold family.
    settings.bold = fontName == "title" ? settings.regular : renderer.FindFont("bold");
    fontsFor = &renderer;
    valid = false;
}

const TextLayout& Text::Layout(IRenderer& renderer) {
    ResolveFonts(renderer);
    const Rect local = Transform().LocalRect();
    settings.box = {local.w, local.h};
    if (!valid || builtFor != &renderer || !(built == settings)) {
        layout.Build(renderer, settings);
        built = settings;
        builtFor = &renderer;
        valid = true;
    }
    return layout;
}

float Text::PreferredSize(Axis axis) const {
    auto* self = const_cast<Text*>(this);
    IRenderer& renderer = MeasuringRenderer();
    self->ResolveFonts(renderer);
    TextLayout::Settings s = settings;
    // Height 0 means unbounded; the width is the current one, which the wrapped height depends on.
    s.box = {Transform().LocalRect().w, 0};
    // Measuring overwrites the lines held in layout, so the next Layout call must build again.
    valid = false;
    return axis == Axis::Horizontal ? layout.PreferredWidth(renderer, s) : layout.PreferredHeight(renderer, s);
}

void Text::Draw(DrawContext& context) {
    // Laid out before the alpha test, so DrawnFontSize and Truncated are current even for a
    // transparent label.
    const TextLayout& l = Layout(context.renderer);
    const Color base = DrawColor(context);
    if (base.a == 0) return;
    const Rect world = ScreenRect();
    const Vec2 scale = Transform().WorldScale();
    const float size = l.FontSize() * scale.y;
    for (const TextLayout::Run& run : l.Runs()) {
        const Color c = l.RunColor(run, base);
        if (c.a == 0) continue;
        // Run positions are unscaled and relative to the box: x = 10 at scale 2 in a rect starting
        // at 100 draws at 120.
        context.renderer.DrawText(run.font, size, l.RunText(run), c,
                                  {world.x + run.position.x * scale.x, world.y + run.position.y * scale.y});
    }
}

}  // namespace Engine::UI
