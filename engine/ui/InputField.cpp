/*
 * Runs a one-line text editor whose caret stays at the end of the text. Focus and Unfocus switch
 * the pointer input's text entry on and off and keep the UI system's focused target in step. While
 * focused, Update takes the frame's typed text first, then Backspace, then Return, and finally
 * places the caret. Show copies the stored strings into the two child Texts, so it has to follow
 * each change of text or placeholder. Text is stored as UTF-8 but limited and deleted by whole
 * code points.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {
bool IsContinuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so each byte that fails this test starts a
    // code point.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
int CodePoints(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}
// The byte length of the first `count` code points.
std::size_t PrefixBytes(std::string_view s, int count) {
    std::size_t i = 0;
    for (int n = 0; i < s.size(); ++i) {
        if (!IsContinuation(s[i])) {
            // Stops on the first byte of the code point after the last one kept, so that one's
            // trailing bytes stay in. With count 1, a two-byte character followed by "a" gives 2.
            if (n == count) break;
            ++n;
        }
    }
    return i;
}
constexpr float CaretWidth = 2;
}  // namespace

void InputField::Awake() {
    if (textComponent == nullptr) {
        GameObject& t = CreateUIObject(Object(), "Text");
        RectOf(t).Stretch({10, 4, 10, 4});
        textComponent = &t.AddComponent<Text>();
        textComponent->SetAlignment(TextAnchor::MiddleLeft);
        textComponent->SetWrap(false);
        textComponent->SetRichText(false);
    }
    if (placeholderComponent == nullptr) {
        GameObject& p = CreateUIObject(Object(), "Placeholder");
        RectOf(p).Stretch({10, 4, 10, 4});
        placeholderComponent = &p.AddComponent<Text>();
        placeholderComponent->SetAlignment(TextAnchor::MiddleLeft);
        placeholderComponent->SetWrap(false);
        placeholderComponent->SetColor({183, 169, 154, 255});
    }
    GameObject& c = CreateUIObject(Object(), "Caret");
    RectOf(c).PlaceTopLeft({0, 0}, {CaretWidth, 10});
    caret = &c.AddComponent<Image>();
    caret->SetRaycastTarget(false);
    caret->SetEnabled(false);
    Selectable::Awake();
    // Brings in text and placeholder strings that were set before the child Texts existed.
    Show();
}

void InputField::SetTextComponents(Text* textValue, Text* placeholderValue) {
    textComponent = textValue;
    placeholderComponent = placeholderValue;
    Show();
}

void InputField::SetText(std::string_view value) {
    std::string_view cut = value;
    if (characterLimit > 0) cut = value.substr(0, PrefixBytes(value, characterLimit));
    // The comparison uses the cut value, so input that differs only beyond the limit raises no
    // event.
    if (cut == text) return;
    text.assign(cut);
    Show();
    OnValueChanged.Raise(text);
}

void InputField::SetPlaceholder(std::string_view value) {
    placeholder.assign(value);
    Show();
}

void InputField::SetCharacterLimit(int codePoints) {
    characterLimit = codePoints < 0 ? 0 : codePoints;
    // Passing the field its own text makes SetText cut it to the new limit and raise
    // OnValueChanged.
    if (characterLimit > 0 && CodePoints(text) > characterLimit) SetText(text);
}

void InputField::Show() {
    if (textComponent != nullptr) textComponent->SetText(text);
    if (placeholderComponent != nullptr) {
        placeholderComponent->SetText(placeholder);
        placeholderComponent->SetEnabled(text.empty());
    }
}

void InputField::Focus() {
    if (focused || !IsInteractable()) return;
    focused = true;
    focusTime = Time::RealtimeSinceStartup();
    UISystem& ui = UISystem::Instance();
    ui.SetFocused(this);
    if (IDisplay* display = ui.Display()) display->Pointer().StartTextInput(Transform().WorldRect());
}

void InputField::Unfocus() {
    if (!focused) return;
    // Cleared before the calls below, so that if one of them leads back here through OnFocusLost,
    // the guard above returns and OnEndEdit is raised once.
    focused = false;
    UISystem& ui = UISystem::Instance();
    // When the focus already belongs to another target, it is left there.
    if (ui.Focused() == this) ui.SetFocused(nullptr);
    if (IDisplay* display = ui.Display()) display->Pointer().StopTextInput();
    if (caret != nullptr) caret->SetEnabled(false);
    OnEndEdit.Raise(text);
}

void InputField::OnFocusLost() {
    Unfocus();
}

void InputField::OnPointerClick(Vec2) {
    Focus();
}

void InputField::OnDisable() {
    Unfocus();
    Selectable::OnDisable();
}

bool InputField::CaretVisible() const {
    if (!focused) return false;
    // Blinks at 2 Hz, on first.
    const double since = Time::RealtimeSinceStartup() - focusTime;
    // Each half second since focusing flips the state: 0.3 s gives 0, shown; 0.7 s gives 1,
    // hidden.
    return static_cast<long>(since * 2.0) % 2 == 0;
}

bool InputField::Append(std::string_view typed) {
    bool changed = false;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t next = i + 1;
        while (next < typed.size() && IsContinuation(typed[next])) ++next;
        const std::string_view cp = typed.substr(i, next - i);
        i = next;
        // Control characters such as tab, newline and delete are dropped, which keeps the text on
        // one line. They are skipped before the limit check and use up none of it.
        if (cp.size() == 1 && (static_cast<unsigned char>(cp[0]) < 0x20 || cp[0] == 0x7F)) continue;
        if (characterLimit > 0 && CodePoints(text) >= characterLimit) break;
        text.append(cp);
        changed = true;
    }
    return changed;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused) return;
    bool changed = false;
    if (IDisplay* display = UISystem::Instance().Display()) changed = Append(display->Pointer().TypedText());
    if (const IInput* keys = App().Input()) {
        if (keys->GetKeyDown(KeyCode::Backspace) && !text.empty()) {
            // Steps back to the lead byte so a multi-byte character goes as a whole: "a" plus a
            // two-byte character is cut from 3 bytes to 1.
            std::size_t end = text.size() - 1;
            while (end > 0 && IsContinuation(text[end])) --end;
            text.resize(end);
            changed = true;
        }
        // Reported before Return is handled, so listeners get OnValueChanged for this frame's
        // typing ahead of OnEndEdit.
        if (changed) {
            Show();
            OnValueChanged.Raise(text);
            changed = false;
        }
        if (keys->GetKeyDown(KeyCode::Return)) {
            Unfocus();
            return;
        }
    }
    // Still set only when the application has no key input, since the block above clears it after
    // reporting.
    if (changed) {
        Show();
        OnValueChanged.Raise(text);
    }
    PlaceCaret();
}

void InputField::PlaceCaret() {
    if (caret == nullptr || textComponent == nullptr) return;
    const bool visible = CaretVisible();
    // Applied before the early return, so the caret is also switched off in the hidden half of the
    // blink.
    caret->SetEnabled(visible);
    if (!visible) return;
    IDisplay* display = UISystem::Instance().Display();
    // Without a display the text is still measured, through the fallback renderer, so the caret
    // gets a position.
    IRenderer& renderer = display != nullptr ? display->Renderer() : TextLayout::FallbackRenderer();
    const TextLayout& layout = textComponent->Layout(renderer);
    const Rect field = Transform().LocalRect();
    const Rect label = textComponent->Transform().LocalRect();
    // With no runs the caret stays at the label's left edge; otherwise it moves to the end of the
    // last run.
    float x = label.x - field.x;
    if (!layout.Runs().empty()) {
        const TextLayout::Run& last = layout.Runs().back();
        x += last.position.x + last.width;
    }
    const float height = textComponent->FontSize() * 1.2f;
    // Centres the caret vertically: font size 20 gives height 24, which in a field 40 high starts
    // at 8.
    RectOf(caret->Object()).PlaceTopLeft({x, (field.h - height) / 2}, {CaretWidth, height});
    caret->SetColor(textComponent->GetColor());
}

}  // namespace Engine::UI
