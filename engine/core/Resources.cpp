/*
 * Maps names to builder functions and hands a found builder to the scene, which creates and fills
 * the root object.
 */
#include "engine/core/Resources.h"

#include "engine/core/Scene.h"

namespace Engine {

void Resources::Register(std::string name, Template build) {
    // Registering a name again replaces its earlier template.
    templates[std::move(name)] = std::move(build);
}

bool Resources::Has(std::string_view name) const {
    return templates.find(name) != templates.end();
}

GameObject* Resources::Instantiate(std::string_view name, Scene& scene) const {
    auto it = templates.find(name);
    if (it == templates.end()) return nullptr;
    return &scene.Instantiate(it->first, it->second);
}

}  // namespace Engine
