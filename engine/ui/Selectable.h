// Selectable: the base of the controls a finger presses (Button, Toggle, InputField).
//
// It shows its state on a target graphic (by default the Image on its object): a tint per
// state multiplies the graphic's colour, and an optional sprite per state replaces the
// image's own. It is interactable when its own flag and every CanvasGroup above it allow it;
// otherwise it takes touches without reacting and shows its disabled look. The pressed look
// appears in the frame the finger goes down. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/PointerTargets.h"

namespace Engine::UI {

class Graphic;
class RectTransform;

class Selectable : public Engine::Component, public IPointerTarget {
public:
    enum class State : unsigned char { Normal, Pressed, Disabled };

    Selectable();
    ~Selectable() override = default;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Its own flag and the CanvasGroups above it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    State CurrentState() const;

    Graphic* TargetGraphic() const { return target; }
    void SetTargetGraphic(Graphic* graphic) { target = graphic; }

    Color NormalTint() const { return normalTint; }
    Color PressedTint() const { return pressedTint; }
    Color DisabledTint() const { return disabledTint; }
    void SetTints(Color normal, Color pressedTint, Color disabled);
    // Sprites for the pressed and disabled states (empty: the image's own).
    void SetStateSprites(std::string_view pressedSprite, std::string_view disabledSprite);

    RectTransform& Transform() const { return *rect; }

    // The widget type a dump shows.
    virtual const char* TypeName() const = 0;

    bool AcceptsPointer() const override { return IsInteractable() && IsActiveAndEnabled(); }
    void OnPointerDown(Vec2 position) override;
    void OnPointerUp(Vec2 position) override;
    void OnPressCancel() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // Applies the look of the current state to the target graphic.
    void ApplyLook();

private:
    RectTransform* rect;
    Graphic* target = nullptr;
    Color normalTint{255, 255, 255, 255};
    Color pressedTint{200, 200, 200, 255};
    Color disabledTint{255, 255, 255, 102};
    std::string normalSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    bool interactable = true;
    bool pressed = false;
    bool targetSearched = false;
};

}  // namespace Engine::UI
