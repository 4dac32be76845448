/*
 * Owns root objects and builds new trees inside a lifecycle build: Instantiate opens the build,
 * creates the root, runs the builder and closes the build with that root.
 */
#include "engine/core/Scene.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

Scene::Scene(Application& app, std::string name, int buildIndex)
    : app(&app), name(std::move(name)), buildIndex(buildIndex) {}

Scene::~Scene() {
    roots.clear();
}

GameObject& Scene::CreateObject(std::string objectName) {
    roots.push_back(std::unique_ptr<GameObject>(new GameObject(*this, nullptr, std::move(objectName))));
    GameObject& object = *roots.back();
    // Objects made in a scene that is being unloaded go with it, without ever waking up.
    object.markedForDestroy = unloading;
    return object;
}

GameObject& Scene::Instantiate(std::string objectName, const std::function<void(GameObject&)>& build) {
    Detail::Lifecycle::BeginBuild(*app);
    GameObject& root = CreateObject(std::move(objectName));
    try {
        if (build) build(root);
    } catch (const std::exception& e) {
        EngineLog::Error("Exception while building " + root.Name() + ": " + e.what());
    }
    // Placed after the catch, so a builder that threw a std::exception still has its BeginBuild
    // matched; the partly filled root is kept and returned.
    Detail::Lifecycle::EndBuild(*app, {&root});
    return root;
}

// With duplicate names the root that comes first in the list wins.
GameObject* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& root : roots)
        if (root->Name() == rootName) return root.get();
    return nullptr;
}

}  // namespace Engine
