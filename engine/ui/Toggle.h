// Toggle: a switch that flips IsOn on each click and raises OnValueChanged(isOn). Its checkmark
// graphic is enabled while on. In a ToggleGroup at most one toggle is on; turning one on turns
// the others off, and unless the group allows switching off, clicking the one that is on keeps
// it on. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Utility::Event<bool> OnValueChanged;

    bool IsOn() const { return isOn; }
    // Raises OnValueChanged when the value changes and `notify` is set.
    void SetIsOn(bool value, bool notify = true);

    Graphic* Checkmark() const { return checkmark; }
    void SetCheckmark(Graphic* graphic);
    ToggleGroup* Group() const { return group; }
    void SetGroup(ToggleGroup* value);

    const char* TypeName() const override { return "Toggle"; }
    void OnPointerClick(Vec2 position) override;

protected:
    void OnDestroy() override;

private:
    void ShowCheckmark();

    bool isOn = false;
    Graphic* checkmark = nullptr;
    ToggleGroup* group = nullptr;
};

class ToggleGroup final : public Engine::Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    // The toggle that is on, or nullptr.
    Toggle* ActiveToggle() const;

    // Toggle side.
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnedOn(Toggle& toggle);

private:
    std::vector<Toggle*> toggles;
    bool allowSwitchOff = false;
};

}  // namespace Engine::UI
