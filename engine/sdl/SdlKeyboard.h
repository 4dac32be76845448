// SdlKeyboard: the keyboard (Engine::IInput) of the SDL driver: SDL key events mapped to KeyCode,
// the phone's back button (SDLK_AC_BACK) counting as Escape. Key repeats are not new presses.
//
// Press (scripted keys) makes GetKeyDown true for exactly the next frame, as a real key press
// is. The driver calls Handle for each event and BeginFrame/EndFrame around each frame.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Input.h"

union SDL_Event;

namespace Engine {

class SdlKeyboard final : public IInput {
public:
    bool GetKeyDown(KeyCode key) const override { return down[Index(key)]; }
    bool GetKey(KeyCode key) const override { return held[Index(key)] || down[Index(key)]; }

    // KeyCode::None for keys the game does not use. `sdlKeycode` is an SDL_Keycode.
    static KeyCode Map(int sdlKeycode);

    // `typing`: an input field takes text, so letters, digits and space are text, not key
    // presses (a nickname with a "p" in it must not pause the game).
    bool Handle(const SDL_Event& event, bool typing = false);
    static bool IsCharacter(KeyCode key) { return key >= KeyCode::A && key <= KeyCode::Space; }
    // Goes down in the next frame and up after it.
    void Press(KeyCode key) { queued[Index(key)] = true; }

    void BeginFrame();
    void EndFrame() { down.fill(false); }
    // Everything up (the window lost focus: its key-up events go elsewhere).
    void ReleaseAll() { held.fill(false); }

private:
    static constexpr std::size_t Count = static_cast<std::size_t>(KeyCode::RightArrow) + 1;
    static std::size_t Index(KeyCode key) {
        const auto i = static_cast<std::size_t>(key);
        return i < Count ? i : 0;
    }

    std::array<bool, Count> queued{};
    std::array<bool, Count> down{};
    std::array<bool, Count> held{};
};

}  // namespace Engine
