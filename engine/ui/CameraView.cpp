/*
 * Draws a subtree of images as a world seen through a camera, and lets drags and pinches move that
 * camera. Draw fits the camera to the view's screen rect, then walks the children itself, turning
 * each image's layout rect into a world rect and that into a screen rect. Input changes only the
 * camera, so its effect shows at the next Draw.
 */
#include "engine/ui/CameraView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/Image.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {
OrthographicCamera& CameraOf(GameObject& o) {
    if (auto* c = o.GetComponent<OrthographicCamera>()) return *c;
    return o.AddComponent<OrthographicCamera>();
}
}  // namespace

CameraView::CameraView() : camera(&CameraOf(Object())) {}

Rect CameraView::WorldRectOf(const GameObject& object) const {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return {};
    const Rect mine = Transform().LocalRect();
    const Rect r = rect->LocalRect();
    // Taking off the view's own origin keeps world positions independent of its place in the
    // layout: a child at y 150 in a view at y 100 is at world y 50.
    return {r.x - mine.x, r.y - mine.y, r.w, r.h};
}

void CameraView::Draw(DrawContext& context) {
    const Rect screen = ScreenRect();
    camera->SetViewport(screen);
    // The view's own colour fills the background (transparent by default draws nothing).
    const Color back = DrawColor(context);
    if (back.a > 0) context.renderer.FillRect(screen, back);
    context.renderer.PushClip(screen);
    const Rect visible = camera->VisibleWorld();
    GameObject& self = Object();
    for (std::size_t i = 0, n = self.ChildCount(); i < n; ++i) DrawTree(self.Child(i), context, visible);
    context.renderer.PopClip();
}

void CameraView::DrawTree(GameObject& object, DrawContext& context, const Rect& visible) {
    if (!object.ActiveSelf()) return;
    // Saved and restored so that a group fades its own subtree but not the siblings drawn after
    // it.
    const float alphaBefore = context.alpha;
    if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled())
        context.alpha *= group->Alpha();
    if (context.alpha > 0) {
        if (auto* image = object.GetComponent<Image>(); image != nullptr && image->IsActiveAndEnabled()) {
            const Rect world = WorldRectOf(object);
            // Culling skips only this image; children are still visited, since they may lie
            // outside their parent's rect.
            if (Overlaps(world, visible)) image->DrawAt(context, camera->WorldToScreen(world));
        }
        for (std::size_t i = 0, n = object.ChildCount(); i < n; ++i) DrawTree(object.Child(i), context, visible);
    }
    context.alpha = alphaBefore;
}

void CameraView::OnDrag(Vec2, Vec2 delta) {
    if (panAndZoom) camera->Pan(delta);
}

void CameraView::Update() {
    if (!panAndZoom) return;
    UISystem& ui = UISystem::Instance();
    IDisplay* display = ui.Display();
    if (display == nullptr) return;
    const IPointerInput& pointer = display->Pointer();
    const float pinch = pointer.Pinch();
    // A pinch of 1 means no change; zero or less is ignored.
    if (pinch != 1.0f && pinch > 0 && !ui.IsOverUI(pointer.PinchCenter())) camera->ZoomBy(pinch, pointer.PinchCenter());
}

}  // namespace Engine::UI
