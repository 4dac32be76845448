// CameraView: draws the world-space images of its subtree through an orthographic camera
// (the map behind the screens). The objects below it are placed in world units: a child's
// rect, top-left anchored, is its world rect (RectTransform::PlaceTopLeft(worldPosition,
// worldSize)); nested objects add up as usual. Each frame the view sets the camera's viewport
// to its own screen rect, clips to it and draws the enabled Images of its subtree whose world
// rect the camera sees, in tree order.
//
// The view is a world layer: it takes the touches no screen takes, without counting as "taken
// by the UI". With SetPanAndZoom(true) it pans the camera with a one-finger drag and zooms it
// with this frame's pinch (unless the pinch centre is over the UI). Main thread only.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/PointerTargets.h"

namespace Engine::UI {


class CameraView : public Graphic, public IDragTarget {
public:
    CameraView();

    // The camera on this object (added if missing) unless another is set.
    OrthographicCamera& Camera() const { return *camera; }
    void SetCamera(OrthographicCamera& value) { camera = &value; }
    void SetPanAndZoom(bool value) { panAndZoom = value; }
    bool PanAndZoom() const { return panAndZoom; }

    // The world rect of a descendant (its layout rect relative to this view's).
    Rect WorldRectOf(const Engine::GameObject& object) const;

    const char* TypeName() const override { return "CameraView"; }
    void Draw(DrawContext& context) override;
    bool DrawsChildren() const override { return true; }
    bool IsWorldLayer() const override { return true; }

    void OnDrag(Vec2 position, Vec2 delta) override;

protected:
    void Update() override;

private:
    void DrawTree(Engine::GameObject& object, DrawContext& context, const Rect& visible);

    OrthographicCamera* camera;
    bool panAndZoom = false;
};

}  // namespace Engine::UI
