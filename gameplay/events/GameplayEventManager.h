// GameplayEventManager: the one stable place where the rest of the game hears about attacks,
// summons, unsummons and level-ups of the gates and demons, which are rebuilt at every load.
// It also counts summons and requests a save after every level-up.
//
// A scene component; main thread, synchronous delivery in subscription order. Inject it, then
// call InitializeEvents once per load (and again when the gate list grows). Preconditions: the
// source outlives the hub, and the hub outlives the gates and demons it is connected to (or they
// are rebuilt and reconnected before raising anything).
#pragma once

#include "engine/core/Event.h"
#include "gameplay/events/IGameplayEventSource.h"
#include "gameplay/gates/OnDemonAttackInfo.h"

namespace Gameplay::Detail {
class Demon;
class GoH;
class GoHSlot;
}  // namespace Gameplay::Detail

namespace Gameplay {

class GameplayEventManager {
public:
    GameplayEventManager() = default;
    GameplayEventManager(const GameplayEventManager&) = delete;
    GameplayEventManager& operator=(const GameplayEventManager&) = delete;

    void Inject(IGameplayEventSource& dataManager) { this->dataManager = &dataManager; }
    // Connects to every gate and every card's demon; a repeated call never connects twice.
    void InitializeEvents();

    void RaiseOnDemonAttacked(const OnDemonAttackInfo& info);
    // Counts the summon on the demon before the listeners hear of it.
    void RaiseOnDemonSummoned(Detail::GoH& goh, Detail::GoHSlot& slot, Detail::Demon& demon);
    void RaiseOnDemonUnsummoned(Detail::GoH& goh, Detail::GoHSlot& slot, Detail::Demon& demon);
    // Requests a save after the listeners have run.
    void RaiseOnDemonLeveledUp(Detail::Demon& demon, int level);

    ::Utility::Event<const OnDemonAttackInfo&> OnDemonAttacked;
    ::Utility::Event<Detail::GoH&, Detail::GoHSlot&, Detail::Demon&> OnDemonSummoned;
    ::Utility::Event<Detail::GoH&, Detail::GoHSlot&, Detail::Demon&> OnDemonUnsummoned;
    ::Utility::Event<Detail::Demon&, int> OnDemonLeveledUp;

private:
    IGameplayEventSource* dataManager = nullptr;
};

}  // namespace Gameplay
