// Image: a sprite (by its art name), or a filled rect when it has none (panels, dims).
//
// The sprite name is resolved to an id once, through the renderer, on the first draw after it
// changed. Fill method/amount/origin cut the image as a progress bar or radial timer does;
// nine-slice borders come from the sprite's declared borders unless set here; PreserveAspect
// fits the sprite inside the rect, centred. Raycast target by default. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
public:
    const std::string& Sprite() const { return spriteName; }
    void SetSprite(std::string_view name);
    bool HasSprite() const { return !spriteName.empty(); }

    FillMethod Fill() const { return fill; }
    void SetFill(FillMethod method) { fill = method; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount) { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    FillOrigin Origin() const { return fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin = origin; }

    // Nine-slice borders in points; unset = the sprite's own (IRenderer::SpriteBorders).
    void SetSliceBorders(Insets borders) { slice = borders; }
    void ClearSliceBorders() { slice.reset(); }
    // Draw the whole sprite stretched even if it declares borders.
    void SetSliced(bool value) { sliced = value; }
    bool Sliced() const { return sliced; }

    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }

    float RotationDegrees() const { return rotation; }
    void SetRotationDegrees(float degrees) { rotation = degrees; }

    // The resolved sprite id for the renderer (resolving it if needed).
    SpriteId Resolve(IRenderer& renderer);

    const char* TypeName() const override { return "Image"; }
    void Draw(DrawContext& context) override;
    // Draws at another rect (a camera maps world rects to the screen).
    void DrawAt(DrawContext& context, Rect dest);

private:
    std::string spriteName;
    IRenderer* resolvedFor = nullptr;
    SpriteId sprite = 0;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = 0;
    std::optional<Insets> slice;
    bool sliced = true;
    bool preserveAspect = false;
    float rotation = 0;
};

}  // namespace Engine::UI
