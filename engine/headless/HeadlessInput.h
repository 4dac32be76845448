// HeadlessInput: a keyboard that tests and bots type on.
//
// PressKey makes GetKeyDown true for exactly the next frame (and GetKey while held until
// ReleaseKey, or for that frame only with a plain press). The HeadlessDriver calls BeginFrame and
// EndFrame around each frame. Main thread only.
#pragma once

#include <set>

#include "engine/core/Input.h"

namespace Engine {

class HeadlessInput : public IInput {
public:
    bool GetKeyDown(KeyCode key) const override { return down.contains(key); }
    bool GetKey(KeyCode key) const override { return held.contains(key) || down.contains(key); }

    // Goes down in the next frame and up after it.
    void PressKey(KeyCode key) { queued.insert(key); }
    // Goes down in the next frame and stays held until ReleaseKey.
    void HoldKey(KeyCode key) {
        queued.insert(key);
        holding.insert(key);
    }
    void ReleaseKey(KeyCode key) {
        holding.erase(key);
        held.erase(key);
    }

    void BeginFrame() {
        down = std::move(queued);
        queued.clear();
        for (KeyCode k : holding) held.insert(k);
    }
    void EndFrame() { down.clear(); }

private:
    std::set<KeyCode> queued;
    std::set<KeyCode> down;
    std::set<KeyCode> holding;
    std::set<KeyCode> held;
};

}  // namespace Engine
