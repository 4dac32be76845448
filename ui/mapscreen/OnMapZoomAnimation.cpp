/*
 * Polls the camera each frame and passes its zoom quotient to the animator, with no change check.
 */
#include "ui/mapscreen/OnMapZoomAnimation.h"

#include "engine/ui/Animator.h"
#include "ui/map/CameraController.h"

namespace UI {

void OnMapZoomAnimation::Update() {
    if (targetAnimator == nullptr || cameraController == nullptr) return;
    targetAnimator->SetFloat(animatorZoomParameter, cameraController->ZoomQuotient());
}

}  // namespace UI
