// ContainerState: what the dependency containers remember per application (engine side).
#pragma once

#include "engine/core/Component.h"

namespace Engine::Detail {

struct ContainerState {
    // The project container is decided once; after that only its survival is checked.
    bool projectDecided = false;
    Ref<Component> project;
    Ref<Component> scene;
};

}  // namespace Engine::Detail
