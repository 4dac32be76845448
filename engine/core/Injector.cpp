/*
 * Gathers target components when an injector awakes and passes each a context through which it
 * resolves its own Inject parameters. Both Awake methods finish the list before injecting, so
 * components added during injection neither disturb the walk nor get injected by that call.
 */
#include "engine/core/Injector.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace Engine {

void Injector::InjectValues(const std::vector<Component*>& targets) {
    for (Component* target : targets) InjectValues(target);
}

void Injector::InjectValues(Component* target) {
    if (target == nullptr) {
        EngineLog::Info("null");
        return;
    }
    // Each target gets its own context, since look-ups start from that target's closest container.
    InjectionContext context(*target);
    target->InjectDependencies(context);
}

void InjectOnAwake::Awake() {
    std::vector<Component*> targets;
    if (injectChildren) {
        Object().GetComponentsInChildren<Component>(targets, injectInactive);
    } else {
        Object().GetComponents<Component>(targets);
    }
    InjectValues(targets);
}

void InjectSceneOnAwake::Awake() {
    std::vector<Component*> targets;
    SceneManager& scenes = App().Scenes();
    if (injectInactive) {
        // Without an active scene the list stays empty and nothing is injected.
        if (Scene* scene = scenes.ActiveScene()) scene->FindComponents<Component>(targets, true);
    } else {
        std::vector<Component*> all;
        scenes.FindObjectsOfType<Component>(all, false);
        for (Component* c : all)
            if (c->Enabled()) targets.push_back(c);
    }
    InjectValues(targets);
}

}  // namespace Engine
