// Injector: a component that calls the Inject methods of other components when it awakes.
//
// Injectors awake before every other component of the tree being built (ExecutionOrder), so
// each target has its collaborators before its own Awake, and always before it starts.
//   InjectOnAwake       the components of its own object and, with injectChildren, of all its
//                       descendants (inactive ones too with injectInactive), object first, then
//                       depth-first;
//   InjectSceneOnAwake  with injectInactive, every component under the active scene's root
//                       objects in scene order; without, every active and enabled component of
//                       the loaded scenes.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Injector : public Component {
public:
    static constexpr const char* InjectMethodName = "Inject";
    static constexpr int InjectorExecutionOrder = -1000;

    int ExecutionOrder() const override { return InjectorExecutionOrder; }

    void InjectValues(const std::vector<Component*>& targets);
    // A missing target is logged as "null" and skipped.
    void InjectValues(Component* target);
};

class InjectOnAwake : public Injector {
public:
    explicit InjectOnAwake(bool injectChildren = true, bool injectInactive = true)
        : injectChildren(injectChildren), injectInactive(injectInactive) {}

protected:
    void Awake() override;

private:
    bool injectChildren;
    bool injectInactive;
};

class InjectSceneOnAwake : public Injector {
public:
    explicit InjectSceneOnAwake(bool injectInactive = true) : injectInactive(injectInactive) {}

protected:
    void Awake() override;

private:
    bool injectInactive;
};

}  // namespace Engine
