/*
 * Toggles the console after a quick series of presses in the bottom-left corner of the safe area;
 * Update filters the pointer events and Press judges their timing.
 */
#include "ui/debug/CheatConsoleGesture.h"

#include "engine/core/Time.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/UISystem.h"

namespace UI {

bool CheatConsoleGesture::Press(double now) {
    // The last presses, oldest first.
    if (count == Presses) {
        // Dropping the oldest press lets the window slide, so earlier slow presses do not spoil a
        // quick series.
        for (int i = 1; i < Presses; ++i) times[static_cast<std::size_t>(i - 1)] = times[static_cast<std::size_t>(i)];
        --count;
    }
    times[static_cast<std::size_t>(count++)] = now;
    if (count < Presses || now - times[0] > WindowSeconds) return false;
    // The next toggle needs a whole new series.
    count = 0;
    return true;
}

void CheatConsoleGesture::Update() {
    Engine::UI::IDisplay* display = Engine::UI::UISystem::Instance().Display();
    if (display == nullptr || console == nullptr) return;
    const Engine::UI::Rect corner = Engine::UI::UISystem::Instance().SafeArea();
    for (const Engine::UI::PointerEvent& e : display->Pointer().Events()) {
        if (e.kind != Engine::UI::PointerEvent::Kind::Down) continue;
        // Presses elsewhere are skipped without breaking a series.
        if (e.position.x > corner.x + HotCornerSize || e.position.y < corner.y + corner.h - HotCornerSize) continue;
        if (Press(Engine::Time::RealtimeSinceStartup())) console->SetActive(!console->ActiveSelf());
    }
}

}  // namespace UI
