// UISystem: the UI's frame step across every canvas of every loaded scene.
//
// RunFrame does, once per engine frame (the canvases' routines call it in the routine step,
// after every Update; only the first call of a frame works):
//   1. advances the tweens (Tween.h);
//   2. layout, only when a RectTransform, canvas, text or the display's size or safe area
//      changed since the last one;
//   3. pointer dispatch: this frame's events from Application::Current()->Display()->Pointer(),
//      in order. A Down hit-tests the raycast targets front to back (canvases by descending sort
//      order; within one, last child first; skipping subtrees whose CanvasGroup does not block
//      raycasts and points outside a RectMask) and presses the nearest pointer target above the
//      hit graphic at once (its pressed look shows in this frame's draw). An Up over the same
//      target with no move beyond DragThreshold is a click. A move beyond the threshold cancels
//      the press and gives the pointer to the nearest drag target above the hit graphic;
//   4. drawing, back to front through the display's renderer, skipping inactive objects,
//      faded-out groups and graphics outside their clip.
// Without a display (a plain headless run) only steps 1 and 2 run.
//
// "The UI takes a touch before the map does": the map is a world layer (CameraView) behind the
// screens; a touch that lands on any other raycast target never reaches it, and
// PointerTakenThisFrame tells code that reads the pointer itself (pinch zoom) whether the UI
// had this frame's touches. IsOverUI answers the same for one point at any time.
//
// One instance per process; it holds no state beyond the frame but the canvases' list and the
// fingers being tracked, and forgets both when the last canvas goes. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/IPointerInput.h"

namespace Engine::UI {

class Canvas;
class Graphic;
class IDisplay;
class IRenderer;

class UISystem {
public:
    static constexpr float DefaultDragThreshold = 10.0f;
    // The logical size assumed when there is no display.
    static constexpr Vec2 ReferenceSize{540, 960};

    static UISystem& Instance();
    static void MarkLayoutDirty() { layoutDirty = true; }
    static bool LayoutDirty() { return layoutDirty; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled canvases, ascending sort order (registration order among equals).
    const std::vector<Canvas*>& Canvases();

    void RunFrame();
    // Lays out now if anything changed (so rects are current right after a change).
    void LayoutNow();
    // The single steps, for drivers and tests that run them apart.
    void DispatchPointer(IPointerInput& pointer);
    void Draw(IRenderer& renderer);

    IDisplay* Display() const;
    Vec2 ScreenSize() const;
    Rect SafeArea() const;

    // The front-most raycast target at a screen point (world layers included), or nullptr.
    Graphic* Raycast(Vec2 point);
    // Whether a touch at the point would land on the UI (not on a world layer or nothing).
    bool IsOverUI(Vec2 point);
    // Whether any of this frame's pointer events went to the UI (a Down on a UI raycast target
    // or any event of a finger that went down on one).
    bool PointerTakenThisFrame() const { return takenThisFrame; }
    // Whether the finger is down and was taken by the UI.
    bool IsPointerCaptured(int pointerId) const;

    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float points) { dragThreshold = points; }

    // The control holding the keyboard focus (an input field), or nullptr.
    Engine::Component* Focused() const { return focused.Get(); }
    void SetFocused(Engine::Component* control);

private:
    struct Finger {
        int id = -1;
        bool taken = false;
        bool dragging = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Engine::Ref<Engine::Component> press;
        Engine::Ref<Engine::Component> drag;
    };

    UISystem() = default;
    void Forget();
    void SortCanvases();
    Finger* FindFinger(int id);
    void OnDown(const PointerEvent& e);
    void OnMove(const PointerEvent& e);
    void OnUp(const PointerEvent& e, bool cancelled);

    static inline bool layoutDirty = true;

    std::vector<Canvas*> canvases;
    bool canvasesSorted = true;
    std::array<Finger, 10> fingers{};
    Engine::Ref<Engine::Component> focused;
    long lastFrame = -1;
    Vec2 laidOutSize{-1, -1};
    Rect laidOutSafeArea{-1, -1, -1, -1};
    float dragThreshold = DefaultDragThreshold;
    bool takenThisFrame = false;
};

}  // namespace Engine::UI
