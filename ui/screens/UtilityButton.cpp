/*
 * Raises OnSubmitted for a press, unless the cooldown counted from the stamped time is still
 * running.
 */
#include "ui/screens/UtilityButton.h"

#include "engine/core/Time.h"

namespace UI {

void UtilityButton::OnEnable() {
    UIButtonBase::OnEnable();
    if (cooldownOnEnable) timeSinceCooldown = Engine::Time::GameTime();
}

void UtilityButton::OnSubmit() {
    // Enabled at 10.0 with a cooldown of 0.5, a press at 10.25 is dropped and one at 10.5 passes.
    if (Engine::Time::GameTime() - timeSinceCooldown < buttonCooldown) return;
    OnSubmitted.Raise();
}

}  // namespace UI
