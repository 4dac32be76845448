// IGameDriver: what runs the game's frames — the headless driver on virtual time, or the SDL
// driver with a window or offscreen. The game's loop (HeadlessGame) decides each frame's length;
// the driver takes the input, runs the Application's frame and, with a screen, draws and
// presents it.
//
// Main thread only.
#pragma once

namespace UmbrakGame {

class IGameDriver {
public:
    virtual ~IGameDriver() = default;

    // One frame of `seconds` of real and game time (0: answers and input only, no time passes).
    virtual void Frame(double seconds) = 0;
    // As a phone does when the app goes to the background and comes back.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // Real time passes with no frame (while suspended, or to jump ahead between frames).
    virtual void AdvanceRealTime(double seconds) = 0;
};

}  // namespace UmbrakGame
