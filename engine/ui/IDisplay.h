// IDisplay: the screen the UI draws on, as a driver provides it: its size in logical points, the
// safe area, the renderer and the pointer input of this frame.
//
// Logical size: the window scaled so that the 540x960 reference fits (scale = min(w/540,
// h/960)); a 9:19.5 phone is 540x1170 points, a 3:4 tablet 720x960. The safe area excludes
// notches and rounded corners. The Application holds the display of its driver (SetDisplay);
// there is none in a plain headless game run. Main thread only.
#pragma once

#include <string>

#include "engine/ui/Geometry.h"

namespace Engine::UI {

class IRenderer;
class IPointerInput;

class IDisplay {
public:
    virtual ~IDisplay() = default;

    virtual Vec2 LogicalSize() const = 0;
    virtual Rect SafeArea() const = 0;
    // Pixels per logical point (for crisp rasterization; 1 in the headless display).
    virtual float PixelScale() const = 0;
    virtual IRenderer& Renderer() = 0;
    virtual IPointerInput& Pointer() = 0;

    // Writes the last presented frame as a PNG. False (and *error set) where there are no pixels
    // (the headless display) or the file cannot be written.
    virtual bool SaveScreenshot(const std::string& path, std::string* error) = 0;
};

}  // namespace Engine::UI
