// InputField: a one-line text box. A tap focuses it and turns the device's text input on
// (IPointerInput::StartTextInput, with the field's rect so a soft keyboard keeps it visible);
// typed text is appended up to CharacterLimit code points (0 = no limit), Backspace removes the
// last code point and Return ends the edit (keys from Engine::IInput). A tap anywhere else also
// ends it. While empty it shows its placeholder; while focused, a blinking caret after the text.
//
// It shows its text through two child Texts, "Text" and "Placeholder", made on Awake unless set
// before; the caret is a thin Image child. OnValueChanged(text) follows every change,
// OnEndEdit(text) the end of an edit. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/PointerTargets.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Image;
class Text;

class InputField : public Selectable, public IFocusable {
public:
    Utility::Event<const std::string&> OnValueChanged;
    Utility::Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return text; }
    // Cut to the character limit; raises OnValueChanged when it changes.
    void SetText(std::string_view value);
    const std::string& Placeholder() const { return placeholder; }
    void SetPlaceholder(std::string_view value);
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int codePoints);

    Text* TextComponent() const { return textComponent; }
    Text* PlaceholderComponent() const { return placeholderComponent; }
    void SetTextComponents(Text* textValue, Text* placeholderValue);

    bool IsFocused() const { return focused; }
    void Focus();
    // Ends the edit (as Return does).
    void Unfocus();
    bool CaretVisible() const;

    const char* TypeName() const override { return "InputField"; }
    void OnPointerClick(Vec2 position) override;
    void OnFocusLost() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    void PlaceCaret();
    bool Append(std::string_view typed);

    std::string text;
    std::string placeholder;
    int characterLimit = 0;
    Text* textComponent = nullptr;
    Text* placeholderComponent = nullptr;
    Image* caret = nullptr;
    bool focused = false;
    double focusTime = 0;
};

}  // namespace Engine::UI
