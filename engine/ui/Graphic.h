// Graphic: the base of everything the UI system draws (Image, Text, ParticleSystem, CameraView).
//
// A graphic draws its object's RectTransform rect with its colour, multiplied by the tint its
// control sets (Button pressed / disabled looks) and the alpha of the CanvasGroups above it. A
// raycast target takes touches: the UI system hit-tests raycast targets front to back, and the
// touch goes to the nearest pointer target on the graphic's object or its ancestors. Adding a
// graphic adds a RectTransform to its object if it has none. Main thread only; Draw is called
// by the UI system between the driver's BeginFrame and EndFrame.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/IRenderer.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

struct DrawContext {
    IRenderer& renderer;
    // Product of the CanvasGroup alphas above the graphic.
    float alpha = 1;
    // The current clip rect on screen (the whole screen when nothing clips).
    Rect clip;
};

class Graphic : public Engine::Component {
public:
    Graphic();
    ~Graphic() override = default;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    // Colour alpha as 0..1.
    float Alpha() const { return static_cast<float>(color.a) / 255.0f; }
    void SetAlpha(float alpha) {
        color.a = static_cast<std::uint8_t>((alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha)) * 255.0f + 0.5f);
    }

    // Multiplies the colour; set by the control that owns this graphic's look.
    Color StateTint() const { return tint; }
    void SetStateTint(Color value) { tint = value; }

    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    RectTransform& Transform() const { return *rect; }
    Rect ScreenRect() const;

    // The widget type a dump shows ("Image", "Text"...).
    virtual const char* TypeName() const = 0;
    virtual void Draw(DrawContext& context) = 0;
    // Whether a touch at `point` (screen) lands on this graphic.
    virtual bool RaycastHit(Vec2 point) const;
    // A graphic that draws its own subtree (CameraView): the UI system does not descend into
    // its children for drawing or hit tests.
    virtual bool DrawsChildren() const { return false; }
    // Particles fly beyond their rect: such a graphic is drawn even when its rect is clipped.
    virtual bool DrawsOutsideRect() const { return false; }
    // World layers (the map) take touches without counting as "taken by the UI".
    virtual bool IsWorldLayer() const { return false; }

protected:
    // colour x tint x group alpha.
    Color DrawColor(const DrawContext& context) const { return DrawColor(context, color); }
    Color DrawColor(const DrawContext& context, Color base) const;

private:
    Detail::StructureToken token;
    RectTransform* rect;
    Color color{255, 255, 255, 255};
    Color tint{255, 255, 255, 255};
    bool raycastTarget = true;
};

// Component-wise product of two colours.
constexpr Color Multiply(Color a, Color b) {
    auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace Engine::UI
