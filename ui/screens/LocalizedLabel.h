// LocalizedLabel: lets a LocalizationText draw on the engine's Text widget of the same object
// (the text widget view the localization layer asks for). Add it beside the Text, before the
// LocalizationText. Main thread only.
#pragma once

#include <string>

#include "accounts/localization/ITextWidget.h"
#include "engine/core/Component.h"

namespace Engine::UI {
class Text;
}

namespace UI {

class LocalizedLabel final : public Engine::Component, public Localization::ITextWidget {
public:
    void SetText(std::string text) override;
    const std::string& GetText() const override;

private:
    Engine::UI::Text* Target() const;
};

}  // namespace UI
