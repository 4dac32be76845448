// TechButton: one tech of a demon's tech tree (or of a gate) — its target icon, its state
// (unavailable behind closed doors, available, used with sparks) and its price. A press shows
// the price, raises a preview when the button is previewable and somebody listens, and asks
// the panel's confirmation; a confirmed purchase with a gate buys the tech with mana through the
// player actions (a second press while that is under way is ignored). Every path ends with
// OnPreviewCancel; a success raises OnTechSubmitted first. A refused payment shows "goh_noMana"
// (the player actions show it) and applies nothing.
//
// Main thread. The demon card and gate outlive the button's current setting.
#pragma once

#include "engine/core/Event.h"
#include "gameplay/techs/TechEnums.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine::UI {
class Animator;
class Image;
class Text;
}  // namespace Engine::UI
namespace Gameplay {
class TechCard;
struct DemonCard;
}  // namespace Gameplay
namespace Gameplay::Detail {
class GoH;
}
namespace Utility {
class TechPreviewInfo;
}

namespace UI {

class TechConfirmation;

class TechButton final : public UIButtonBase {
public:
    using TechSlotState = Gameplay::Detail::TechSlotState;

    Utility::Event<Gameplay::TechCard*> OnTechSubmitted;
    Utility::Event<const Utility::TechPreviewInfo&> OnTechPreview;
    Utility::Event<> OnPreviewCancel;

    TechConfirmation* confirmationButton = nullptr;
    Engine::UI::Image* techTypeImage = nullptr;
    Engine::UI::Image* techStateImage = nullptr;
    const char* unavailableSprite = "tech_state_unavailable";
    const char* availableSprite = "tech_state_available";
    const char* usedSprite = "tech_state_used";
    // The doors over a locked tech: shown while "closed" is true (the animator's flag as well).
    Engine::UI::Animator* doorsAnimator = nullptr;
    Engine::GameObject* doors = nullptr;
    Engine::GameObject* usedParticles = nullptr;
    Engine::GameObject* priceTag = nullptr;
    Engine::UI::Text* priceText = nullptr;

    void InitializeTechButton(Gameplay::DemonCard* techTreeOwner, Gameplay::Detail::GoH* targetGoH,
                              Gameplay::TechCard* techCard, TechConfirmation* confirmation, bool previewable);
    void InitializeGoHTechButton(Gameplay::Detail::GoH* targetGoH, Gameplay::TechCard* techCard,
                                 TechConfirmation* confirmation);
    void SetState(TechSlotState state);

    Gameplay::TechCard* techCard() const { return tech; }
    TechSlotState CurrentState() const { return currentState; }
    bool Previewable() const { return previewable; }

protected:
    void OnSubmit() override;

private:
    void SetTypeIcon();
    void Buy();

    Gameplay::DemonCard* demonCard = nullptr;
    Gameplay::Detail::GoH* targetGoH = nullptr;
    Gameplay::TechCard* tech = nullptr;
    bool previewable = false;
    TechSlotState currentState = TechSlotState::unavailable;
    bool showsUsed = false;
};

}  // namespace UI
