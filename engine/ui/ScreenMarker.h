// ScreenMarker: marks the root object of one screen. Game screens derive from it; the widget
// dump and lookup name a widget's screen after the nearest ancestor object carrying one.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Engine::UI {

class ScreenMarker : public Engine::Component {
public:
    ~ScreenMarker() override = default;
};

}  // namespace Engine::UI
