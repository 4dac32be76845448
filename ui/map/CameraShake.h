// CameraShake: shakes the map's view for a moment (a gate destroyed, an explosion). While
// shakeDuration > 0 the shaken object sits at its rest position plus a random point inside the
// unit circle x shakeAmount (map units, turned into points by the camera's scale), and the
// duration runs down by the frame time x decreaseFactor; then it returns to rest. The rest
// position is taken each time the component is enabled.
//
// The shaken object is `camTransform` (the map's CameraView object by default: the component's
// own). Game time; main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {
class OrthographicCamera;
class RectTransform;
}  // namespace Engine::UI

namespace UI {

class CameraShake final : public Engine::Component {
public:
    Engine::UI::RectTransform* camTransform = nullptr;
    // Map units become points through this camera; without one a unit is one point.
    Engine::UI::OrthographicCamera* camera = nullptr;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;

    void Shake(float seconds) { shakeDuration = seconds; }
    Engine::UI::Vec2 RestPosition() const { return restPosition; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Random01();

    Engine::UI::Vec2 restPosition;
    std::uint32_t random = 0x2545F491u;
};

}  // namespace UI
