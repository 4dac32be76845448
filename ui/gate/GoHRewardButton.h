// GoHRewardButton: the gate's reward claim on the gate screen. Shown once the gate has closed
// (or been destroyed) or its population is gone: "Reward claimed" (not interactable) once
// claimed, "No reward" when the kills earned none, otherwise "Claim reward" with its indicator.
// A press claims through GateActions (the reward item bought in gold's code, the gate marked
// claimed and saved), guarded against a second press while the first is under way.
//
// Built by the gate screen's builder (label, indicator and actions set there). Main thread; the
// gate outlives the binding.
#pragma once

#include "ui/screens/UIButtonBase.h"

namespace Localization {
class LocalizationText;
}
namespace Gameplay::Detail {
class GoH;
}

namespace UI::Gate {

class GateActions;

class GoHRewardButton final : public UIButtonBase {
public:
    static constexpr const char* ClaimedKey = "word_rewardClaimed";
    static constexpr const char* NoRewardKey = "word_noReward";
    static constexpr const char* ClaimKey = "word_claimReward";

    Localization::LocalizationText* displayText = nullptr;
    Engine::GameObject* claimIndicator = nullptr;
    GateActions* actions = nullptr;
    Gameplay::Detail::GoH* targetGoH = nullptr;

    void SetUpButton(Gameplay::Detail::GoH* goh);
    void UpdateState();
    // The key the label shows now (empty while hidden).
    const char* ShownKey() const { return shownKey; }

protected:
    void OnEnable() override;
    void OnSubmit() override;

private:
    void UpdateLabel();

    const char* shownKey = "";
};

}  // namespace UI::Gate
