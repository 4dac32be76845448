// SceneContextInstaller: the main scene's container. It registers, by the exact type each
// collaborator is asked for, the scene's managers (data manager, event hub, player manager,
// challenges, popup manager, localization, clock collaborators), the process-level services
// (backend client, the pipeline's backend, platform services, game settings, logger, device
// settings) and the small views the data layer has of the higher layers.
//
// A scene container on the main scene's first object; main thread. Registration is lazy (the
// first lookup, during injection, after the whole scene exists). The services and the parts
// outlive the scene.
#pragma once

#include "apps/umbrak/GameServices.h"
#include "apps/umbrak/MainSceneParts.h"
#include "engine/core/WaspContainer.h"

namespace UmbrakGame {

class SceneContextInstaller final : public Engine::WaspSceneContainer {
public:
    SceneContextInstaller(GameServices& services, MainSceneParts& parts) : services(services), parts(parts) {}

protected:
    void SetContainer() override;

private:
    GameServices& services;
    MainSceneParts& parts;
};

}  // namespace UmbrakGame
