// ScreenTransition: the full-screen cover the gate's destroy sequence plays before it goes home
// — a small state machine: "Idle", then on the trigger "transition" the cover fades in
// ("Transition"), holds, fades out, and rests in "TransitionOver" until triggered again.
//
// On the screen manager's object; `cover` is a full-screen graphic's object (a dark image) that
// the builder makes, shown only while the transition runs. Game time; main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Engine::UI {
class Graphic;
}

namespace UI {

class ScreenTransition : public Engine::Component {
public:
    static constexpr const char* TransitionTrigger = "transition";
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* RunningState = "Transition";
    static constexpr const char* OverState = "TransitionOver";
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float HoldSeconds = 0.2f;

    Engine::UI::Graphic* cover = nullptr;

    void SetTrigger(std::string_view trigger);
    const std::string& CurrentStateName() const { return state; }

protected:
    void Update() override;

private:
    std::string state = IdleState;
    float elapsed = 0;
};

}  // namespace UI
