// GoH: one gate of hell at run time: its slots, its zones with their deaths, corruption, heat,
// gate techs, reward state and player level. While open, its slots' demons attack the current
// wave's zones every turn; heat unlocks its techs one by one; once closed (or wiped out) the
// player collects a reward that depends on how much of the population was killed.
//
// Every meta gate has exactly one GoH, built by the player registry at each load; main thread.
// Not copyable: the clock's turn phases, the event hub and the map hold it by address, and it
// removes its turn subscriptions when destroyed. The descriptions, demons, tech cards and game
// settings it is built with must outlive it.
//
// Active stats are the gate's stats rebuilt from base values plus the running gate techs at
// every turn phase and after every heat or tech change. A rebuild only marks them stale; they
// are computed when next read, from the inputs that an immediate rebuild would have seen (every
// change of an input that is not itself followed by a rebuild first settles pending stats), so
// the results equal an eager rebuild while a gate that nobody reads costs nothing per turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/GoHData.h"
#include "data/records/UmbrakGameSettings.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/core/ITechRestoreSource.h"
#include "gameplay/gates/GoHEnums.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/gates/GoHStats.h"
#include "gameplay/gates/GoHTurnRoster.h"
#include "gameplay/gates/MetaGoH.h"
#include "gameplay/gates/OnDemonAttackInfo.h"
#include "gameplay/techs/GoHTechManager.h"
#include "gameplay/zones/MapZone.h"

namespace Gameplay {
class TechCard;
}

namespace Gameplay::Detail {

class Demon;

class GoH {
public:
    // `data` is the saved record of this gate (or null for a gate never saved). Subscribes to the
    // clock's three turn phases, in phase order: through `roster` when the gate is built with
    // others (see GoHTurnRoster), by itself otherwise.
    GoH(const MetaGoH& metaGoH, const std::vector<Demon*>& builtDemons,
        const std::vector<const MetaMapZone*>& metaMapZones, const std::vector<TechCard*>& techCards,
        const InGameData::UmbrakGameSettings& gameSettings, const InGameData::GoHData* data,
        GoHTurnRoster* roster = nullptr);
    ~GoH();
    GoH(const GoH&) = delete;
    GoH& operator=(const GoH&) = delete;

    int Id() const { return metaData->MetaGoHId(); }
    const MetaGoH& MetaData() const { return *metaData; }
    std::vector<GoHSlot*> Slots() const { return slotList; }
    const std::vector<GoHSlot*>& SlotList() const { return slotList; }
    const std::vector<MapZone*>& MapZones() const { return zoneList; }
    // The gate's zones of the current wave; an id the gate does not have logs "Zone not found "
    // + name and leaves a null entry.
    std::vector<MapZone*> CurrentZones() const;
    int InitialPopulation() const { return initialPopulation; }
    int CurrentPopulation() const;
    GoHState State() const;
    ::Utility::DateTime TimeCreate() const { return metaData->TimeCreate(); }
    ::Utility::DateTime TimeOpen() const { return metaData->TimeOpen(); }
    ::Utility::DateTime TimeClose() const { return metaData->TimeClose(); }
    ::Utility::DateTime TimeDestroy() const { return metaData->TimeDestroy(); }

    int Corruption() const { return corruption; }
    int CorruptionCap() const { return corruptionCap; }
    int Heat() const { return heat; }
    int HeatCap() const { return heatCap; }
    // Direct changes (test console, tutorial, every attack's corruption); the active stats follow
    // at the next rebuild.
    void SetCorruption(int value) {
        Wake();
        SettleActiveStats();
        corruption = value;
    }
    void SetHeat(int value) {
        Wake();
        SettleActiveStats();
        heat = value;
    }

    GoHStats& GoHActiveStats();
    // The active stats of one of the gate's zones (by id for a zone of another gate), or null.
    MapZoneStats* GetActiveZoneStats(const MapZone& zone);
    const std::vector<TechCard*>& GoHTechs() const { return gohTechs; }
    int CurrentTechIndex() const { return currentTechIndex; }
    bool RewardClaimed() const { return rewardClaimed; }
    int PlayerLevel() const { return playerLevel; }
    // The reward id for the share of survivors: all dead → best, at most a quarter → middle, at
    // most half → smallest, otherwise (or without population) none (empty).
    const std::string& CurrentReward() const;
    bool HasRewardsToCollect() const;
    bool HasSummonedDemons() const;
    std::vector<InGameData::TechEffectData> GetAppliedEffects() const { return techManager.GetAppliedEffectsData(); }
    const GoHTechManager& TechManager() const { return techManager; }

    // Once per load, after every gate exists: the stored gate techs, then each slot's demon techs;
    // the active stats include them from then on.
    void InitializeTechs(const ITechRestoreSource& source);

    // Heat within [0, HeatCap]; every heat step (HeatCap / number of gate techs) passed unlocks
    // the next gate tech, several in one call if need be. Techs never relock.
    void AddHeat(int heatAmount);
    void ApplyTech(GoHTech tech);
    GoHStats PreviewTechs(const std::vector<GoHTech>& techs) const;

    // One slot's attack on the current wave, only while the gate is open; publishes
    // OnDemonAttacked even for an empty slot.
    void AttackWithDemonInSlot(int attackDuration, int slotIndex, bool isAcceleratedAttack);
    // The demon's whole remaining service as one attack, then the slot is freed. Fails on a slot
    // index out of range or an empty slot.
    Status AccelerateDemonInSlot(int slotIndex);
    // Every slot attacks for `attackDuration` seconds, in slot order, while the gate is open.
    void HarvestSouls(int attackDuration);

    void SetRewardClaimed();
    void DemonReadyClaimed();
    // A gate built from a saved record keeps its saved level, or takes `level` when none was
    // saved; a gate never saved keeps -1 (zones at base values) until it has been saved once.
    // The active stats follow at once.
    void SetPlayerLevel(int level);
    void RaiseOnDestroyingGoHButton() { OnDestroyingGoH.Raise(*this); }
    void RaiseOnGoHButtonIdle() { OnGoHButtonIdle.Raise(*this); }

    void RebuildActiveStats();


    bool operator==(const GoH& other) const { return Id() == other.Id(); }

    // Computes every rebuild at once instead of when read. The results are the same; tests use
    // it to show that.
    static void SetEagerActiveStats(bool eager) { eagerActiveStats = eager; }

private:
    friend class Gameplay::GoHStats;
    friend class GoHTurnRoster;

    void HandleTurnStart();
    void HandleTurnMain();
    void HandleTurnEnd();
    void HandleSlotDemonSummoned(GoHSlot& slot, Demon& demon);
    void HandleSlotDemonUnsummoned(GoHSlot& slot, Demon& demon);

    // The harvest and the attack of a gate known to be open, without checking the state again.
    void HarvestOpen(int attackDuration);
    void AttackOpen(int attackDuration, size_t slotIndex, bool isAcceleratedAttack, int wave);
    int CurrentWaveIndex() const;
    void FillCurrentZones(std::vector<MapZone*>& zones) const;
    // The stats of the current inputs without techs: zones after the level scaling, then the
    // gate's own values (the second alone for stats whose zones are already filled).
    void FillFreshStats(GoHStats& stats) const;
    void FillFreshGateValues(GoHStats& stats) const;
    void RefreshScaledZoneValues() const;
    void ComputeActiveStats();
    void RefreshSlotsIdle();
    GoHState ScheduleState() const;
    // A dormant gate's turn phases change nothing observable (see HandleTurnMain).
    // The clock can step back a little when a catch-up starts, hence both bounds.
    bool DormantAt(::Utility::DateTime now) const { return now < dormantUntil && now >= dormantFrom; }
    void Wake() {
        if (dormantUntil == ::Utility::DateTime::MinValue()) return;
        dormantUntil = ::Utility::DateTime::MinValue();
        if (roster != nullptr) roster->MarkChanged();
    }
    // Before an input changes outside a rebuild, pending stats are computed from the old inputs.
    void SettleActiveStats() {
        if (activeStatsStale) ComputeActiveStats();
    }

    // What every turn reads of every gate, first, so a gate that has nothing to do in a turn costs
    // one cache line.
    mutable ::Utility::DateTime scheduleFrom = ::Utility::DateTime::MaxValue();
    mutable ::Utility::DateTime scheduleUntil = ::Utility::DateTime::MinValue();
    // The schedule state holds for the clock between two of the gate's dates.
    mutable GoHState cachedSchedule = GoHState::queued;
    // The current wave holds for the clock between two wave starts.
    mutable ::Utility::DateTime waveFrom = ::Utility::DateTime::MaxValue();
    mutable ::Utility::DateTime waveUntil = ::Utility::DateTime::MinValue();
    mutable int cachedWave = -1;
    ::Utility::DateTime dormantFrom = ::Utility::DateTime::MaxValue();
    ::Utility::DateTime dormantUntil = ::Utility::DateTime::MinValue();
    bool activeStatsStale = true;
    // No slot holds a demon or a tech, so the slots have nothing to do in a turn. Kept up to date
    // by the slots' summon and unsummon events (false whenever in doubt).
    bool slotsIdle = true;
    GoHTechManager techManager;

    const MetaGoH* metaData;
    const InGameData::UmbrakGameSettings* gameSettings;
    GoHTurnRoster* roster;
    std::vector<std::unique_ptr<GoHSlot>> slots;
    std::vector<GoHSlot*> slotList;
    std::vector<std::unique_ptr<MapZone>> zones;
    std::vector<MapZone*> zoneList;
    // For each wave, the index in zoneList of each of its zone ids (-1: not a zone of this gate).
    std::vector<std::vector<int>> waveZoneIndices;
    std::vector<int> waveMissingZones;
    std::vector<TechCard*> gohTechs;
    int corruption = 0;
    int corruptionCap = 0;
    int heat = 0;
    int heatCap = 0;
    int currentTechIndex = 0;
    bool rewardClaimed = false;
    int playerLevel = -1;
    bool builtFromSavedData = false;
    int savedPlayerLevel = -1;
    int initialPopulation = 0;
    int64_t alivePopulation = 0;  // kept by the zones, see MapZone::AttachAliveTotal

    GoHStats activeStats;

    // Level-scaled base values of the zones, kept per (level, multipliers): the scaling is a
    // polynomial per zone and value, the inputs change rarely.
    mutable std::vector<int> scaledMilitaryA;
    mutable std::vector<int> scaledCultureA;
    mutable int scaledForLevel = -2;
    mutable std::vector<double> scaledForMultipliers;
    mutable uint64_t scaledRevision = 0;  // moves on with every change of the scaled values

    // The active zone stats (level-scaled values after the zone techs) change far more rarely
    // than corruption and heat, which every attack moves: kept here while the scaled values and
    // the tech list stand, and copied into the active stats at each computation. Only the zone
    // values of this record are used.
    GoHStats zoneStatsCache;
    bool zoneStatsCached = false;
    uint64_t zoneStatsScaledRevision = 0;
    uint64_t zoneStatsTechRevision = 0;

    static inline bool eagerActiveStats = false;

public:
    ::Utility::Event<const OnDemonAttackInfo&> OnDemonAttacked;
    ::Utility::Event<GoH&, GoHSlot&, Demon&> OnDemonSummoned;
    ::Utility::Event<GoH&, GoHSlot&, Demon&> OnDemonUnsummoned;
    ::Utility::Event<GoH&> OnAllRewardsClaimed;
    ::Utility::Event<GoH&> OnDestroyingGoH;
    ::Utility::Event<GoH&> OnGoHButtonIdle;
};

}  // namespace Gameplay::Detail
