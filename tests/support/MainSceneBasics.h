// What every test main scene shares: the registrations of the data pipeline, the event hub, the
// player manager and the popup manager, as the game's scene container makes them; and the reset
// of the clock's and the session's class-level state that one scene would otherwise leave to the
// next. Main thread only; the pointers must outlive the container's scene.
#pragma once

#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/DataReader.h"
#include "data/pipeline/DataWriter.h"
#include "data/pipeline/GameDataManager.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/WaspContainer.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"

namespace GameTesting {

struct CoreParts {
    InGameData::DataReader* reader = nullptr;
    InGameData::DataWriter* writer = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::PlayerManager* playerManager = nullptr;
    Gameplay::GameplayEventManager* gameplayEvents = nullptr;
    InGameData::HeadlessUIMessageManager* messages = nullptr;
};

inline void RegisterCoreParts(Engine::WaspContainer& c, const CoreParts& parts) {
    c.SetValue<InGameData::DataReader>(parts.reader);
    c.SetValue<InGameData::DataWriter>(parts.writer);
    c.SetValue<InGameData::GameDataManager>(parts.dataManager);
    c.SetValue<Gameplay::IGameDataSource>(parts.dataManager);
    c.SetValue<Gameplay::IGameplayEventSource>(parts.dataManager);
    c.SetValue<Gameplay::IPlayerManagerData>(parts.dataManager);
    c.SetValue<Gameplay::PlayerManager>(parts.playerManager);
    c.SetValue<Gameplay::GameplayEventManager>(parts.gameplayEvents);
    c.SetValue<InGameData::IUIMessageManager>(parts.messages);
    c.SetValue<Gameplay::IStackableMessages>(parts.messages);
}

// The clock's events, state and starting time, and the session's score, as at a process start.
inline void ResetGameStatics() {
    Gameplay::GameTurnManager::ClearEvents();
    Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
    Gameplay::GameTurnManager::StartingTime = Utility::DateTime();
    InGameData::PlayerObjects::SessionScore = 0;
}

}  // namespace GameTesting
