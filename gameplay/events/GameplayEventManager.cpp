/*
 * Relays events from the gates and demons of the current load to listeners that subscribe here
 * once. InitializeEvents hooks the Raise methods onto those sources, and each one passes its
 * arguments on through the hub's own event. Inject must come first, since without a source nothing
 * is connected.
 */
#include "gameplay/events/GameplayEventManager.h"

#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay {

void GameplayEventManager::InitializeEvents() {
    if (dataManager == nullptr) return;
    for (Detail::GoH* gate : dataManager->GatesOfHell()) {
        // Without the removal, a second call would make one summon count twice.
        gate->OnDemonAttacked.Remove(this, &GameplayEventManager::RaiseOnDemonAttacked);
        gate->OnDemonSummoned.Remove(this, &GameplayEventManager::RaiseOnDemonSummoned);
        gate->OnDemonUnsummoned.Remove(this, &GameplayEventManager::RaiseOnDemonUnsummoned);
        gate->OnDemonAttacked.Add(this, &GameplayEventManager::RaiseOnDemonAttacked);
        gate->OnDemonSummoned.Add(this, &GameplayEventManager::RaiseOnDemonSummoned);
        gate->OnDemonUnsummoned.Add(this, &GameplayEventManager::RaiseOnDemonUnsummoned);
    }
    for (DemonCard& card : dataManager->DemonCardsData().DemonCards()) {
        // Cards must be bound before this runs; an unbound one has no demon to listen to.
        if (card.TargetDemon == nullptr) continue;
        card.TargetDemon->OnDemonLeveledUp.Remove(this, &GameplayEventManager::RaiseOnDemonLeveledUp);
        card.TargetDemon->OnDemonLeveledUp.Add(this, &GameplayEventManager::RaiseOnDemonLeveledUp);
    }
}

void GameplayEventManager::RaiseOnDemonAttacked(const OnDemonAttackInfo& info) { OnDemonAttacked.Raise(info); }

void GameplayEventManager::RaiseOnDemonSummoned(Detail::GoH& goh, Detail::GoHSlot& slot, Detail::Demon& demon) {
    demon.SetSummonCount(demon.SummonCount() + 1);
    // The gate adds the demon's heat after this returns, so listeners still see the earlier heat.
    OnDemonSummoned.Raise(goh, slot, demon);
}

void GameplayEventManager::RaiseOnDemonUnsummoned(Detail::GoH& goh, Detail::GoHSlot& slot, Detail::Demon& demon) {
    OnDemonUnsummoned.Raise(goh, slot, demon);
}

void GameplayEventManager::RaiseOnDemonLeveledUp(Detail::Demon& demon, int level) {
    OnDemonLeveledUp.Raise(demon, level);
    if (dataManager != nullptr) dataManager->RequestSave();
}

}  // namespace Gameplay
