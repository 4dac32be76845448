// TechConfirmation: the small panel a tech button asks before buying — the tech's name,
// description and mana cost, with "Buy" (only when the tech can be bought now) and "Cancel".
// Exactly one of the two answers is called per question; a new question cancels the old one.
//
// One per tech panel (UITechPanel::techPopup), hidden at rest. Main thread.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "gameplay/techs/TechEnums.h"

namespace Engine::UI {
class Text;
}
namespace Localization {
class LocalizationText;
}
namespace Gameplay {
class TechCard;
}

namespace UI {

class UtilityButton;

class TechConfirmation final : public Engine::Component {
public:
    Localization::LocalizationText* nameText = nullptr;
    Localization::LocalizationText* descriptionText = nullptr;
    Engine::UI::Text* costText = nullptr;
    UtilityButton* buyButton = nullptr;
    UtilityButton* cancelButton = nullptr;

    void AskForConfirmation(const Gameplay::TechCard& tech, Gameplay::Detail::TechSlotState state,
                            std::function<void()> onConfirmed, std::function<void()> onCancel);
    bool IsAsking() const { return static_cast<bool>(confirmed) || static_cast<bool>(cancelled); }
    void Confirm();
    void Cancel();

protected:
    void Start() override;

private:
    void Close();

    std::function<void()> confirmed;
    std::function<void()> cancelled;
};

}  // namespace UI
