/*
 * Passes the injected data manager on to the two managers the component owns.
 */
#include "apps/umbrak/CoreManagers.h"

#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace UmbrakGame {

void CoreManagers::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &CoreManagers::Inject);
}

void CoreManagers::Inject(InGameData::GameDataManager* dataManager) {
    if (dataManager == nullptr) return Engine::EngineLog::Error("CoreManagers: no data manager");
    // The event hub is wired first, so the player manager receives one that already has its data
    // manager.
    gameplayEvents.Inject(*dataManager);
    playerManager.Inject(*dataManager, gameplayEvents);
}

}  // namespace UmbrakGame
