// Component: a piece of behaviour attached to a GameObject of a scene tree.
//
// Lifecycle, always in this order (the engine calls these, never game code):
//   Awake       once, when the component first sits on an object that is active in the
//               hierarchy (for a scene or a template being built: after the whole tree exists,
//               in tree order, injectors first - see ExecutionOrder);
//   OnEnable    each time it becomes enabled and active in the hierarchy (right after Awake the
//               first time);
//   Start       once, in the start step of the first frame in which it is enabled, before its
//               first Update;
//   Update      once per frame while enabled and active;
//   OnDisable   each time it stops being enabled and active (also before OnDestroy); its
//               routines stop here;
//   OnDestroy   once, when it is destroyed (only if Awake ran).
// OnApplicationPause(true/false) is delivered to enabled, active components when the app is
// suspended or resumed.
//
// Components are created only through GameObject::AddComponent and destroyed only by the engine
// (Engine::Destroy marks; the frame's destroy step acts). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

class Application;
class GameObject;
class InjectionContext;
class Component;

namespace Detail {
struct LifeSlot {
    Component* component = nullptr;
};
class Lifecycle;
}  // namespace Detail

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *owner; }
    const std::string& Name() const;
    Application& App() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return activeEnabled; }
    bool IsMarkedForDestroy() const { return markedForDestroy; }
    bool HasStarted() const { return started; }

    // Refused (empty handle, warning) unless the component is enabled on an active object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Lower values are awakened first when a tree is built; updates run in awake order.
    virtual int ExecutionOrder() const { return 0; }

    // Injection hook: a component with collaborators forwards to its Inject method here,
    //     void InjectDependencies(Engine::InjectionContext& c) override { c.Call(this, &Me::Inject); }
    // (define it where the parameter types are complete). Components without one are left alone.
    virtual void InjectDependencies(InjectionContext& context);

    const std::shared_ptr<Detail::LifeSlot>& LifeSlot() const { return life; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Detail::Lifecycle;
    friend class GameObject;
    friend class Application;

    GameObject* owner;
    std::shared_ptr<Detail::LifeSlot> life;
    std::size_t registryIndex;
    bool enabled = true;
    bool awakened = false;
    bool activeEnabled = false;
    bool started = false;
    bool markedForDestroy = false;
    bool destroyCalled = false;
};

// A reference that becomes empty when its component is freed (for caches that may outlive
// what they point at, such as a container's remembered parent).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) : slot(component != nullptr ? component->LifeSlot() : nullptr) {}
    T* Get() const { return slot && slot->component ? static_cast<T*>(slot->component) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { slot.reset(); }

private:
    std::shared_ptr<Detail::LifeSlot> slot;
};

}  // namespace Engine

#include "engine/core/GameObject.h"
