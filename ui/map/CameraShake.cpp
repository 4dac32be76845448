/*
 * While a countdown is positive, Update moves the transform to a fresh random offset from the rest
 * position captured on enabling, then writes that position back.
 */
#include "ui/map/CameraShake.h"

#include "engine/core/Time.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void CameraShake::OnEnable() {
    if (camTransform == nullptr) camTransform = &Engine::UI::RectOf(Object());
    restPosition = camTransform->PositionOffset();
}

// Xorshift step: a nonzero state never becomes zero. The low 24 bits over 2^24 fit a float
// exactly, so the result stays below 1.
float CameraShake::Random01() {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return static_cast<float>(random & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void CameraShake::Update() {
    if (camTransform == nullptr) return;
    if (shakeDuration > 0) {
        // A point inside the unit circle, by rejection (a few tries at most on average).
        Engine::UI::Vec2 p;
        do {
            p = {Random01() * 2 - 1, Random01() * 2 - 1};
        } while (p.x * p.x + p.y * p.y > 1);
        const float scale = shakeAmount * (camera != nullptr ? camera->PointsPerUnit() : 1.0f);
        // Offsets start from the rest position, not the current one, so the jitter never
        // accumulates into drift.
        camTransform->SetPositionOffset(restPosition + p * scale);
        shakeDuration -= Engine::Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        if (!(camTransform->PositionOffset() == restPosition)) camTransform->SetPositionOffset(restPosition);
    }
}

}  // namespace UI
