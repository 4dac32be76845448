/*
 * Switches a toggle's state, keeps its checkmark in step and lets its group turn the others off.
 * Clicks and code both go through SetIsOn; the group holds plain pointers, so a toggle removes
 * itself on destruction.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool value, bool notify) {
    if (value == isOn) return;
    // Stored before the group is told. The others are turned off, with their own events, before
    // this toggle raises its event.
    isOn = value;
    ShowCheckmark();
    if (isOn && group != nullptr) group->TurnedOn(*this);
    if (notify) OnValueChanged.Raise(isOn);
}

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark = graphic;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (checkmark != nullptr) checkmark->SetEnabled(isOn);
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (group != nullptr) group->Remove(*this);
    group = value;
    if (group != nullptr) {
        group->Add(*this);
        // A toggle that joins while on wins over the one already on.
        if (isOn) group->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(Vec2) {
    if (!IsInteractable()) return;
    if (isOn && group != nullptr && !group->AllowSwitchOff()) return;
    SetIsOn(!isOn);
}

void Toggle::OnDestroy() {
    if (group != nullptr) group->Remove(*this);
    group = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) toggles.push_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    std::erase(toggles, &toggle);
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Switching a toggle off does not call back into TurnedOn, so this does not recurse.
    for (Toggle* t : toggles)
        if (t != &toggle && t->IsOn()) t->SetIsOn(false);
}

}  // namespace Engine::UI
