// OnMapZoomAnimation: feeds the map camera's zoom (0 zoomed out .. 1 zoomed in) into a float
// parameter of an animation state machine each frame, so map decorations (the gate buttons'
// layer) can change with the zoom.
//
// A component of the main scene; the builder sets the animator and the camera controller
// (without either it does nothing). Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine::UI {
class Animator;
}

namespace UI {

class CameraController;

class OnMapZoomAnimation : public Engine::Component {
public:
    Engine::UI::Animator* targetAnimator = nullptr;
    std::string animatorZoomParameter = "zoom";
    CameraController* cameraController = nullptr;

protected:
    void Update() override;
};

}  // namespace UI
