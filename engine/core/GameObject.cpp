/*
 * Implements the tree side of scene objects: parents own their children, while scene and parent
 * are plain back pointers. Changes that affect components, such as activation, addition and
 * destruction, are handed to Lifecycle, which makes the actual calls.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, GameObject* parent, std::string name)
    : name(std::move(name)), scene(&scene), parent(parent) {}

GameObject::~GameObject() {
    // Members are destroyed in reverse order of declaration, which would free components first;
    // clearing explicitly frees the descendants before this object's own components.
    children.clear();
    components.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Only a change in the effective state matters: under an inactive parent both readings are
    // false, so the flag is stored and no component is called.
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    const bool now = ActiveInHierarchy();
    if (was == now) return;
    if (now)
        Detail::Lifecycle::ActivateTree(*this);
    else
        Detail::Lifecycle::DeactivateTree(*this);
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent != nullptr) o = o->parent;
    return *o;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

GameObject& GameObject::CreateChild(std::string childName) {
    children.push_back(std::unique_ptr<GameObject>(new GameObject(*scene, this, std::move(childName))));
    GameObject& child = *children.back();
    // A child created under a doomed object is doomed too, so OnComponentAdded marks its
    // components instead of starting their lifecycle.
    child.markedForDestroy = markedForDestroy;
    return child;
}

void GameObject::OnComponentAdded(Component& component) {
    if (markedForDestroy) {
        component.markedForDestroy = true;
        return;
    }
    Detail::Lifecycle::ComponentAdded(component);
}

void GameObject::SetSceneRecursive(Scene& newScene) {
    scene = &newScene;
    for (auto& child : children) child->SetSceneRecursive(newScene);
}

void Destroy(GameObject& object) {
    Detail::Lifecycle::MarkForDestroy(object);
}
void Destroy(Component& component) {
    Detail::Lifecycle::MarkForDestroy(component);
}

}  // namespace Engine
