/*
 * Binds up to three buttons to a gate's techs and derives each button's state from the gate's
 * current tech index. InitializeTechPanel must run again whenever the gate changes; between those
 * calls Update only renews the states.
 */
#include "ui/gate/UIGoHTechPanel.h"

#include "engine/core/GameObject.h"
#include "gameplay/gates/GoH.h"
#include "ui/gate/GoHTechButton.h"

namespace UI::Gate {

using Gameplay::Detail::TechSlotState;

// With a current index of 1, tech 0 is used, tech 1 available and tech 2 unavailable. An index
// past the last tech makes them all used.
TechSlotState UIGoHTechPanel::StateOf(int techIndex, int currentTechIndex) {
    if (techIndex < currentTechIndex) return TechSlotState::used;
    if (techIndex == currentTechIndex) return TechSlotState::available;
    return TechSlotState::unavailable;
}

// A null gate hides every button and leaves UpdateStates with nothing to do.
void UIGoHTechPanel::InitializeTechPanel(const Gameplay::Detail::GoH* gate) {
    targetGoH = gate;
    for (int i = 0; i < TierCount; ++i) {
        GoHTechButton* button = techButtons[static_cast<size_t>(i)];
        if (button == nullptr) continue;
        const bool present = gate != nullptr && static_cast<size_t>(i) < gate->GoHTechs().size();
        button->Object().SetActive(present);
        if (present) button->InitializeGoHTechButton(gate->GoHTechs()[static_cast<size_t>(i)]);
    }
    UpdateStates();
}

void UIGoHTechPanel::Update() {
    UpdateStates();
}

void UIGoHTechPanel::UpdateStates() {
    if (targetGoH == nullptr) return;
    const int current = targetGoH->CurrentTechIndex();
    const size_t count = targetGoH->GoHTechs().size();
    for (int i = 0; i < TierCount && static_cast<size_t>(i) < count; ++i)
        if (GoHTechButton* button = techButtons[static_cast<size_t>(i)]) button->SetState(StateOf(i, current));
}

}  // namespace UI::Gate
