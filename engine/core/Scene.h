// Scene: one loaded scene: a name, its build index and its root objects.
//
// Scenes are made by the SceneManager from their registered builder; a builder creates the
// objects with CreateObject/CreateChild/AddComponent, and no lifecycle call happens until it
// returns (then the whole tree awakes at once, so injectors see every object). Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Application;

class Scene {
public:
    Scene(Application& app, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    // -1 for the scene that keeps objects alive across loads.
    int BuildIndex() const { return buildIndex; }
    Application& App() const { return *app; }

    GameObject& CreateObject(std::string objectName);
    // Builds a tree like a template: the builder fills the new root, then the tree awakes.
    GameObject& Instantiate(std::string objectName, const std::function<void(GameObject&)>& build);

    std::size_t RootCount() const { return roots.size(); }
    GameObject& Root(std::size_t index) const { return *roots[index]; }
    GameObject* FindRoot(std::string_view rootName) const;

    // Every component of type T in this scene, roots in order, each tree depth-first.
    template <typename T>
    void FindComponents(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& root : roots) root->GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Detail::Lifecycle;

    Application* app;
    std::string name;
    int buildIndex;
    bool unloading = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace Engine
