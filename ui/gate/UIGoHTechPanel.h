// UIGoHTechPanel: the gate's techs on the gate screen, at most three, one button each: used
// (the heat has unlocked and applied it), available (the next one the heat will unlock) or
// locked. The gate applies its techs itself; this panel only shows them, following the gate's
// CurrentTechIndex every frame. A gate with more than three techs shows its first three;
// buttons without a tech are hidden.
//
// Built by the gate screen's builder (the buttons set there). Main thread only; the gate
// outlives the panel's binding to it (the gates live for the load, the panel is rebound on each
// fill).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "gameplay/techs/TechEnums.h"

namespace Gameplay::Detail {
class GoH;
}

namespace UI::Gate {

class GoHTechButton;

class UIGoHTechPanel final : public Engine::Component {
public:
    static constexpr int TierCount = 3;
    std::array<GoHTechButton*, TierCount> techButtons{};

    void InitializeTechPanel(const Gameplay::Detail::GoH* targetGoH);
    // The state of tech i of a gate whose next tech is `currentTechIndex`.
    static Gameplay::Detail::TechSlotState StateOf(int techIndex, int currentTechIndex);

protected:
    void Update() override;

private:
    void UpdateStates();

    const Gameplay::Detail::GoH* targetGoH = nullptr;
};

}  // namespace UI::Gate
