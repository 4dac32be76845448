/*
 * Turns demon level-ups and attack results into experience, levels and counters, and raises events
 * when they change. Once Inject has run, the hub drives the private handlers: the level-up handler
 * looks up a reward and passes it to AddXP, while the attack handlers count directly. Tiers are
 * fetched again at each use, so without a data source experience still grows but no level is
 * gained.
 */
#include "progression/PlayerManager.h"

#include <string>

#include "gameplay/core/GameplayLog.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay {
namespace {

const std::vector<int>& NoTiers() {
    // Static, so the reference handed out by levelXPTires stays valid after the call.
    static const std::vector<int> none;
    return none;
}

}  // namespace

PlayerManager::~PlayerManager() {
    // Without Inject there is no hub to unsubscribe from.
    if (gameplayEvents == nullptr) return;
    gameplayEvents->OnDemonLeveledUp.Remove(this, &PlayerManager::HandleDemonLeveledUp);
    gameplayEvents->OnDemonAttacked.Remove(this, &PlayerManager::HandleSoulsCollected);
    gameplayEvents->OnDemonAttacked.Remove(this, &PlayerManager::HandleGoHAnnihilated);
}

void PlayerManager::Inject(IPlayerManagerData& data, GameplayEventManager& events) {
    dataManager = &data;
    gameplayEvents = &events;
    events.OnDemonLeveledUp.Add(this, &PlayerManager::HandleDemonLeveledUp);
    events.OnDemonAttacked.Add(this, &PlayerManager::HandleSoulsCollected);
    events.OnDemonAttacked.Add(this, &PlayerManager::HandleGoHAnnihilated);
}

void PlayerManager::InitializePlayerManager(const InGameData::PlayerStats& playerStats) {
    playerLevel = playerStats.playerLevel;
    playerXP = playerStats.playerXP;
    soulsCollected = playerStats.soulsCollected;
    gohsAnihilated = playerStats.gohsAnihilated;
    OnPlayerStatsUpdated.Raise();
}

const std::vector<int>& PlayerManager::levelXPTires() const {
    return dataManager != nullptr ? dataManager->PlayerXPTiers() : NoTiers();
}

int PlayerManager::NextLevelXP() const {
    const std::vector<int>& tiers = levelXPTires();
    if (tiers.empty()) return 0;
    // With tiers 100 and 250, level 0 answers 100 and level 1 answers 250; level 2 is past the end
    // and falls through to 250 again.
    if (playerLevel >= 0 && playerLevel < static_cast<int>(tiers.size())) return tiers[static_cast<size_t>(playerLevel)];
    return tiers.back();
}

void PlayerManager::AddXP(int xp) {
    const int startingLevel = playerLevel;
    const int startingXp = playerXP;
    playerXP += xp;
    const std::vector<int>& tiers = levelXPTires();
    // With tiers 100 and 250, a player at level 0 with 90 experience who gains 200 has 290, passes
    // both tiers and stops at level 2, where the bounds test ends the loop before the index runs
    // out.
    while (playerLevel >= 0 && playerLevel < static_cast<int>(tiers.size()) &&
           playerXP >= tiers[static_cast<size_t>(playerLevel)]) {
        ++playerLevel;
        // Raised inside the loop, after the increment: listeners see the level just reached, but
        // the experience already holds the whole gain.
        OnPlayerLevelUp.Raise();
    }
    OnGainedExperience.Raise(ExperienceInfo{xp, startingLevel, startingXp, playerLevel});
    OnPlayerStatsUpdated.Raise();
}

DemonCard* PlayerManager::GetFavouriteDemon() {
    if (dataManager == nullptr) return nullptr;
    DemonCard* favourite = nullptr;
    for (DemonCard& card : dataManager->DemonCardsData().DemonCards())
        if (favourite == nullptr || card.SummonCount() > favourite->SummonCount()) favourite = &card;
    return favourite;
}

void PlayerManager::HandleDemonLeveledUp(Detail::Demon& demon, int level) {
    if (dataManager == nullptr) return;
    const std::vector<int> rewards = dataManager->DemonLevelUpData().GetXPRewards(static_cast<int>(demon.Rarity()));
    if (level < 0 || level >= static_cast<int>(rewards.size())) {
        // The reward table is shorter than the level table; reaching such a level grants nothing.
        GameplayLog::Warning("No experience reward for demon " + std::to_string(demon.DemonId()) + " at level " +
                             std::to_string(level));
        return;
    }
    AddXP(rewards[static_cast<size_t>(level)]);
}

void PlayerManager::HandleSoulsCollected(const OnDemonAttackInfo& info) {
    if (info.kills <= 0) return;
    soulsCollected += static_cast<uint64_t>(info.kills);
    OnPlayerStatsUpdated.Raise();
}

void PlayerManager::HandleGoHAnnihilated(const OnDemonAttackInfo& info) {
    // The gate must be empty after an attack that killed someone. The kills test keeps a hit
    // without kills on an already empty gate from counting it again.
    if (info.kills <= 0 || info.goh == nullptr || info.goh->CurrentPopulation() != 0) return;
    ++gohsAnihilated;
    OnPlayerStatsUpdated.Raise();
}

}  // namespace Gameplay
