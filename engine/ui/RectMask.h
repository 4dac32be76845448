// RectMask: clips the object's children to its rect (the scroll view's viewport). Children
// outside it are neither drawn nor hit. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class RectMask final : public Engine::Component {
public:
    RectMask() { RectOf(Object()); }

private:
    Detail::StructureToken token;
};

}  // namespace Engine::UI
