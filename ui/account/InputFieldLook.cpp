/*
 * Keeps the hint and the masked text in step with an input field by listening to its changes and
 * deriving both from the whole text each time.
 */
#include "ui/account/InputFieldLook.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace UI {

InputFieldLook::~InputFieldLook() = default;

std::string InputFieldLook::MaskFor(const std::string& text) {
    std::string dots;
    // Continuation bytes are skipped, so "aé", three bytes long, gives two dots.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) dots += Dot;
    return dots;
}

void InputFieldLook::Awake() {
    field = Object().GetComponent<Engine::UI::InputField>();
    if (field != nullptr) {
        field->OnValueChanged.Add(this, &InputFieldLook::Changed);
        // Applies the text already in the field, which no change event has announced to this
        // component.
        Changed(field->GetText());
    }
}

void InputFieldLook::OnDestroy() {
    if (field != nullptr) field->OnValueChanged.Remove(this, &InputFieldLook::Changed);
    field = nullptr;
}

void InputFieldLook::Changed(const std::string& text) {
    if (masked != nullptr) masked->SetText(MaskFor(text));
    if (hint != nullptr && hint->ActiveSelf() != text.empty()) hint->SetActive(text.empty());
}

}  // namespace UI
