// Resources: the app's named object templates (what a scene can instantiate by name).
//
// A template is a builder that fills a fresh root object; Instantiate builds it in the given
// scene and then lets the tree awake, as a scene load does. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Scene;

class Resources {
public:
    using Template = std::function<void(GameObject&)>;

    void Register(std::string name, Template build);
    bool Has(std::string_view name) const;
    // nullptr when no template has that name.
    GameObject* Instantiate(std::string_view name, Scene& scene) const;

private:
    std::map<std::string, Template, std::less<>> templates;
};

}  // namespace Engine
