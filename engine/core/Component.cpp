/*
 * Turns changes in the object tree and in enabled flags into ordered lifecycle callbacks. Awaken,
 * Enable and Disable each check and set flags on the component before calling out, which keeps
 * callbacks from repeating. While a build is open, new components wait in the application's
 * deferred list, and the outermost EndBuild sorts and awakens them. Destruction has two phases:
 * MarkForDestroy only flags and queues, while TearDown runs the last callbacks, clears registry
 * slots and frees memory. The application's registry holds awakened components, and each one
 * remembers its own index there.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

namespace {
constexpr std::size_t NotRegistered = std::numeric_limits<std::size_t>::max();

// Runs one callback and logs whatever it throws, so a failing component does not stop the loop
// that called it. Callers set their state flags first, so a callback that throws is not tried
// again.
template <typename F>
void Guarded(Component& c, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in ") + what + " of " + c.Name() + ": " + e.what());
    } catch (...) {
        EngineLog::Error(std::string("Unknown exception in ") + what + " of " + c.Name());
    }
}

// Components on objects active in the hierarchy, tree order.
void CollectActive(GameObject& o, std::vector<Component*>& out) {
    // Looks only at the object's own flag and prunes the whole subtree when it is off; whether the
    // ancestors are active is for the caller to check.
    if (!o.ActiveSelf()) return;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) out.push_back(&o.ComponentAt(i));
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectActive(o.Child(i), out);
}

void CollectObjects(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectObjects(o.Child(i), out);
}

}  // namespace

namespace Detail {
// Hands the owner to the Component constructor, so derived classes need no constructor parameter
// for it. It must be set before a component is constructed, as the constructor copies the pointer
// once.
GameObject*& ConstructingOwner() {
    thread_local GameObject* owner = nullptr;
    return owner;
}
}  // namespace Detail

Component::Component()
    : owner(Detail::ConstructingOwner()), life(std::make_shared<Detail::LifeSlot>()), registryIndex(NotRegistered) {
    life->component = this;
}

Component::~Component() {
    // Each Ref shares this slot, so clearing it empties them all; the slot itself lives on until
    // the last Ref lets go.
    life->component = nullptr;
}

const std::string& Component::Name() const {
    return owner->Name();
}

Application& Component::App() const {
    return owner->GetScene().App();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The new flag is kept even when no callback runs; it is read again when the component awakens
    // or its object becomes active.
    if (!awakened || !owner->ActiveInHierarchy()) return;
    if (value)
        Detail::Lifecycle::Enable(*this);
    else
        Detail::Lifecycle::Disable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!enabled || markedForDestroy || !owner->ActiveInHierarchy()) {
        EngineLog::Warning("Routine not started: " + Name() + " is disabled, inactive or destroyed");
        return {};
    }
    return App().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    App().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    App().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return App().Routines().IsRunning(handle);
}

void Component::InjectDependencies(InjectionContext& /*context*/) {}

namespace Detail {

void Lifecycle::ComponentAdded(Component& c) {
    Application& app = c.App();
    if (app.buildDepth > 0) {
        app.deferred.push_back(&c);
        return;
    }
    // Nothing is lost for an inactive object: ActivateTree awakens the component later.
    if (!c.owner->ActiveInHierarchy()) return;
    Awaken(c);
    // Awake may have disabled the component or deactivated its object, so both are read again.
    if (c.enabled && c.owner->ActiveInHierarchy()) Enable(c);
}

void Lifecycle::Awaken(Component& c) {
    if (c.awakened || c.markedForDestroy) return;
    c.awakened = true;
    Application& app = c.App();
    // The index is the size before the push, and registration comes before Awake, so components
    // added inside Awake land behind this one.
    c.registryIndex = app.registry.size();
    app.registry.push_back(&c);
    Guarded(c, "Awake", [&c] { c.Awake(); });
}

void Lifecycle::Enable(Component& c) {
    if (c.activeEnabled || !c.enabled || !c.awakened || c.markedForDestroy) return;
    // Set before the callback, so that disabling the component from inside OnEnable still delivers
    // OnDisable.
    c.activeEnabled = true;
    Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Lifecycle::Disable(Component& c) {
    if (c.activeEnabled) {
        c.activeEnabled = false;
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    // Runs even without OnDisable: a routine started in Awake must also stop if Awake then
    // disables the component.
    c.App().Routines().StopAll(c);
}

void Lifecycle::CallStart(Component& c) {
    c.started = true;
    Guarded(c, "Start", [&c] { c.Start(); });
}

void Lifecycle::CallUpdate(Component& c) {
    Guarded(c, "Update", [&c] { c.Update(); });
}

void Lifecycle::CallPause(Component& c, bool paused) {
    Guarded(c, "OnApplicationPause", [&c, paused] { c.OnApplicationPause(paused); });
}

void Lifecycle::ActivateTree(GameObject& root) {
    Application& app = root.GetScene().App();
    // The list is gathered first because callbacks may change the tree; each entry is checked
    // again before use.
    std::vector<Component*> list;
    CollectActive(root, list);
    for (Component* c : list) {
        if (c->markedForDestroy || !c->owner->ActiveInHierarchy()) continue;
        if (!c->awakened && app.buildDepth > 0) {
            app.deferred.push_back(c);
            continue;
        }
        Awaken(*c);
        if (c->enabled && c->owner->ActiveInHierarchy()) Enable(*c);
    }
}

// Call this after the active flag has changed, since only components no longer active in the
// hierarchy are disabled. CollectTree is used because CollectActive would skip the inactive root.
void Lifecycle::DeactivateTree(GameObject& root) {
    std::vector<Component*> list;
    CollectTree(root, list);
    for (Component* c : list)
        if (c->activeEnabled && !c->owner->ActiveInHierarchy()) Disable(*c);
}

void Lifecycle::BeginBuild(Application& app) {
    ++app.buildDepth;
}

void Lifecycle::EndBuild(Application& app, const std::vector<GameObject*>& roots) {
    // Builds nest: an inner one returns here without looking at its roots, and its components wait
    // for the outermost end.
    if (--app.buildDepth > 0) return;
    std::vector<Component*> list;
    for (GameObject* root : roots)
        if (root->ActiveInHierarchy()) CollectActive(*root, list);
    // Emptied before any Awake runs, so a build started from a callback queues into a fresh list.
    std::vector<Component*> extra = std::move(app.deferred);
    app.deferred.clear();
    if (!extra.empty()) {
        const std::unordered_set<Component*> seen(list.begin(), list.end());
        for (Component* c : extra)
            if (!seen.contains(c) && c->owner->ActiveInHierarchy()) list.push_back(c);
    }
    // Stability keeps tree order among equal values: A, B, C with orders 0, -10, 0 awaken as B, A,
    // C.
    std::stable_sort(list.begin(), list.end(),
                     [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (Component* c : list) {
        if (c->markedForDestroy || !c->owner->ActiveInHierarchy()) continue;
        Awaken(*c);
        if (c->enabled && c->owner->ActiveInHierarchy()) Enable(*c);
    }
}

// Flags the whole subtree but queues only its top object, whose removal frees the rest.
void Lifecycle::MarkForDestroy(GameObject& o) {
    if (o.markedForDestroy) return;
    std::vector<GameObject*> objects;
    CollectObjects(o, objects);
    for (GameObject* x : objects) {
        x->markedForDestroy = true;
        for (auto& c : x->components) c->markedForDestroy = true;
    }
    o.GetScene().App().destroyObjects.push_back(&o);
}

void Lifecycle::MarkForDestroy(Component& c) {
    if (c.markedForDestroy) return;
    c.markedForDestroy = true;
    c.App().destroyComponents.push_back(&c);
}

void Lifecycle::CollectTree(GameObject& root, std::vector<Component*>& out) {
    for (auto& c : root.components) out.push_back(c.get());
    for (auto& child : root.children) CollectTree(*child, out);
}

// Works in strict phases: pick the batch, mark it, disable all, call OnDestroy, detach from the
// registry and queues, then free. Since freeing comes last, callbacks can still reach other
// members of the batch.
void Lifecycle::TearDown(Application& app, const std::vector<GameObject*>& objects,
                         const std::vector<Component*>& components) {
    // Only the top-most objects of the batch are torn down; their trees carry the rest.
    const std::unordered_set<const GameObject*> requested(objects.begin(), objects.end());
    // With a parent and its child both requested, the child is dropped here; freeing the parent
    // frees it, and a second removal would use a dangling pointer.
    auto underRequested = [&requested](const GameObject* o) {
        for (const GameObject* p = o->parent; p != nullptr; p = p->parent)
            if (requested.contains(p)) return true;
        return false;
    };
    std::vector<GameObject*> tops;
    for (GameObject* o : objects)
        if (!underRequested(o) && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);

    std::vector<GameObject*> allObjects;
    for (GameObject* o : tops) CollectObjects(*o, allObjects);
    const std::unordered_set<const GameObject*> doomed(allObjects.begin(), allObjects.end());

    std::vector<Component*> list;
    for (GameObject* o : tops) CollectTree(*o, list);
    std::vector<Component*> lone;
    for (Component* c : components)
        if (!doomed.contains(c->owner) && std::find(lone.begin(), lone.end(), c) == lone.end()) lone.push_back(c);
    list.insert(list.end(), lone.begin(), lone.end());

    // Mark everything first, so nothing of the batch can awake, enable or be queued again.
    for (GameObject* o : allObjects) o->markedForDestroy = true;
    for (Component* c : list) c->markedForDestroy = true;

    for (Component* c : list) Disable(*c);
    for (Component* c : list) {
        // A component that never awakened gets no OnDestroy, and the flag prevents a second call.
        if (!c->awakened || c->destroyCalled) continue;
        c->destroyCalled = true;
        Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // Components added to doomed objects meanwhile are marked (never awake) and go with them.
    const std::unordered_set<const Component*> doomedComponents(list.begin(), list.end());
    for (Component* c : list) {
        app.routines.StopAll(*c);
        if (c->registryIndex != NotRegistered) {
            // The slot is emptied, not erased, because erasing would shift the indices the other
            // components remember.
            app.registry[c->registryIndex] = nullptr;
            c->registryIndex = NotRegistered;
            app.registryHasHoles = true;
        }
    }
    // Requests made meanwhile for things of this batch must not outlive them.
    std::erase_if(app.destroyObjects, [&doomed](const GameObject* o) { return doomed.contains(o); });
    std::erase_if(app.destroyComponents,
                  [&](const Component* c) { return doomedComponents.contains(c) || doomed.contains(c->owner); });

    for (Component* c : lone) {
        auto& owned = c->owner->components;
        std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* o : tops) {
        // An object without a parent is owned by its scene's root list; erasing the owning pointer
        // frees the object and its subtree.
        auto& siblings = o->parent != nullptr ? o->parent->children : o->scene->roots;
        std::erase_if(siblings, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    }
}

}  // namespace Detail
}  // namespace Engine
