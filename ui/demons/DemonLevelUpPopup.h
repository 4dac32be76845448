// DemonLevelUpPopup: the short celebration after a level-up — first the old level and stats for
// firstStepTimer seconds (2), then the new ones with a burst of sparks and the "next" trigger
// on its animator; from then on (step 2) a tap anywhere, or the close button, hides it. Taps
// during the first step do nothing.
//
// Built once by the demon screens' builder over everything else in the UI scene; the level-up
// buttons find it with Find. Main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine::UI {
class Animator;
class Image;
class ParticleSystem;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}
namespace Gameplay {
struct DemonCard;
}

namespace UI {

class UtilityButton;

class DemonLevelUpPopup final : public Engine::Component {
public:
    Engine::UI::Animator* levelUpAnimator = nullptr;
    std::string nextTrigger = "next";
    float firstStepTimer = 2;
    Engine::UI::Text* demonLevel = nullptr;
    Engine::UI::Text* nameText = nullptr;
    Engine::UI::Text* diseaseText = nullptr;
    Engine::UI::Text* destructionText = nullptr;
    Engine::UI::Text* rarityText = nullptr;
    Localization::LocalizationText* nameLocalization = nullptr;
    Engine::UI::Image* portrait = nullptr;
    Engine::UI::ParticleSystem* sparks = nullptr;
    UtilityButton* closeButton = nullptr;
    // A full-screen catcher behind the panel: every tap on the popup reaches OnTapped.
    UtilityButton* tapCatcher = nullptr;

    static DemonLevelUpPopup* Find(const Engine::Component& from);

    void SetLevelUpSequence(Gameplay::DemonCard* card);
    Gameplay::DemonCard* TargetDemon() const { return targetDemon; }
    int StepIndex() const { return stepIndex; }
    bool IsOpen() const { return Object().ActiveSelf(); }
    void OnTapped();
    void Hide();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowLevel(int level);
    void NextStep();

    Gameplay::DemonCard* targetDemon = nullptr;
    int stepIndex = 1;
    float elapsed = 0;
};

}  // namespace UI
