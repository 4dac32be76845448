/*
 * Holds the title and player data of a replay and stands in for saving by counting the requests.
 * Inject must come before Load, which uses both managers through the stored pointers; Load then
 * builds the objects and raises objectsReady.
 */
#include "apps/umbrak-sim/ReplayDataManager.h"

namespace Simulator {

void ReplayDataManager::Inject(Gameplay::PlayerManager& manager, Gameplay::GameplayEventManager& events) {
    playerManager = &manager;
    gameplayEvents = &events;
    gameplayEvents->Inject(*this);
    playerManager->Inject(*this, *gameplayEvents);
}

Gameplay::Status ReplayDataManager::Load(InGameData::MetaData metaData, InGameData::PlayerGameData playerGameData) {
    // Read before metaData is moved into Build; the player's ftueState and stats are copied out
    // below for the same reason.
    startingDate = metaData.startingDate;
    auto built = InGameData::MetaObjects::Build(std::move(metaData));
    if (!built) return built.Error();
    metaObjects = std::move(built.Value());

    ftueState = playerGameData.ftueState;
    const InGameData::PlayerStats stats = playerGameData.playerStats;
    playerObjects = std::make_unique<InGameData::PlayerObjects>(std::move(playerGameData), *metaObjects, settings);

    // No designer card assets here: one plain card per demon of the title.
    std::vector<int> ids;
    ids.reserve(playerObjects->Demons().size());
    for (const auto* demon : playerObjects->Demons()) ids.push_back(demon->DemonId());
    demonCards = InGameData::DemonCardData::ForDemonIds(ids);
    demonCards.InitializeDemonCards(playerObjects->Demons());

    playerManager->InitializePlayerManager(stats);
    gameplayEvents->InitializeEvents();
    playerObjects->InitializeTechs();
    settings.SetGohStatsMultipliers(metaObjects->gohStatsMultipliers());

    // Set before the event, so that subscribers find loading finished. A failed Build returns
    // earlier and raises nothing.
    finishedLoading = true;
    objectsReady.Raise();
    return {};
}

// The snapshot is built and dropped; only the count is kept.
void ReplayDataManager::RequestSave() {
    (void)Snapshot();
    ++saveCount;
}

InGameData::PlayerGameData ReplayDataManager::Snapshot() {
    return playerObjects->GetPlayerData(*playerManager, nullptr, ftueState);
}

}  // namespace Simulator
