// GoHSlot: one demon slot of one gate. A summoned demon serves for its lifetime (minutes turned
// into turns), attacking with the gate every turn while the gate is open; then the slot is ready
// and waits for the player to collect the demon.
//
// Built and owned by its gate (which must outlive it); main thread. Not copyable: the gate
// subscribes to its events by address. The gate forwards the clock's start phase to its slots
// before handling it itself, which is the order separate subscriptions made at construction
// would give.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records/GoHData.h"
#include "engine/core/Event.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/core/ITechRestoreSource.h"
#include "gameplay/demons/DemonStats.h"
#include "gameplay/gates/GoHEnums.h"
#include "gameplay/gates/MetaGoHSlot.h"
#include "gameplay/techs/DemonTechManager.h"

namespace Gameplay {
class TechCard;
}

namespace Gameplay::Detail {

class Demon;
class GoH;

class GoHSlot {
public:
    // `data` is the saved slot record (or null); its demon is looked up in `builtDemons` by id,
    // and a demon that no longer exists leaves the slot empty.
    GoHSlot(const MetaGoHSlot& metaSlot, GoH& ownerGoH, const std::vector<Demon*>& builtDemons,
            const InGameData::GoHSlotData* data);
    GoHSlot(const GoHSlot&) = delete;
    GoHSlot& operator=(const GoHSlot&) = delete;

    const MetaGoHSlot& MetaSlot() const { return *metaSlot; }
    GoH& OwnerGoH() const { return *ownerGoH; }
    Demon* CurrentDemon() const { return currentDemon; }
    const DemonStats& DemonActiveStats() const { return demonActiveStats; }
    int TurnsSinceSummon() const { return turnsSinceSummon; }
    bool Ready() const { return ready; }
    DemonTechManager& TechManager() { return techManager; }
    const DemonTechManager& TechManager() const { return techManager; }

    // Restores the stored demon techs; the active stats include them from now on.
    void InitializeTechs(const ITechRestoreSource& source);

    // Logs why a demon does not fit ("Slot Occupied", "Banned Demon", "Wrong level range…").
    bool IsDemonValid(const Demon* demon) const;
    // Why the slot refuses `demon` ("Slot Occupied", "Banned Demon", "Wrong level range…"), as
    // IsDemonValid logs it; none when it takes it.
    std::optional<std::string> InvalidDemonReason(const Demon& demon) const;
    // Fails with "Assigning invalid demon to slot" (slot unchanged) when the demon does not fit.
    Status AssignDemon(Demon* demon);
    void UnsummonDemon();

    // Main phase of the gate, after its attacks: unsummon in a destroyed gate, mark ready when
    // the lifetime is served, otherwise count a turn unless the gate is closed.
    void UpdateSlot(GoH& referenceGoH);
    void UpdateSlot(GoHState gateState);
    // The clock's start phase: advance the demon techs and rebuild the active stats.
    void HandleTurnStart();
    // The same with the owner gate's state known (it stays the same through the gate's start phase).
    void HandleTurnStart(GoHState ownerState);

    // Lifetime of the current demon in turns (single precision).
    float LifeTimeInTurns() const;
    // The smaller of the minutes until the gate closes and the demon's remaining service.
    float GetDemonMinutesLeft() const;

    // Ignored on an empty slot; otherwise inserts the tech and rebuilds the active stats.
    void ApplyTech(DemonTech tech, const TechCard* sourceTechCard);
    DemonStats PreviewStatsWithTech(const std::vector<DemonTech>& techs) const;
    std::vector<InGameData::TechEffectData> GetAppliedEffects() const { return techManager.GetAppliedEffectsData(); }


private:
    void RebuildActiveStats();

    const MetaGoHSlot* metaSlot;
    GoH* ownerGoH;
    Demon* currentDemon = nullptr;
    DemonStats demonActiveStats;
    DemonTechManager techManager;
    int turnsSinceSummon = 0;
    bool ready = false;
    // What the active stats were last built from: the demon's level, and whether the techs'
    // list or values changed since.
    int statsLevel = -1;
    bool statsDirty = false;
    // The lifetime in turns, read every turn, for the demon, level and turn length it was computed for.
    mutable const Demon* lifeTimeDemon = nullptr;
    mutable int lifeTimeLevel = -1;
    mutable int lifeTimeTurnDuration = 0;
    mutable float lifeTimeTurns = 0.0f;

public:
    ::Utility::Event<GoHSlot&, Demon&> OnDemonSummoned;
    ::Utility::Event<GoHSlot&, Demon&> OnDemonUnsummoned;
};

}  // namespace Gameplay::Detail
