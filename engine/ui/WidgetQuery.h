// WidgetQuery: finds, lists and taps widgets the way a test script or bot does.
//
// A widget is an object with a control (Button, Toggle, InputField...), a scroll view or a
// graphic (Image, Text...); it is visible when its object is active, its groups' alpha is above
// zero and its rect overlaps the screen and every clip above it. Widgets are listed back to
// front, as drawn. A widget's shown text is its own Text's, or for a control the texts of the
// Texts below it (joined by spaces). Its screen is the object name of the nearest ancestor
// (itself included) carrying a ScreenMarker. A tap goes through IPointerInput::Inject (Down,
// then Up at the rect's centre), so it is delivered with the next frame exactly as a finger's.
// Main thread only; rects are those of the last layout (LayoutNow runs first).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Geometry.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class IPointerInput;

struct WidgetInfo {
    Engine::GameObject* object = nullptr;
    std::string path;  // object names from the root, joined by '/'
    std::string name;
    std::string type;  // "Button", "Toggle", "InputField", "ScrollView", "Image", "Text", ...
    std::string text;
    Rect rect;
    bool interactable = false;
    std::string screen;
};

struct WidgetFilter {
    // Empty matches every name / text.
    std::string_view name;
    std::string_view text;
    // Among the matches, back to front.
    int index = 0;
    bool interactableOnly = true;
};

class WidgetQuery {
public:
    static std::vector<WidgetInfo> VisibleWidgets();
    static std::optional<WidgetInfo> Find(const WidgetFilter& filter);
    // Every visible widget as {"path","name","type","text","rect":[x,y,w,h],"interactable","screen"}.
    static nlohmann::ordered_json Dump();
    // Injects a tap at the widget's centre; false when there is no display.
    static bool Tap(const WidgetInfo& widget);
    // Find + Tap; false when nothing matches.
    static bool Tap(const WidgetFilter& filter);
    // Injects a straight drag from `from` to `to` in `steps` moves (all delivered next frame).
    static bool Drag(Vec2 from, Vec2 to, int steps = 8);
};

}  // namespace Engine::UI
