/*
 * Forwards both text calls to the Text looked up anew each time; without one, writes are dropped.
 */
#include "ui/screens/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace UI {

Engine::UI::Text* LocalizedLabel::Target() const { return GetComponent<Engine::UI::Text>(); }

void LocalizedLabel::SetText(std::string text) {
    if (auto* t = Target()) t->SetText(text);
}

const std::string& LocalizedLabel::GetText() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    const auto* t = Target();
    return t != nullptr ? t->GetText() : none;
}

}  // namespace UI
