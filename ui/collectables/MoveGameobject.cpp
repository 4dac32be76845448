/*
 * Moves a point along a straight line fixed at launch, scaling it up far from the target and down
 * near it, and reports the landing once per flight.
 */
#include "ui/collectables/MoveGameobject.h"

#include <cmath>

#include "engine/core/Time.h"

namespace UI {

void MoveGameobject::Start() {
    Begin();
}

void MoveGameobject::Launch() {
    begun = false;
    landed = false;
    SetEnabled(true);
    Begin();
}

// Start, Launch and Step all call this, but begun lets only the first call set up the flight;
// Launch clears the flag to start anew.
void MoveGameobject::Begin() {
    if (begun) return;
    begun = true;
    scale = {0, 0};
    const float dx = targetPosition.x - position.x;
    const float dy = targetPosition.y - position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    dirNormalized = length > 0 ? Engine::UI::Vec2{dx / length, dy / length} : Engine::UI::Vec2{0, 0};
    rotationDegrees = std::atan2(dy, dx) * 57.29578f;
}

void MoveGameobject::Update() {
    Step(Engine::Time::UnscaledDeltaTime());
}

void MoveGameobject::Step(float seconds) {
    Begin();
    if (landed) return;
    const float dx = targetPosition.x - position.x;
    const float dy = targetPosition.y - position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // With scaleRate 0.1 this is 0.1 * 30 = 3 per second, so unfolding takes about a third of a
    // second whatever the frame rate.
    const float change = scaleRate * seconds * FramesPerSecond;
    if (distance > LandingDistance) {
        if (scale.x < 1) scale = {std::fmin(1.0f, scale.x + change), std::fmin(1.0f, scale.y + change)};
    } else if (scale.x > 0) {
        scale = {std::fmax(0.0f, scale.x - change), std::fmax(0.0f, scale.y - change)};
    }
    position = {position.x + dirNormalized.x * speed * seconds, position.y + dirNormalized.y * speed * seconds};
    if (distance <= LandingDistance && scale.x <= 0) {
        landed = true;
        if (deactivateOnLanding) Object().SetActive(false);
        InvokeAirplaneLanded();
        SetEnabled(false);
    }
}

}  // namespace UI
