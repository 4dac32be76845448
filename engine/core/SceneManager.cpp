/*
 * Turns load and unload calls into queued requests that ApplyPending works through in order, a
 * limited number per call. A load first tears down the loaded scenes if its mode is Single, then
 * creates the Scene and runs its registered builder between BeginBuild and EndBuild.
 * TearDownScenes serves unloads, Single loads and shutdown alike, and leaves active pointing at a
 * loaded scene or null. The persistent scene is held apart from loaded, so a Single load does not
 * touch it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

namespace {
// Requests that keep asking for more requests (a scene that loads itself on Awake) stop here
// for this frame.
constexpr int MaxRequestsPerStep = 16;
}  // namespace

SceneManager::SceneManager(Application& app)
    : app(app), persistent(std::make_unique<Scene>(app, "DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

int SceneManager::AddScene(std::string name, SceneBuilder builder) {
    registered.push_back(Registered{std::move(name), std::move(builder)});
    // The first scene added gets index 0, the second 1; Build uses the same number to index
    // registered.
    return static_cast<int>(registered.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < registered.size(); ++i)
        if (registered[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        EngineLog::Error("Scene " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    // The range check above is what lets Build index registered unchecked: entries are only ever
    // appended, so a queued index stays valid.
    pending.push_back(Request{Request::Kind::Load, buildIndex, mode});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        EngineLog::Error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    LoadScene(index, mode);
}

void SceneManager::UnloadScene(std::string_view name) {
    const Scene* scene = FindLoadedScene(name);
    if (scene == nullptr) {
        EngineLog::Warning("Scene '" + std::string(name) + "' is not loaded");
        return;
    }
    UnloadScene(scene->BuildIndex());
}

void SceneManager::UnloadScene(int buildIndex) {
    // Whether the scene is loaded is checked only when the request is applied, so an unload may be
    // queued right behind the load it undoes.
    pending.push_back(Request{Request::Kind::Unload, buildIndex, LoadSceneMode::Single});
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // Only a scene in loaded is accepted; for the persistent scene the result is false and active
    // stays as it was.
    for (const auto& s : loaded)
        if (s.get() == &scene) {
            active = &scene;
            return true;
        }
    return false;
}

Scene* SceneManager::FindLoadedScene(std::string_view name) const {
    for (const auto& s : loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    Scene& from = root.GetScene();
    if (&from == persistent.get()) return;
    auto it = std::find_if(from.roots.begin(), from.roots.end(),
                           [&root](const std::unique_ptr<GameObject>& p) { return p.get() == &root; });
    if (it == from.roots.end()) return;
    // Moves the owning pointer, so the object keeps its address; the emptied slot must then be
    // erased, since other code dereferences every root.
    persistent->roots.push_back(std::move(*it));
    from.roots.erase(it);
    root.SetSceneRecursive(*persistent);
}

void SceneManager::ApplyPending() {
    // A nested call returns here, and whatever it wanted applied is left to the loop already
    // running.
    if (applying) return;
    applying = true;
    // pending is tested again on each pass, so requests made while a scene is built can run in
    // this same step. With 20 queued and none added, 16 run now and 4 wait for the next call.
    for (int n = 0; n < MaxRequestsPerStep && !pending.empty(); ++n) {
        // Copied and removed before it is carried out, because Build can lead to new requests that
        // reallocate pending.
        const Request request = pending.front();
        pending.erase(pending.begin());
        if (request.kind == Request::Kind::Load)
            Build(request.buildIndex, request.mode);
        else
            Unload(request.buildIndex);
    }
    applying = false;
}

void SceneManager::Build(int buildIndex, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> all;
        for (const auto& s : loaded) all.push_back(s.get());
        TearDownScenes(all);
    }
    loaded.push_back(std::make_unique<Scene>(app, registered[static_cast<std::size_t>(buildIndex)].name, buildIndex));
    Scene& scene = *loaded.back();
    // An additive load becomes active only when no other scene is.
    if (mode == LoadSceneMode::Single || active == nullptr) active = &scene;

    Detail::Lifecycle::BeginBuild(app);
    try {
        if (registered[static_cast<std::size_t>(buildIndex)].builder)
            registered[static_cast<std::size_t>(buildIndex)].builder(scene);
    } catch (const std::exception& e) {
        EngineLog::Error("Exception while building scene " + scene.Name() + ": " + e.what());
    }
    std::vector<GameObject*> roots;
    // Collected after the builder has returned, so objects made before a logged exception are
    // included too.
    for (const auto& root : scene.roots) roots.push_back(root.get());
    Detail::Lifecycle::EndBuild(app, roots);
}

void SceneManager::Unload(int buildIndex) {
    // If the same index was loaded additively twice, the earlier copy is the one unloaded.
    auto it = std::find_if(loaded.begin(), loaded.end(),
                           [buildIndex](const std::unique_ptr<Scene>& s) { return s->BuildIndex() == buildIndex; });
    if (it == loaded.end()) {
        EngineLog::Warning("Scene " + std::to_string(buildIndex) + " is not loaded");
        return;
    }
    TearDownScenes({it->get()});
}

void SceneManager::TearDownScenes(std::vector<Scene*> scenes) {
    if (scenes.empty()) return;
    std::vector<GameObject*> roots;
    for (Scene* s : scenes) {
        // Set before the teardown, so that CreateObject marks anything made in this scene from
        // here on for destruction.
        s->unloading = true;
        for (const auto& root : s->roots) roots.push_back(root.get());
    }
    Detail::Lifecycle::TearDown(app, roots, {});
    for (Scene* s : scenes) {
        if (s == persistent.get()) {
            // The persistent scene is emptied and kept for reuse, since it is not in loaded and
            // PersistentScene() dereferences it.
            s->roots.clear();
            s->unloading = false;
            continue;
        }
        // Cleared before the erase frees the scene, which would leave active dangling.
        if (active == s) active = nullptr;
        std::erase_if(loaded, [s](const std::unique_ptr<Scene>& p) { return p.get() == s; });
    }
    // With scenes 0, 1 and 2 loaded in that order and 0 active, unloading 0 makes 1 active.
    if (active == nullptr && !loaded.empty()) active = loaded.front().get();
}

void SceneManager::UnloadEverything() {
    pending.clear();
    std::vector<Scene*> all;
    for (const auto& s : loaded) all.push_back(s.get());
    all.push_back(persistent.get());
    TearDownScenes(all);
}

}  // namespace Engine
