// CheatConsoleGesture: the hidden way to the test console — five presses within
// WindowSeconds on the bottom-left corner of the safe area (HotCornerSize points square, clear
// of the home screen's buttons) open it, the same again close it. It only watches the pointer:
// the presses still reach whatever lies there. Present only when the game runs with the test
// console.
//
// Main thread; `console` (the panel it shows and hides) is set by its builder.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace UI {

class CheatConsoleGesture final : public Engine::Component {
public:
    static constexpr int Presses = 5;
    static constexpr double WindowSeconds = 3.0;
    static constexpr float HotCornerSize = 64;

    Engine::GameObject* console = nullptr;

    // One press at that time (seconds); true when it completes the gesture.
    bool Press(double now);

protected:
    void Update() override;

private:
    std::array<double, Presses> times{};
    int count = 0;
};

}  // namespace UI
