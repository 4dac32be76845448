// SkyPlacement: where a thing at a map point is drawn on the layer over the map (the "Sky"
// object, a screen-sized rect over the map view): the camera's screen point made local to the
// layer. Pure functions; main thread (they read laid-out rects).
#pragma once

#include "engine/ui/Geometry.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/RectTransform.h"

namespace UI::SkyPlacement {

inline Engine::UI::Vec2 ScreenPoint(const Engine::UI::OrthographicCamera& camera, Engine::UI::Vec2 world) {
    return camera.WorldToScreen(world);
}

// Places `rect` (a child of the layer) centred on the map point, `size` points large.
inline void Place(Engine::UI::RectTransform& rect, const Engine::UI::OrthographicCamera& camera, Engine::UI::Vec2 world,
                  Engine::UI::Vec2 size) {
    const Engine::UI::Vec2 screen = ScreenPoint(camera, world);
    Engine::UI::Vec2 origin{0, 0};
    if (const Engine::GameObject* parent = rect.Object().Parent())
        if (const auto* layer = parent->GetComponent<Engine::UI::RectTransform>()) {
            const Engine::UI::Rect r = layer->WorldRect();
            origin = {r.x, r.y};
        }
    rect.PlaceTopLeft({screen.x - origin.x - size.x * 0.5f, screen.y - origin.y - size.y * 0.5f}, size);
}

}  // namespace UI::SkyPlacement
