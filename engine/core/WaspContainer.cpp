/*
 * Finds shared objects by exact type for injection. A lookup enters through InjectionContext or
 * directly at a container, and GetValue then climbs from container to container until one has an
 * entry. ParentContainer supplies each step by asking ContainerHierarchyManager, which searches
 * the object tree for local containers and falls back to the scene container, then to the project
 * container. Those last two are remembered in the application's ContainerState, so they depend on
 * a current Application.
 */
#include "engine/core/WaspContainer.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ContainerHierarchyManager.h"
#include "engine/core/ContainerState.h"
#include "engine/core/InjectionContext.h"

namespace Engine {

void WaspContainer::SetRaw(std::type_index type, void* value, std::shared_ptr<void> owner) {
    // Replacing an entry also replaces its owner, so the container's hold on the earlier object
    // ends here. The void pointer is cast back to T only under T's own type_index.
    availableValues.insert_or_assign(type, Entry{value, std::move(owner)});
}

void WaspContainer::SetContainerIfRequired() {
    if (ready) return;
    // Ready first: a registration that looks something up cannot start the registrations again.
    ready = true;
    SetContainer();
}

void* WaspContainer::GetValue(std::type_index type) {
    // Walks up; each step makes sure that container's registrations ran.
    for (WaspContainer* c = this; c != nullptr; c = c->ParentContainer()) {
        c->SetContainerIfRequired();
        auto it = c->availableValues.find(type);
        if (it != c->availableValues.end()) return it->second.value;
    }
    // A caller gets the same nullptr for a type nobody registered and for one registered as
    // nullptr.
    return nullptr;
}

WaspContainer* WaspContainer::ParentContainer() {
    if (WaspContainer* cached = parentContainer.Get()) return cached;
    WaspContainer* found = ContainerHierarchyManager::FindClosestContainer(this);
    // A container can never be its own parent, whatever the scene set-up.
    if (found == this) found = nullptr;
    // A null result is not remembered: the next call searches again, so a parent that appears
    // later is still found.
    parentContainer = found;
    return found;
}

WaspProjectContainer* WaspProjectContainer::Instance() {
    Application* app = Application::Current();
    if (app == nullptr) return nullptr;
    Detail::ContainerState& state = app->Containers();
    if (!state.projectDecided) {
        // Set before the search and the instantiation, so a call back into Instance() meanwhile
        // gets nullptr instead of making a second container.
        state.projectDecided = true;
        SceneManager& scenes = app->Scenes();
        WaspProjectContainer* chosen = scenes.FindObjectOfType<WaspProjectContainer>(true);
        if (chosen == nullptr) {
            if (GameObject* made = app->Templates().Instantiate(TemplateName, scenes.PersistentScene()))
                chosen = made->GetComponentInChildren<WaspProjectContainer>(true);
        }
        if (chosen != nullptr) {
            scenes.DontDestroyOnLoad(chosen->Object());
            state.project = chosen;
        }
    }
    return static_cast<WaspProjectContainer*>(state.project.Get());
}

WaspSceneContainer* WaspSceneContainer::Instance() {
    Application* app = Application::Current();
    if (app == nullptr) return nullptr;
    Detail::ContainerState& state = app->Containers();
    if (state.scene.Get() == nullptr) state.scene = app->Scenes().FindObjectOfType<WaspSceneContainer>(true);
    return static_cast<WaspSceneContainer*>(state.scene.Get());
}

WaspContainer* ContainerHierarchyManager::FindClosestContainer(const Component* component) {
    if (component == nullptr) return nullptr;
    const GameObject* start = &component->Object();
    if (const auto* container = dynamic_cast<const WaspContainer*>(component)) {
        // Scene and project containers ignore their place in the object tree. The project's
        // nullptr is what ends the climb in GetValue.
        switch (container->ContainerKind()) {
            case WaspContainer::Kind::Project:
                return nullptr;
            case WaspContainer::Kind::Scene:
                return WaspProjectContainer::Instance();
            case WaspContainer::Kind::Local:
                // A local container searches from the object above its own, or it could find
                // itself. A root object leaves start null, which goes straight to the scene
                // container.
                start = start->Parent();
                break;
        }
    }
    if (start != nullptr)
        if (auto* found = start->GetComponentInParent<WaspContainer>(true)) return found;
    if (WaspSceneContainer* scene = WaspSceneContainer::Instance()) return scene;
    return WaspProjectContainer::Instance();
}

WaspContainer* InjectionContext::ClosestContainer() const {
    return ContainerHierarchyManager::FindClosestContainer(&target);
}

void* InjectionContext::Resolve(WaspContainer* container, std::type_index type) {
    return container != nullptr ? container->GetValue(type) : nullptr;
}

}  // namespace Engine
