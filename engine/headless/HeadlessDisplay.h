// HeadlessDisplay: a screen without pixels for tests, bots and plain headless runs: a settable
// logical size and safe area, a renderer that records its draw calls, and a pointer input fed
// only through Inject.
//
// The renderer measures text with fixed metrics (each code point advances 0.5 x size, lines
// are 1.2 x size apart, the baseline 0.9 x size below the top), gives every sprite 64 x 64
// points unless told otherwise, and keeps the calls of the current frame (a frame is told
// apart by Time::FrameCount, so no driver hook is needed). Text of the recorded calls lives in one reused buffer, so
// recording a steady frame allocates nothing once the buffers have grown. The pointer input
// delivers what was injected with the next frame's events, as a device would. SaveScreenshot
// fails: there are no pixels. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/IDisplay.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/IRenderer.h"

namespace Engine {

class HeadlessRenderer final : public UI::IRenderer {
public:
    struct Call {
        enum class Kind : unsigned char { FillRect, Sprite, Text, PushClip, PopClip };
        Kind kind = Kind::FillRect;
        UI::Rect rect;  // fill, clip, sprite destination; for text: top-left and measured size
        UI::Color color;
        UI::SpriteDraw sprite;
        UI::FontId font = 0;
        float size = 0;
        std::uint32_t textStart = 0;
        std::uint32_t textLength = 0;
    };

    // The calls of the current (or last run) frame: empty when it drew nothing.
    const std::vector<Call>& Calls() const {
        Fresh();
        return calls;
    }
    std::string_view TextOf(const Call& call) const {
        return std::string_view(textBuffer).substr(call.textStart, call.textLength);
    }
    // The texts drawn in the last frame, one per run, in draw order.
    std::vector<std::string> DrawnTexts() const;
    void ClearCalls();

    void SetSpriteSize(std::string_view name, UI::Vec2 size);
    void SetSpriteBorders(std::string_view name, UI::Insets borders);
    const std::string& SpriteName(UI::SpriteId id) const;
    const std::string& FontName(UI::FontId id) const;
    int ClipDepth() const { return clipDepth; }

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

private:
    struct SpriteInfo {
        std::string name;
        UI::Vec2 size{64, 64};
        UI::Insets borders;
    };
    Call& Record(Call::Kind kind);
    // Forgets the calls of an earlier frame.
    void Fresh() const;

    std::vector<SpriteInfo> sprites;
    std::vector<std::string> fonts;
    mutable std::vector<Call> calls;
    mutable std::string textBuffer;
    mutable long frame = -1;
    int clipDepth = 0;
};

class HeadlessPointerInput final : public UI::IPointerInput {
public:
    HeadlessPointerInput();
    std::span<const UI::PointerEvent> Events() const override;
    UI::Vec2 Position() const override { return position; }
    float Pinch() const override;
    UI::Vec2 PinchCenter() const override;
    UI::Vec2 Wheel() const override;
    std::string_view TypedText() const override;
    void StartTextInput(const UI::Rect& field) override;
    void StopTextInput() override;
    void Inject(const UI::PointerEvent& event) override;
    void InjectPinch(UI::Vec2 center, float scale) override;
    void InjectText(std::string_view utf8) override;

    // Wheel notches over `at` (the pointer moves there), delivered with the next frame.
    void InjectWheel(UI::Vec2 at, UI::Vec2 notches);

    bool TextInputActive() const { return textInput; }
    UI::Rect TextInputRect() const { return textRect; }

private:
    // Moves what was injected before this frame into the frame's view.
    void Roll() const;

    mutable std::vector<UI::PointerEvent> queued;
    mutable std::vector<UI::PointerEvent> current;
    mutable std::string queuedText;
    mutable std::string currentText;
    mutable float queuedPinch = 1;
    mutable float currentPinch = 1;
    mutable UI::Vec2 queuedPinchCenter;
    mutable UI::Vec2 currentPinchCenter;
    mutable UI::Vec2 queuedWheel;
    mutable UI::Vec2 currentWheel;
    mutable long frame = -1;
    UI::Vec2 position;
    bool textInput = false;
    UI::Rect textRect;
};

class HeadlessDisplay final : public UI::IDisplay {
public:
    explicit HeadlessDisplay(UI::Vec2 logicalSize = {540, 960});

    // Also resets the safe area to the whole screen.
    void SetLogicalSize(UI::Vec2 size);
    void SetSafeArea(const UI::Rect& area) { safeArea = area; }

    HeadlessRenderer& Recorder() { return renderer; }
    HeadlessPointerInput& PointerInput() { return pointer; }

    UI::Vec2 LogicalSize() const override { return size; }
    UI::Rect SafeArea() const override { return safeArea; }
    float PixelScale() const override { return 1; }
    UI::IRenderer& Renderer() override { return renderer; }
    UI::IPointerInput& Pointer() override { return pointer; }
    bool SaveScreenshot(const std::string& path, std::string* error) override;

private:
    UI::Vec2 size;
    UI::Rect safeArea;
    HeadlessRenderer renderer;
    HeadlessPointerInput pointer;
};

}  // namespace Engine
