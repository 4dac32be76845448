// WaspContainer: a component that holds shared objects by exact type, for injection.
//
// Containers form a hierarchy: one project container for the process, one scene container per
// scene, and local containers on objects, each falling back to the next one up (see
// ContainerHierarchyManager). A subclass registers its values in SetContainer with SetValue<T>;
// registration is lazy, on the first lookup. Lookups match the registered type exactly: an
// object registered as IAudioManager is not found as AudioManager, and one object may be
// registered under several types. Registered values must outlive the container, or be handed
// over as owned values. Main thread only.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace Engine {

class WaspContainer : public Component {
public:
    enum class Kind { Local, Scene, Project };

    virtual Kind ContainerKind() const { return Kind::Local; }

    // Stores `value` under exactly T, replacing an earlier value of that type (nullptr included:
    // a registered nullptr answers the lookup).
    template <typename T>
    void SetValue(T* value) {
        SetRaw(std::type_index(typeid(T)), static_cast<void*>(value), nullptr);
    }
    // The container keeps the object alive.
    template <typename T>
    void SetValue(std::shared_ptr<T> value) {
        T* raw = value.get();
        SetRaw(std::type_index(typeid(T)), static_cast<void*>(raw), std::move(value));
    }

    void SetContainerIfRequired();
    bool Ready() const { return ready; }

    // The value under exactly `type` here or in the nearest ancestor container that has one.
    void* GetValue(std::type_index type);
    template <typename T>
    T* GetValue() {
        return static_cast<T*>(GetValue(std::type_index(typeid(T))));
    }
    // Registered here (no fall-back, no lazy registration).
    bool HoldsOwn(std::type_index type) const { return availableValues.contains(type); }

    // Found on first need (ContainerHierarchyManager) and remembered while it exists.
    WaspContainer* ParentContainer();

protected:
    virtual void SetContainer() = 0;

private:
    struct Entry {
        void* value;
        std::shared_ptr<void> owner;
    };
    void SetRaw(std::type_index type, void* value, std::shared_ptr<void> owner);

    std::unordered_map<std::type_index, Entry> availableValues;
    bool ready = false;
    Ref<WaspContainer> parentContainer;
};

// One per process; survives scene loads.
class WaspProjectContainer : public WaspContainer {
public:
    // The name of the app template instantiated when no loaded scene has a project container.
    static constexpr const char* TemplateName = "ProjectContainer";

    Kind ContainerKind() const override { return Kind::Project; }
    // Decided once per application: a project container of the loaded scenes, else one from
    // the "ProjectContainer" template, else none for good.
    static WaspProjectContainer* Instance();
};

// One per scene; dies with its scene.
class WaspSceneContainer : public WaspContainer {
public:
    Kind ContainerKind() const override { return Kind::Scene; }
    // The remembered scene container, searched again in the loaded scenes when it is gone.
    static WaspSceneContainer* Instance();
};

}  // namespace Engine
