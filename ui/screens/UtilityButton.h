// UtilityButton: a button whose action is an event (popups' close and action buttons, cards).
// With cooldownOnEnable, presses in the first buttonCooldown seconds (game time) after each
// enabling are swallowed — the click sound still plays — so a popup's button cannot be hit by
// the tap that opened it. A press never restarts the cooldown. Main thread only.
#pragma once

#include "engine/core/Event.h"
#include "ui/screens/UIButtonBase.h"

namespace UI {

class UtilityButton : public UIButtonBase {
public:
    Utility::Event<> OnSubmitted;
    bool cooldownOnEnable = false;
    float buttonCooldown = 0;

    double TimeSinceCooldown() const { return timeSinceCooldown; }

protected:
    void OnEnable() override;
    void OnSubmit() override;

private:
    double timeSinceCooldown = 0;
};

}  // namespace UI
