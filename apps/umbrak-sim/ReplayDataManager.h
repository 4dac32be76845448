// ReplayDataManager: the simulator's data manager. It does what the game's data manager does once
// the meta data, the player data and the starting date have arrived: builds both registries,
// binds the demon cards, initializes the player manager and the event hub, restores the stored
// techs, installs the zone-scaling multipliers and raises ObjectsReady. A save request takes a
// snapshot of the live objects and keeps it in memory instead of sending it to a backend.
//
// One per replay, main thread. The event hub and the player manager are injected first (as the
// scene's injection does), then Load is called once. Everything built by Load lives until the
// manager is destroyed; the live objects go first, so none outlives what it raises into.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/UmbrakGameSettings.h"
#include "data/registries/MetaObjects.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "gameplay/clock/IGameDataSource.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/events/IGameplayEventSource.h"
#include "progression/IPlayerManagerData.h"
#include "progression/PlayerManager.h"

namespace Simulator {

class ReplayDataManager : public Gameplay::IGameDataSource,
                          public Gameplay::IGameplayEventSource,
                          public Gameplay::IPlayerManagerData {
public:
    ReplayDataManager() = default;
    ReplayDataManager(const ReplayDataManager&) = delete;
    ReplayDataManager& operator=(const ReplayDataManager&) = delete;

    void Inject(Gameplay::PlayerManager& playerManager, Gameplay::GameplayEventManager& gameplayEvents);
    // The three pieces at once; `metaData.startingDate` is the moment the app started. Fails when
    // the meta data cannot be built (a date or cell name that does not parse).
    Gameplay::Status Load(InGameData::MetaData metaData, InGameData::PlayerGameData playerGameData);

    bool FinishedLoading() const { return finishedLoading; }
    int FtueState() const { return ftueState; }

    // IGameDataSource (the clock): raised once by Load, after everything is built.
    ::Utility::Event<>& ObjectsReady() override { return objectsReady; }
    ::Utility::DateTime StartingDate() const override { return startingDate; }
    // At start the loaded lastSaveDate (the earliest date when absent), then each snapshot's date.
    ::Utility::DateTime LastSaveTime() const override { return playerObjects->LastSaveDate(); }

    // Preconditions for the accessors below: FinishedLoading().
    InGameData::MetaObjects& Meta() { return *metaObjects; }
    InGameData::PlayerObjects& Player() { return *playerObjects; }
    const InGameData::PlayerObjects& Player() const { return *playerObjects; }
    const InGameData::UmbrakGameSettings& GameSettings() const { return settings; }

    // IGameplayEventSource
    const std::vector<Gameplay::Detail::GoH*>& GatesOfHell() const override { return playerObjects->GatesOfHell(); }
    InGameData::DemonCardData& DemonCardsData() override { return demonCards; }
    // The snapshot replaces the previous one (LastSaveTime moves to the clock's date).
    void RequestSave() override;

    // IPlayerManagerData
    const std::vector<int>& PlayerXPTiers() const override { return metaObjects->PlayerXPTiers(); }
    const InGameData::DemonLevelData& DemonLevelUpData() const override { return metaObjects->DemonLevelUpCosts(); }

    // A snapshot now, as a save would make it.
    InGameData::PlayerGameData Snapshot();
    int SaveCount() const { return saveCount; }

private:
    Gameplay::PlayerManager* playerManager = nullptr;
    Gameplay::GameplayEventManager* gameplayEvents = nullptr;
    InGameData::UmbrakGameSettings settings;
    InGameData::DemonCardData demonCards;
    ::Utility::Event<> objectsReady;
    ::Utility::DateTime startingDate;
    int ftueState = 0;
    int saveCount = 0;
    bool finishedLoading = false;
    std::unique_ptr<InGameData::MetaObjects> metaObjects;
    // Last: the live objects go before the registry they were built from.
    std::unique_ptr<InGameData::PlayerObjects> playerObjects;
};

}  // namespace Simulator
