// SceneManager: the scenes of the app, registered by build index and name, and the loaded ones.
//
// A scene is a builder function registered with AddScene (its index is the registration order).
// LoadScene(…, Single) replaces every loaded scene (objects kept with DontDestroyOnLoad stay);
// Additive adds one beside them, the active scene unchanged. Loads and unloads requested
// during a frame (or between frames) take effect at the frame's scene step, after the destroy
// step, never in the middle of a dispatch; the new scene's components start in the next frame.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Application& app);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Returns the build index.
    int AddScene(std::string name, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(registered.size()); }
    int BuildIndexOf(std::string_view name) const;

    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(std::string_view name);
    void UnloadScene(int buildIndex);
    bool HasPendingChanges() const { return !pending.empty(); }

    Scene* ActiveScene() const { return active; }
    bool SetActiveScene(Scene& scene);
    std::size_t LoadedSceneCount() const { return loaded.size(); }
    Scene& LoadedScene(std::size_t index) const { return *loaded[index]; }
    Scene* FindLoadedScene(std::string_view name) const;

    // Moves the object's root into the scene that survives loads.
    void DontDestroyOnLoad(GameObject& object);
    Scene& PersistentScene() const { return *persistent; }

    // Loaded scenes in order, then the persistent scene.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& scene : loaded) scene->FindComponents<T>(out, includeInactive);
        persistent->FindComponents<T>(out, includeInactive);
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        FindObjectsOfType<T>(found, includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    // Engine side: the frame's scene step. Also used by Application::Boot.
    void ApplyPending();
    // Tears down every scene, the persistent one included (app shutdown).
    void UnloadEverything();

private:
    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    struct Request {
        enum class Kind { Load, Unload } kind;
        int buildIndex;
        LoadSceneMode mode;
    };

    void Build(int buildIndex, LoadSceneMode mode);
    void Unload(int buildIndex);
    void TearDownScenes(std::vector<Scene*> scenes);

    Application& app;
    std::vector<Registered> registered;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<Request> pending;
    bool applying = false;
};

}  // namespace Engine
