/*
 * Stands in for a screen and pointer by keeping plain records in memory. Drawing appends to a call
 * list and a shared text buffer, while injected input waits in queued fields until a later frame.
 * Both halves detect a new frame lazily: Fresh and Roll compare Time::FrameCount with the last
 * frame they saw, from const readers as well as writers, which is why the state they touch is
 * mutable. Sprites and fonts get an id on first mention, and that id is an index into their list.
 */
#include "engine/headless/HeadlessDisplay.h"

#include "engine/core/Time.h"

namespace Engine {

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For "é", bytes C3 A9, C3
// counts and A9 does not, giving 1.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
const std::string& Unknown() {
    // Static because SpriteName and FontName return references, which must stay valid for an
    // unknown id too.
    static const std::string unknown;
    return unknown;
}
}  // namespace

std::vector<std::string> HeadlessRenderer::DrawnTexts() const {
    Fresh();
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (c.kind == Call::Kind::Text) out.emplace_back(TextOf(c));
    return out;
}

void HeadlessRenderer::ClearCalls() {
    // Calls and text are cleared together because each text call holds an offset into textBuffer.
    // The clip depth is left as it is.
    calls.clear();
    textBuffer.clear();
}

void HeadlessRenderer::Fresh() const {
    const long now = Time::FrameCount();
    // Calls within one frame accumulate; the first access in a later frame drops them. Clearing
    // keeps the vector's capacity for reuse.
    if (now == frame) return;
    frame = now;
    calls.clear();
    textBuffer.clear();
}

HeadlessRenderer::Call& HeadlessRenderer::Record(Call::Kind kind) {
    Fresh();
    calls.emplace_back();
    calls.back().kind = kind;
    // The reference holds only until the next Record or clear, since the vector may grow and move
    // its elements.
    return calls.back();
}

void HeadlessRenderer::SetSpriteSize(std::string_view name, UI::Vec2 size) {
    // FindSprite adds an unknown name, so a test can set the size before the game first asks for
    // the sprite.
    sprites[static_cast<std::size_t>(FindSprite(name))].size = size;
}

void HeadlessRenderer::SetSpriteBorders(std::string_view name, UI::Insets borders) {
    sprites[static_cast<std::size_t>(FindSprite(name))].borders = borders;
}

const std::string& HeadlessRenderer::SpriteName(UI::SpriteId id) const {
    return id >= 0 && static_cast<std::size_t>(id) < sprites.size() ? sprites[static_cast<std::size_t>(id)].name
                                                                      : Unknown();
}

const std::string& HeadlessRenderer::FontName(UI::FontId id) const {
    return id >= 0 && static_cast<std::size_t>(id) < fonts.size() ? fonts[static_cast<std::size_t>(id)] : Unknown();
}

UI::SpriteId HeadlessRenderer::FindSprite(std::string_view name) {
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == name) return static_cast<UI::SpriteId>(i);
    // Entries are appended and not removed, so an id handed out earlier keeps its meaning.
    sprites.push_back(SpriteInfo{std::string(name), {64, 64}, {}});
    return static_cast<UI::SpriteId>(sprites.size() - 1);
}

UI::Vec2 HeadlessRenderer::SpriteSize(UI::SpriteId sprite) const {
    return sprite >= 0 && static_cast<std::size_t>(sprite) < sprites.size() ? sprites[static_cast<std::size_t>(sprite)].size
                                                                             : UI::Vec2{64, 64};
}

UI::Insets HeadlessRenderer::SpriteBorders(UI::SpriteId sprite) const {
    return sprite >= 0 && static_cast<std::size_t>(sprite) < sprites.size()
               ? sprites[static_cast<std::size_t>(sprite)].borders
               : UI::Insets{};
}

UI::FontId HeadlessRenderer::FindFont(std::string_view name) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == name) return static_cast<UI::FontId>(i);
    fonts.emplace_back(name);
    return static_cast<UI::FontId>(fonts.size() - 1);
}

UI::FontMetrics HeadlessRenderer::Metrics(UI::FontId, float size) {
    return {0.9f * size, 1.2f * size};
}

float HeadlessRenderer::MeasureText(UI::FontId, float size, std::string_view utf8) {
    // Five code points at size 20 measure 0.5 x 20 x 5 = 50 wide, whatever the font.
    return 0.5f * size * static_cast<float>(CodePoints(utf8));
}

void HeadlessRenderer::FillRect(const UI::Rect& rect, UI::Color color) {
    Call& c = Record(Call::Kind::FillRect);
    c.rect = rect;
    c.color = color;
}

void HeadlessRenderer::DrawSprite(const UI::SpriteDraw& draw) {
    Call& c = Record(Call::Kind::Sprite);
    c.rect = draw.dest;
    c.color = draw.tint;
    c.sprite = draw;
}

void HeadlessRenderer::DrawText(UI::FontId font, float size, std::string_view utf8, UI::Color color, UI::Vec2 topLeft) {
    Call& c = Record(Call::Kind::Text);
    c.rect = {topLeft.x, topLeft.y, MeasureText(font, size, utf8), Metrics(font, size).lineHeight};
    c.color = color;
    c.font = font;
    c.size = size;
    // Read after Record, which may just have emptied the buffer for a new frame. An offset is kept
    // rather than a view because a later append can move the buffer's memory.
    c.textStart = static_cast<std::uint32_t>(textBuffer.size());
    c.textLength = static_cast<std::uint32_t>(utf8.size());
    textBuffer.append(utf8);
}

void HeadlessRenderer::PushClip(const UI::Rect& rect) {
    Call& c = Record(Call::Kind::PushClip);
    c.rect = rect;
    // The depth carries over from frame to frame, so a push without its pop stays visible in
    // ClipDepth.
    ++clipDepth;
}

void HeadlessRenderer::PopClip() {
    Record(Call::Kind::PopClip);
    // A surplus pop is still recorded as a call, but the depth does not go below zero.
    if (clipDepth > 0) --clipDepth;
}

HeadlessPointerInput::HeadlessPointerInput() {
    // Both buffers take turns as this frame's and the next one's: sized once for any script.
    queued.reserve(64);
    current.reserve(64);
}

// The first read or injection in a frame makes the queue current; later ones in that frame change
// nothing. An event injected in frame 5 is seen throughout frame 6 and gone in frame 7. Injectors
// roll first too, so input injected in frame 6 before any read joins the queue for frame 7 instead
// of being delivered early.
void HeadlessPointerInput::Roll() const {
    const long now = Time::FrameCount();
    if (now == frame) return;
    frame = now;
    current.swap(queued);
    queued.clear();
    currentText.swap(queuedText);
    queuedText.clear();
    currentPinch = queuedPinch;
    currentPinchCenter = queuedPinchCenter;
    // Pinch is a factor, so its neutral value is 1, while the wheel returns to zero notches.
    queuedPinch = 1;
    currentWheel = queuedWheel;
    queuedWheel = {};
}

std::span<const UI::PointerEvent> HeadlessPointerInput::Events() const {
    Roll();
    return current;
}

float HeadlessPointerInput::Pinch() const {
    Roll();
    return currentPinch;
}

UI::Vec2 HeadlessPointerInput::PinchCenter() const {
    Roll();
    return currentPinchCenter;
}

UI::Vec2 HeadlessPointerInput::Wheel() const {
    Roll();
    return currentWheel;
}

void HeadlessPointerInput::InjectWheel(UI::Vec2 at, UI::Vec2 notches) {
    Roll();
    position = at;
    queuedWheel = queuedWheel + notches;
}

std::string_view HeadlessPointerInput::TypedText() const {
    Roll();
    // Text rolls on even while text input is off, so what arrives then is hidden and lost with its
    // frame, not saved for the next field.
    return textInput ? std::string_view(currentText) : std::string_view();
}

void HeadlessPointerInput::StartTextInput(const UI::Rect& field) {
    textInput = true;
    textRect = field;
}

void HeadlessPointerInput::StopTextInput() {
    textInput = false;
}

void HeadlessPointerInput::Inject(const UI::PointerEvent& event) {
    Roll();
    queued.push_back(event);
    // Position moves at once, ahead of the event's delivery; after several injections it is the
    // last one's.
    position = event.position;
}

void HeadlessPointerInput::InjectPinch(UI::Vec2 center, float scale) {
    Roll();
    // Pinches within one frame multiply: 1.5 and then 2 are delivered as 3, around the last centre
    // given.
    queuedPinch *= scale;
    queuedPinchCenter = center;
}

void HeadlessPointerInput::InjectText(std::string_view utf8) {
    Roll();
    queuedText.append(utf8);
}

HeadlessDisplay::HeadlessDisplay(UI::Vec2 logicalSize) : size(logicalSize), safeArea{0, 0, logicalSize.x, logicalSize.y} {}

void HeadlessDisplay::SetLogicalSize(UI::Vec2 value) {
    size = value;
    safeArea = {0, 0, value.x, value.y};
}

bool HeadlessDisplay::SaveScreenshot(const std::string&, std::string* error) {
    if (error != nullptr) *error = "no pixels in the headless display";
    return false;
}

}  // namespace Engine
