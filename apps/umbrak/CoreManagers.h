// CoreManagers: the main scene's owner of the two plain managers of the simulation core — the
// gameplay event hub and the player manager — wired to the data manager at injection, before
// any data arrives (the player manager subscribes to ObjectsReady there).
//
// A main-scene component; main thread. The container registers both managers from here, so
// they live and die with the scene and a reload starts them fresh. Collaborator (injected):
// GameDataManager.
#pragma once

#include "data/pipeline/GameDataManager.h"
#include "engine/core/Component.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"

namespace UmbrakGame {

class CoreManagers final : public Engine::Component {
public:
    void Inject(InGameData::GameDataManager* dataManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    Gameplay::GameplayEventManager& GameplayEvents() { return gameplayEvents; }
    Gameplay::PlayerManager& Player() { return playerManager; }

private:
    Gameplay::GameplayEventManager gameplayEvents;
    Gameplay::PlayerManager playerManager;
};

}  // namespace UmbrakGame
