// GoHTechButton: one of the gate's techs on the gate screen — locked, available (the heat has
// reached it) or used — with the tech's name. A press shows the tech's name and description in
// the info popup; gate techs apply themselves as the heat rises, so nothing is bought here.
//
// Built by the gate screen's builder (stateImage and nameLabel set there); the popups are
// injected. Main thread only.
#pragma once

#include "engine/core/InjectionContext.h"
#include "gameplay/techs/TechEnums.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}
namespace InGameData {
class IUIMessageManager;
}
namespace Gameplay {
class TechCard;
}

namespace UI::Gate {

class GoHTechButton final : public UIButtonBase {
public:
    static constexpr const char* LockedSprite = "gate_tech_locked";
    static constexpr const char* AvailableSprite = "gate_tech_available";
    static constexpr const char* UsedSprite = "gate_tech_used";

    Engine::UI::Image* stateImage = nullptr;
    Localization::LocalizationText* nameLabel = nullptr;

    void Inject(Audio::IAudioManager* audio, InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializeGoHTechButton(const Gameplay::TechCard* techCard);
    // Interactable when available or used; the state image follows.
    void SetState(Gameplay::Detail::TechSlotState state);
    Gameplay::Detail::TechSlotState State() const { return currentState; }
    const Gameplay::TechCard* TechCard() const { return tech; }

protected:
    void OnSubmit() override;

private:
    InGameData::IUIMessageManager* messageManager = nullptr;
    const Gameplay::TechCard* tech = nullptr;
    Gameplay::Detail::TechSlotState currentState = Gameplay::Detail::TechSlotState::unavailable;
    bool stateShown = false;
};

}  // namespace UI::Gate
