// LayoutInterfaces: how layout components take part in the UI system's layout pass.
//
// The pass walks each canvas depth-first. On each object it first lets an ISelfLayout (a
// content-size fitter) resize the object's own rect, then lets an IChildLayout (a layout group)
// place the children, then descends. Preferred sizes come from ILayoutElement components
// (Text, LayoutElement, layout groups); the highest LayoutPriority answers, a negative value
// means "no opinion". Main thread only, from the layout pass.
#pragma once

#include "engine/ui/Geometry.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

enum class Axis : unsigned char { Horizontal = 0, Vertical = 1 };

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinSize(Axis) const { return -1; }
    virtual float PreferredSize(Axis) const { return -1; }
    virtual float FlexibleSize(Axis) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

class ISelfLayout {
public:
    virtual ~ISelfLayout() = default;
    virtual void FitSelf(RectTransform& self) = 0;

private:
    Detail::StructureToken token;
};

class IChildLayout {
public:
    virtual ~IChildLayout() = default;
    virtual void ArrangeChildren(RectTransform& self) = 0;

private:
    Detail::StructureToken token;
};

namespace LayoutUtility {
// The object's preferred / min / flexible size on an axis, from its layout elements; the
// preferred size falls back to the rect's current size.
float PreferredSize(const RectTransform& rect, Axis axis);
float MinSize(const RectTransform& rect, Axis axis);
float FlexibleSize(const RectTransform& rect, Axis axis);
}  // namespace LayoutUtility

}  // namespace Engine::UI
