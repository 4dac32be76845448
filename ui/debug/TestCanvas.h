// TestCanvas: the on-screen start-up log of a test build. It says it is waiting for the backend
// until the clock's start-up fast-forward begins, then how many minutes are replayed, when the
// replay started and ended (seconds since the app started) and how long it took — also in
// wall-clock milliseconds, since a replay happens within one frame and a virtual-time run
// does not advance the engine's clock for it.
//
// A main-scene component, made before the clock can start (it subscribes when it awakes).
// `displayText` (set by its builder) shows totalMessage. Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine::UI {
class Text;
}

namespace Utility {

class TestCanvas final : public Engine::Component {
public:
    static constexpr const char* FirstText = "Debug: ";
    static constexpr const char* WaitingText = "Waiting for playfab";

    Engine::UI::Text* displayText = nullptr;
    std::string totalMessage = FirstText;
    float onFastForwardStartTime = 0;

    // Appends " \n " and the line, and shows the whole log.
    void AddLine(const std::string& line);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFastForwardStart(int seconds);
    Engine::Routine WaitForRunningClock();
    static std::string Seconds(double value);

    std::chrono::steady_clock::time_point wallStart;
    double startSeconds = 0;
};

}  // namespace Utility
