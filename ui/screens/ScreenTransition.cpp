/*
 * Drives a timed fade of the cover: SetTrigger starts the clock, or restarts it mid-run, and
 * Update turns the elapsed time into alpha. Without a cover the states still advance on time.
 */
#include "ui/screens/ScreenTransition.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace UI {

void ScreenTransition::SetTrigger(std::string_view trigger) {
    if (trigger != TransitionTrigger) return;
    state = RunningState;
    elapsed = 0;
    if (cover != nullptr) {
        cover->Object().SetActive(true);
        cover->SetAlpha(0);
    }
}

void ScreenTransition::Update() {
    if (state != RunningState) return;
    elapsed += Engine::Time::DeltaTime();
    const float total = 2 * FadeSeconds + HoldSeconds;
    float alpha = 1;
    // With 0.25 s fades and a 0.2 s hold, alpha is 0.5 at 0.125 s, 1 from 0.25 to 0.45 s and 0.5
    // again at 0.575 s. The clamp covers a frame that ends past the 0.7 s total.
    if (elapsed < FadeSeconds) alpha = elapsed / FadeSeconds;
    else if (elapsed > FadeSeconds + HoldSeconds) alpha = std::max(0.0f, (total - elapsed) / FadeSeconds);
    if (cover != nullptr) cover->SetAlpha(alpha);
    if (elapsed >= total) {
        state = OverState;
        if (cover != nullptr) cover->Object().SetActive(false);
    }
}

}  // namespace UI
