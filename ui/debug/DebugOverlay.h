// DebugOverlay: what a test build adds to the main scene — canvas "DebugCanvas" (over the
// screens and the loading screen, under the popups) with the start-up log ("TestCanvas",
// bottom left) and the test console ("CheatConsole": answer, "CheatInput", "ButtonSendCheat",
// "ButtonCancelCheat", "ButtonCloseCheats"; hidden until the corner gesture opens it), and the
// console's CheatManager. Players' builds never call it.
//
// Call while the main scene is being built, before its injector (the manager gets the data
// manager and the device settings from the scene's container). Main thread; `audio` may be null.
#pragma once

#include "engine/core/Scene.h"

namespace Audio {
class AudioManager;
}
namespace Cheats {
class CheatManager;
}
namespace Utility {
class TestCanvas;
}

namespace UI {

class CheatInterface;

struct DebugOverlay {
    Cheats::CheatManager* cheats = nullptr;
    CheatInterface* console = nullptr;
    Utility::TestCanvas* log = nullptr;
};

inline constexpr int DebugSortOrder = 90;

DebugOverlay AddDebugOverlay(Engine::Scene& scene, Audio::AudioManager* audio);

}  // namespace UI
