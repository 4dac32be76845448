// PlayerManager: the player's level, experience and two lifetime statistics (souls collected,
// gates annihilated). Experience comes from demon level-ups and challenge rewards; levels follow
// the experience tiers; souls and annihilated gates are counted from the gameplay events.
//
// A main-scene component; main thread. Inject it before the data loads (it subscribes to the
// event hub there), then InitializePlayerManager with the saved statistics. The data source and
// the hub must outlive it; it unsubscribes from the hub when destroyed. It requests no save: the
// save reads its values.
//
// Past the last tier there is no next threshold: the level stops at the number of tiers and
// NextLevelXP answers the last tier.
#pragma once

#include <cstdint>
#include <vector>

#include "data/records/PlayerStats.h"
#include "engine/core/Event.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/ExperienceInfo.h"
#include "progression/IPlayerManagerData.h"

namespace Gameplay {

class PlayerManager {
public:
    PlayerManager() = default;
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // Subscribes, in this order: level-ups to the experience reward, attacks to the souls
    // counter, attacks to the annihilation check.
    void Inject(IPlayerManagerData& dataManager, GameplayEventManager& gameplayEvents);
    // Takes the saved values as they are (no level check, no level-up events).
    void InitializePlayerManager(const InGameData::PlayerStats& playerStats);
    // Adds experience, gains every level whose tier it reaches (one OnPlayerLevelUp each), then
    // raises OnGainedExperience and OnPlayerStatsUpdated.
    void AddXP(int xp);
    // The card with the most summons (the earlier on a tie), or null without cards.
    DemonCard* GetFavouriteDemon();

    int PlayerLevel() const { return playerLevel; }
    int PlayerXP() const { return playerXP; }
    uint64_t SoulsCollected() const { return soulsCollected; }
    int GohsAnihilated() const { return gohsAnihilated; }
    int NextLevelXP() const;
    const std::vector<int>& levelXPTires() const;

    ::Utility::Event<> OnPlayerStatsUpdated;
    ::Utility::Event<const ExperienceInfo&> OnGainedExperience;
    ::Utility::Event<> OnPlayerLevelUp;

private:
    void HandleDemonLeveledUp(Detail::Demon& demon, int level);
    void HandleSoulsCollected(const OnDemonAttackInfo& info);
    void HandleGoHAnnihilated(const OnDemonAttackInfo& info);

    IPlayerManagerData* dataManager = nullptr;
    GameplayEventManager* gameplayEvents = nullptr;
    int playerLevel = 0;
    int playerXP = 0;
    uint64_t soulsCollected = 0;
    int gohsAnihilated = 0;
};

}  // namespace Gameplay
