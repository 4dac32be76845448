// MoveGameobject: the flight of a map collectable from where it is to targetPosition, in the
// map's world units. It starts folded (scale 0), turned along its path; it unfolds by
// scaleRate per frame of the game's 30 while more than LandingDistance away, folds again
// within it, and keeps moving at `speed`. Folded within the landing distance, it has landed:
// its object goes inactive (unless deactivateOnLanding is off: its owner hides it),
// OnAirplaneLanded is raised and the mover disables itself. A collectable that starts within
// the landing distance lands in its first frame.
//
// Real time (the game's time scale does not touch it). Set position and targetPosition, then
// Launch (or let it start). Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Geometry.h"

namespace UI {

class MoveGameobject final : public Engine::Component {
public:
    static constexpr float LandingDistance = 3.0f;
    static constexpr float FramesPerSecond = 30.0f;

    // World units per second.
    float speed = 1.0f;
    // Scale change per frame at 30 frames per second.
    float scaleRate = 0.1f;
    Engine::UI::Vec2 targetPosition;
    Engine::UI::Vec2 dirNormalized;
    // Where the collectable is (world units) and how far it has unfolded.
    Engine::UI::Vec2 position;
    Engine::UI::Vec2 scale{1, 1};
    // Clockwise from "right" (world and screen y point down).
    float rotationDegrees = 0;
    bool deactivateOnLanding = true;

    Utility::Event<> OnAirplaneLanded;

    void InvokeAirplaneLanded() { OnAirplaneLanded.Raise(); }
    // A new flight from position to targetPosition: folded, turned along the path, enabled.
    void Launch();
    // One frame of the flight (Update calls it with the frame's real time).
    void Step(float seconds);
    bool Landed() const { return landed; }

protected:
    void Start() override;
    void Update() override;

private:
    void Begin();

    bool begun = false;
    bool landed = false;
};

}  // namespace UI
