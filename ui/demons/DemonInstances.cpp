/*
 * Looks up the injector through the new object's parents, so the object must be attached under its
 * screen first; with none found, nothing is injected.
 */
#include "ui/demons/DemonInstances.h"

#include <vector>

#include "engine/core/Injector.h"

namespace UI::DemonInstances {

void Inject(Engine::GameObject& made) {
    auto* injector = made.GetComponentInParent<Engine::Injector>(true);
    if (injector == nullptr) return;
    std::vector<Engine::Component*> components;
    made.GetComponentsInChildren<Engine::Component>(components, true);
    injector->InjectValues(components);
}

}  // namespace UI::DemonInstances
