// InputFieldLook: what a text field shows besides its text — a localized hint while it is
// empty, and for a password, dots instead of the text: the field keeps the real text (in a
// hidden Text, where the field writes it) and the visible Text gets one dot per character.
//
// Component on the InputField's object; main thread only. The builder sets `hint` and, for a
// password, `masked` (and makes the field write into a hidden Text).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine::UI {
class InputField;
class Text;
}  // namespace Engine::UI

namespace UI {

class InputFieldLook final : public Engine::Component {
public:
    static constexpr const char* Dot = "\u2022";
    Engine::GameObject* hint = nullptr;
    Engine::UI::Text* masked = nullptr;

    ~InputFieldLook() override;
    static std::string MaskFor(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Changed(const std::string& text);

    Engine::UI::InputField* field = nullptr;
};

}  // namespace UI
