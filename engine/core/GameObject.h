// GameObject: a node of a scene tree: a name, an active flag, children and components.
//
// An object is active in the hierarchy when it and all its ancestors are active; only then do
// its components awake, enable, start and update. Objects are created through Scene::CreateObject
// or CreateChild and owned by their parent (or scene); Engine::Destroy marks an object or
// component, and the frame's destroy step disables, destroys and frees it, so pointers stay
// valid until then. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Scene;

namespace Detail {
// The object that components constructed right now belong to (set by AddComponent).
GameObject*& ConstructingOwner();
}  // namespace Detail

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    bool IsMarkedForDestroy() const { return markedForDestroy; }

    Scene& GetScene() const { return *scene; }
    GameObject* Parent() const { return parent; }
    GameObject& Root();
    std::size_t ChildCount() const { return children.size(); }
    GameObject& Child(std::size_t index) const { return *children[index]; }
    GameObject* FindChild(std::string_view childName) const;
    GameObject& CreateChild(std::string childName);

    std::size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(std::size_t index) const { return *components[index]; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        GameObject*& constructing = Detail::ConstructingOwner();
        GameObject* const previous = constructing;
        constructing = this;
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        constructing = previous;
        T& ref = *component;
        components.push_back(std::move(component));
        OnComponentAdded(ref);
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth-first; inactive objects only if asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (const auto& child : children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o != nullptr; o = o->parent) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Detail::Lifecycle;

    GameObject(Scene& scene, GameObject* parent, std::string name);
    void OnComponentAdded(Component& component);
    void SetSceneRecursive(Scene& newScene);

    std::string name;
    Scene* scene;
    GameObject* parent;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool markedForDestroy = false;
};

// Marks for destruction at the frame's destroy step (children and components go with it).
void Destroy(GameObject& object);
void Destroy(Component& component);

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
