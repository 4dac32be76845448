// Airplane: one airplane of a wave over the map. Its mover (MoveGameobject) flies it between
// two landing spots in world units; each frame it is drawn where the camera shows that point,
// turned along its path and as large as it has unfolded, with its shadow below. A press on it
// shoots it down (InvokeOnUserTap raises OnUserTap): the press is taken by the airplane, so the
// map under it sees no tap; scripts tap it by its name, "Airplane". The touch target is never smaller than the
// touch-target size, even while the airplane is small or the map zoomed out.
//
// Landed, shot down or parked between waves, it is hidden (IsFlying false): its look and touch
// target are switched off while its object stays active, since activating an object costs
// allocations and an airplane takes off again every wave.
//
// Made by BuildAirplane; owned by the AirplanesManager, which reuses it. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {
class Image;
class OrthographicCamera;
}  // namespace Engine::UI

namespace UI {

class MoveGameobject;

class Airplane final : public Engine::UI::Selectable {
public:
    // The drawn size of an unfolded airplane, in world units.
    static constexpr float WorldSize = 3.0f;

    MoveGameobject* mover = nullptr;
    Engine::UI::Image* body = nullptr;
    Engine::UI::Image* shadow = nullptr;
    Engine::UI::OrthographicCamera* camera = nullptr;

    Utility::Event<Airplane&> OnUserTap;

    void InvokeOnUserTap() { OnUserTap.Raise(*this); }
    bool IsFlying() const { return flying; }
    // Shows it and lets it take presses (its mover launched), or hides it.
    void SetFlying(bool value);
    // Where the airplane is drawn now (screen points) and its touch target there.
    Engine::UI::Vec2 ScreenCenter() const;
    Engine::UI::Rect TouchRect() const;
    // Follows the mover and the camera (Update does it; a caller that just moved either can too).
    void Place();

    const char* TypeName() const override { return "Airplane"; }
    bool AcceptsPointer() const override;
    void OnPointerDown(Engine::UI::Vec2 position) override;

protected:
    void Update() override;

private:
    void OnLanded() { SetFlying(false); }

    Engine::UI::Image* touchTarget = nullptr;
    bool flying = true;
};

// An airplane object under `sky` with its look, its mover and `camera`; hidden until its
// manager has launched it.
Airplane& BuildAirplane(Engine::GameObject& sky, Engine::UI::OrthographicCamera& camera);

}  // namespace UI
