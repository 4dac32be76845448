/*
 * Turns SDL key events into presses that last one frame. Handle collects them in queued as events
 * arrive, BeginFrame moves them to down, and held follows the key until its release.
 */
#include "engine/sdl/SdlKeyboard.h"

#include <SDL.h>

namespace Engine {

KeyCode SdlKeyboard::Map(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// True means the event is used up: that holds for unmapped keys too, so the driver does not offer
// them to the pointer input.
bool SdlKeyboard::Handle(const SDL_Event& event, bool typing) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const KeyCode key = Map(event.key.keysym.sym);
    if (key == KeyCode::None) return true;
    if (event.type == SDL_KEYDOWN) {
        if (typing && IsCharacter(key)) return true;
        if (event.key.repeat == 0) queued[Index(key)] = true;
        held[Index(key)] = true;
    } else {
        // Done while typing too, so a key held since before typing began is still released. queued
        // stays set, so a tap shorter than a frame still counts.
        held[Index(key)] = false;
    }
    return true;
}

void SdlKeyboard::BeginFrame() {
    down = queued;
    queued.fill(false);
}

}  // namespace Engine
