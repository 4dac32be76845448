// Lifecycle: the engine's side of the component lifecycle (engine code only; game code uses
// GameObject, Component and SceneManager).
//
// Every call into a component goes through here, so the order documented in Component.h is kept
// in one place, and an exception escaping a component is logged instead of crossing the frame.
#pragma once

#include <vector>

namespace Engine {

class Application;
class Component;
class GameObject;

namespace Detail {

class Lifecycle {
public:
    static void ComponentAdded(Component& c);
    static void Awaken(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void CallStart(Component& c);
    static void CallUpdate(Component& c);
    static void CallPause(Component& c, bool paused);

    // After an object became active / inactive in the hierarchy.
    static void ActivateTree(GameObject& root);
    static void DeactivateTree(GameObject& root);

    // A tree is being built: lifecycle calls wait until EndBuild, which awakes the given roots
    // (sorted by execution order, tree order within it) and anything else added meanwhile.
    static void BeginBuild(Application& app);
    static void EndBuild(Application& app, const std::vector<GameObject*>& roots);

    static void MarkForDestroy(GameObject& o);
    static void MarkForDestroy(Component& c);
    // Disables, destroys and frees whole trees and single components, in one batch so that
    // objects of the batch can still reach each other in their OnDisable/OnDestroy.
    static void TearDown(Application& app, const std::vector<GameObject*>& objects,
                         const std::vector<Component*>& components);

    static void CollectTree(GameObject& root, std::vector<Component*>& out);
};

}  // namespace Detail
}  // namespace Engine
