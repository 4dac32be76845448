#include "gameplay/gates/GoH.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/SimClock.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/core/SimMath.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoHUtility.h"
#include "gameplay/techs/TechCard.h"

namespace Gameplay::Detail {
namespace {

const std::string& NoReward() {
    static const std::string none;
    return none;
}

int ClampSum(int64_t value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return static_cast<int>(value);
}

}  // namespace

GoH::GoH(const MetaGoH& metaGoH, const std::vector<Demon*>& builtDemons,
         const std::vector<const MetaMapZone*>& metaMapZones, const std::vector<TechCard*>& techCards,
         const InGameData::UmbrakGameSettings& gameSettings, const InGameData::GoHData* data, GoHTurnRoster* roster)
    : metaData(&metaGoH), gameSettings(&gameSettings), roster(roster) {
    const std::vector<std::string>& ids = metaGoH.mapZonesIds();
    for (const MetaMapZone* metaZone : metaMapZones) {
        if (std::find(ids.begin(), ids.end(), metaZone->ZoneId()) == ids.end()) continue;
        auto zone = std::make_unique<MapZone>(*metaZone);
        zone->SetActiveMapZone(true);
        if (data != nullptr) {
            int deaths = 0;
            for (const InGameData::GoHZoneData& saved : data->zoneData) {
                if (saved.zoneId == metaZone->ZoneId()) {
                    deaths = saved.deaths;
                    break;
                }
            }
            zone->SetKills(deaths);
        }
        zoneList.push_back(zone.get());
        zones.push_back(std::move(zone));
    }
    for (MapZone* zone : zoneList) {
        initialPopulation += zone->Population();
        alivePopulation += zone->Alive();
        zone->AttachAliveTotal(&alivePopulation);
    }

    for (const MetaGoHWave& wave : metaGoH.waves()) {
        std::vector<int>& indices = waveZoneIndices.emplace_back();
        int missing = 0;
        for (const std::string& id : wave.zones) {
            auto found = std::find_if(zoneList.begin(), zoneList.end(),
                                      [&](const MapZone* zone) { return zone->ZoneId() == id; });
            indices.push_back(found == zoneList.end() ? -1 : static_cast<int>(found - zoneList.begin()));
            missing += found == zoneList.end();
        }
        waveMissingZones.push_back(missing);
    }

    corruptionCap = metaGoH.CorruptionCap();
    corruption = data != nullptr ? data->corruption : metaGoH.StartingCorruption();
    heat = data != nullptr ? data->heat : metaGoH.StartingHeat();
    heatCap = metaGoH.HeatCap();

    for (size_t i = 0; i < metaGoH.Slots().size(); ++i) {
        const InGameData::GoHSlotData* slotData =
            data != nullptr && i < data->slots.size() ? &data->slots[i] : nullptr;
        auto slot = std::make_unique<GoHSlot>(metaGoH.Slots()[i], *this, builtDemons, slotData);
        slot->OnDemonSummoned.Add(this, &GoH::HandleSlotDemonSummoned);
        slot->OnDemonUnsummoned.Add(this, &GoH::HandleSlotDemonUnsummoned);
        slotList.push_back(slot.get());
        slots.push_back(std::move(slot));
    }

    techManager = GoHTechManager(data != nullptr ? data->appliedEffects : std::vector<InGameData::TechEffectData>{});
    for (int id : metaGoH.GoHTechIds()) {
        auto found = std::find_if(techCards.begin(), techCards.end(),
                                  [id](const TechCard* card) { return card->TechId() == id; });
        if (found == techCards.end()) {
            GameplayLog::Error("GOH Tech id not found in provided techs, id: " + std::to_string(id));
            continue;
        }
        gohTechs.push_back(*found);
    }
    if (data != nullptr) {
        currentTechIndex = data->currentTechIndex;
        rewardClaimed = data->rewardClaimed;
        // The saved level is the gate's difficulty from the moment it first appeared; restoring it
        // here (not only when the map places the gate's button) keeps the turns replayed at start
        // at the same difficulty as live ones.
        builtFromSavedData = true;
        savedPlayerLevel = data->playerLevel;
        playerLevel = data->playerLevel;
    }

    RefreshSlotsIdle();
    scaledMilitaryA.resize(zoneList.size());
    scaledCultureA.resize(zoneList.size());
    activeStats.zoneStats.reserve(zoneList.size());
    zoneStatsCache.zoneStats.reserve(zoneList.size());
    RebuildActiveStats();

    // The slots' start phase runs inside the gate's, just before it (see GoHSlot).
    if (roster != nullptr) {
        roster->Add(*this);
    } else {
        GameTurnManager::OnTurnStartPhase.Add(this, &GoH::HandleTurnStart);
        GameTurnManager::OnTurnMainPhase.Add(this, &GoH::HandleTurnMain);
        GameTurnManager::OnTurnEndPhase.Add(this, &GoH::HandleTurnEnd);
    }
}

GoH::~GoH() {
    if (roster != nullptr) {
        roster->Remove(*this);
    } else {
        GameTurnManager::OnTurnStartPhase.Remove(this, &GoH::HandleTurnStart);
        GameTurnManager::OnTurnMainPhase.Remove(this, &GoH::HandleTurnMain);
        GameTurnManager::OnTurnEndPhase.Remove(this, &GoH::HandleTurnEnd);
    }
}

// The roster's handlers live here, next to the gate's, so each gate's phase is a direct call.
GoHTurnRoster::~GoHTurnRoster() {
    if (!subscribed) return;
    GameTurnManager::OnTurnStartPhase.Remove(this, &GoHTurnRoster::HandleTurnStart);
    GameTurnManager::OnTurnMainPhase.Remove(this, &GoHTurnRoster::HandleTurnMain);
    GameTurnManager::OnTurnEndPhase.Remove(this, &GoHTurnRoster::HandleTurnEnd);
}

void GoHTurnRoster::Add(GoH& gate) {
    gates.push_back(&gate);
    awake.reserve(gates.capacity());  // rebuilding the list never allocates
    changed = true;
    if (subscribed) return;
    subscribed = true;
    GameTurnManager::OnTurnStartPhase.Add(this, &GoHTurnRoster::HandleTurnStart);
    GameTurnManager::OnTurnMainPhase.Add(this, &GoHTurnRoster::HandleTurnMain);
    GameTurnManager::OnTurnEndPhase.Add(this, &GoHTurnRoster::HandleTurnEnd);
}

void GoHTurnRoster::Remove(const GoH& gate) {
    std::replace(gates.begin(), gates.end(), const_cast<GoH*>(&gate), static_cast<GoH*>(nullptr));
    changed = true;
}

size_t GoHTurnRoster::GateCount() const {
    return static_cast<size_t>(std::count_if(gates.begin(), gates.end(), [](const GoH* g) { return g != nullptr; }));
}

void GoHTurnRoster::RefreshAwake(::Utility::DateTime now) {
    awake.clear();
    awakeFrom = now;
    awakeUntil = ::Utility::DateTime::MaxValue();
    for (size_t i = 0; i < gates.size(); ++i) {
        const GoH* gate = gates[i];
        if (gate == nullptr) continue;
        if (!gate->DormantAt(now)) awake.push_back(i);
        // Whether a gate is dormant only changes at its two dormancy dates.
        if (gate->dormantFrom > now && gate->dormantFrom < awakeUntil) awakeUntil = gate->dormantFrom;
        if (gate->dormantUntil > now && gate->dormantUntil < awakeUntil) awakeUntil = gate->dormantUntil;
    }
    changed = false;
}

// Every gate that is not dormant when its turn comes, in build order. Dormant gates are passed
// by: their phases would only rebuild stats from unchanged inputs (they are stale already, so the
// next read computes exactly what the rebuilds would have). A gate may leave, wake or go dormant
// while the phase runs; the list is then rebuilt and the phase goes on after the current gate.
template <void (GoH::*Phase)()>
void GoHTurnRoster::RunPhase() {
    const ::Utility::DateTime now = SimClock::Now();
    if (changed || now < awakeFrom || now >= awakeUntil) RefreshAwake(now);
    size_t pos = 0;
    while (pos < awake.size()) {
        const size_t index = awake[pos];
        GoH* gate = gates[index];
        if (gate != nullptr && !gate->DormantAt(now)) (gate->*Phase)();
        if (changed) {
            RefreshAwake(now);
            pos = static_cast<size_t>(std::upper_bound(awake.begin(), awake.end(), index) - awake.begin());
        } else {
            ++pos;
        }
    }
}

void GoHTurnRoster::HandleTurnStart() { RunPhase<&GoH::HandleTurnStart>(); }
void GoHTurnRoster::HandleTurnMain() { RunPhase<&GoH::HandleTurnMain>(); }
void GoHTurnRoster::HandleTurnEnd() { RunPhase<&GoH::HandleTurnEnd>(); }

std::vector<MapZone*> GoH::CurrentZones() const {
    std::vector<MapZone*> current;
    FillCurrentZones(current);
    return current;
}

void GoH::FillCurrentZones(std::vector<MapZone*>& current) const {
    current.clear();
    const int wave = CurrentWaveIndex();
    if (wave < 0) return;
    for (int index : waveZoneIndices[static_cast<size_t>(wave)]) {
        if (index < 0) {
            GameplayLog::Error("Zone not found " + metaData->Name());
            current.push_back(nullptr);
        } else {
            current.push_back(zoneList[static_cast<size_t>(index)]);
        }
    }
}

int GoH::CurrentPopulation() const { return static_cast<int>(alivePopulation); }

GoHState StateOf(const GoH& gate) { return gate.State(); }

GoHState GoH::ScheduleState() const {
    const ::Utility::DateTime now = SimClock::Now();
    if (now < scheduleFrom || now >= scheduleUntil) {
        // The schedule state only changes at one of the four dates: keep it until the next one.
        cachedSchedule = metaData->StateAt(now);
        scheduleFrom = ::Utility::DateTime::MinValue();
        scheduleUntil = ::Utility::DateTime::MaxValue();
        for (const ::Utility::DateTime date : {TimeCreate(), TimeOpen(), TimeClose(), TimeDestroy()}) {
            if (date <= now && date > scheduleFrom) scheduleFrom = date;
            if (date > now && date < scheduleUntil) scheduleUntil = date;
        }
    }
    return cachedSchedule;
}

GoHState GoH::State() const {
    const GoHState schedule = ScheduleState();
    if (schedule == GoHState::closed ||
        (schedule != GoHState::destroyed && schedule != GoHState::queued && CurrentPopulation() == 0)) {
        return HasRewardsToCollect() ? GoHState::closed : GoHState::destroyed;
    }
    return schedule;
}

GoHStats& GoH::GoHActiveStats() {
    SettleActiveStats();
    return activeStats;
}

MapZoneStats* GoH::GetActiveZoneStats(const MapZone& zone) {
    GoHStats& stats = GoHActiveStats();
    // The gate's zone stats are built in zone order, and a gate's zone is always the first of its
    // id, so its index finds the same entry as a search by id.
    for (size_t i = 0; i < zoneList.size(); ++i)
        if (zoneList[i] == &zone && i < stats.zoneStats.size()) return &stats.zoneStats[i];
    return stats.GetMapZoneStats(zone.ZoneId());
}

const std::string& GoH::CurrentReward() const {
    const float share = static_cast<float>(CurrentPopulation()) / static_cast<float>(initialPopulation);
    const std::vector<std::string>& rewards = metaData->RewardIds();
    size_t tier;
    if (share == 0.0f) {
        tier = 2;
    } else if (share <= 0.25f) {
        tier = 1;
    } else if (share <= 0.5f) {
        tier = 0;
    } else {
        return NoReward();  // more than half alive, or no population (NaN)
    }
    return tier < rewards.size() ? rewards[tier] : NoReward();
}

bool GoH::HasRewardsToCollect() const {
    return HasSummonedDemons() || (!CurrentReward().empty() && !rewardClaimed);
}

bool GoH::HasSummonedDemons() const {
    return std::any_of(slotList.begin(), slotList.end(), [](const GoHSlot* s) { return s->CurrentDemon() != nullptr; });
}

void GoH::InitializeTechs(const ITechRestoreSource& source) {
    Wake();
    techManager.ApplyStoredEffectsData(source);
    for (GoHSlot* slot : slotList) slot->InitializeTechs(source);
    RefreshSlotsIdle();
    // Restored techs are a tech change like any other: the stats include them from now on.
    RebuildActiveStats();
}

void GoH::AddHeat(int heatAmount) {
    heat = ClampSum(static_cast<int64_t>(heat) + heatAmount, 0, heatCap);
    const int techCount = static_cast<int>(gohTechs.size());
    if (techCount > 0) {
        const int64_t step = heatCap / techCount;
        while (currentTechIndex < techCount && heat >= step * (static_cast<int64_t>(currentTechIndex) + 1)) {
            gohTechs[static_cast<size_t>(currentTechIndex)]->ApplyTech(*this, static_cast<Demon*>(nullptr));
            ++currentTechIndex;
        }
    }
    RebuildActiveStats();
}

void GoH::ApplyTech(GoHTech tech) {
    Wake();
    techManager.ApplyTech(std::move(tech));
    RebuildActiveStats();
}

GoHStats GoH::PreviewTechs(const std::vector<GoHTech>& techs) const { return techManager.PreviewTechs(techs, *this); }

void GoH::AttackWithDemonInSlot(int attackDuration, int slotIndex, bool isAcceleratedAttack) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slotList.size()) return;
    if (State() != GoHState::open) return;
    AttackOpen(attackDuration, static_cast<size_t>(slotIndex), isAcceleratedAttack, CurrentWaveIndex());
}

int GoH::CurrentWaveIndex() const {
    const ::Utility::DateTime now = SimClock::Now();
    if (now < waveFrom || now >= waveUntil) {
        // The current wave only changes when a wave starts: keep it until the next start.
        cachedWave = metaData->CurrentWaveIndexAt(now);
        waveFrom = ::Utility::DateTime::MinValue();
        waveUntil = ::Utility::DateTime::MaxValue();
        for (const MetaGoHWave& wave : metaData->waves()) {
            if (wave.timeStart <= now && wave.timeStart > waveFrom) waveFrom = wave.timeStart;
            if (wave.timeStart > now && wave.timeStart < waveUntil) waveUntil = wave.timeStart;
        }
    }
    return cachedWave;
}

void GoH::AttackOpen(int attackDuration, size_t slotIndex, bool isAcceleratedAttack, int wave) {
    GoHSlot& slot = *slotList[slotIndex];
    int kills = 0;
    if (slot.CurrentDemon() == nullptr) {
        // An empty slot publishes its attack and does nothing else: run through the formula, its
        // all-zero stats would still kill by the gate's corruption.
    } else if (wave >= 0) {
        // Each attack names the current zones anew, so each reports the zones the gate lacks.
        for (int missing = waveMissingZones[static_cast<size_t>(wave)]; missing > 0; --missing)
            GameplayLog::Error("Zone not found " + metaData->Name());
        kills = Utility::GoHUtility::AttackWithDemonOnZoneIndices(*this, waveZoneIndices[static_cast<size_t>(wave)],
                                                                  slot.DemonActiveStats(), static_cast<float>(attackDuration));
    } else {
        static const std::vector<int> noZones;
        kills = Utility::GoHUtility::AttackWithDemonOnZoneIndices(*this, noZones, slot.DemonActiveStats(),
                                                                  static_cast<float>(attackDuration));
    }
    heat = GoHActiveStats().Heat();  // heat that gate techs gave the active stats becomes the gate's
    OnDemonAttacked.Raise(OnDemonAttackInfo{slot.CurrentDemon(), this, kills, isAcceleratedAttack});
}

Status GoH::AccelerateDemonInSlot(int slotIndex) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slotList.size() ||
        slotList[static_cast<size_t>(slotIndex)]->CurrentDemon() == nullptr) {
        return GameplayError{GameplayErrorKind::InvalidArgument, "No demon to accelerate in slot " + std::to_string(slotIndex)};
    }
    GoHSlot& slot = *slotList[static_cast<size_t>(slotIndex)];
    const int duration = TruncToInt(slot.GetDemonMinutesLeft()) * 60;
    AttackWithDemonInSlot(duration, slotIndex, true);
    slot.UnsummonDemon();
    return {};
}

void GoH::HarvestSouls(int attackDuration) {
    if (State() == GoHState::open) HarvestOpen(attackDuration);
}

void GoH::HarvestOpen(int attackDuration) {
    // Within one phase the clock stands still, so the schedule stays open and the gate can only
    // stop being open by losing its last inhabitant: that is all the later slots need to check.
    const int wave = CurrentWaveIndex();
    for (size_t i = 0; i < slotList.size(); ++i) {
        if (i > 0 && CurrentPopulation() == 0) break;
        AttackOpen(attackDuration, i, false, wave);
    }
}

void GoH::SetRewardClaimed() {
    rewardClaimed = true;
    if (!HasRewardsToCollect()) OnAllRewardsClaimed.Raise(*this);
}

void GoH::DemonReadyClaimed() {
    if (!HasRewardsToCollect()) OnAllRewardsClaimed.Raise(*this);
}

void GoH::SetPlayerLevel(int level) {
    Wake();
    if (!builtFromSavedData) return;
    playerLevel = savedPlayerLevel != -1 ? savedPlayerLevel : level;
    RebuildActiveStats();
}

void GoH::RebuildActiveStats() {
    activeStatsStale = true;
    if (eagerActiveStats) ComputeActiveStats();
}

// The fresh stats with the techs applied in list order, as FillFreshStats and ApplyTechEffectsTo
// would give them: a tech changes either zone values or the gate's own values, never both, so the
// zone techs can be applied ahead (and kept) and the others after.
void GoH::ComputeActiveStats() {
    RefreshScaledZoneValues();
    const std::vector<GoHTech>& techs = techManager.AppliedTechs();
    if (!zoneStatsCached || zoneStatsScaledRevision != scaledRevision || zoneStatsTechRevision != techManager.Revision()) {
        FillFreshStats(zoneStatsCache);
        for (const GoHTech& tech : techs)
            if (tech.TargetsZones()) tech.ApplyTo(zoneStatsCache);
        zoneStatsCached = true;
        zoneStatsScaledRevision = scaledRevision;
        zoneStatsTechRevision = techManager.Revision();
    }
    activeStats.zoneStats = zoneStatsCache.zoneStats;  // same size: copied in place
    FillFreshGateValues(activeStats);
    for (const GoHTech& tech : techs)
        if (!tech.TargetsZones()) tech.ApplyTo(activeStats);
    activeStatsStale = false;
}

void GoH::RefreshScaledZoneValues() const {
    const std::vector<double>& multipliers = gameSettings->GohStatsMultipliers();
    if (scaledForLevel == playerLevel && scaledForMultipliers == multipliers) return;
    for (size_t i = 0; i < zoneList.size(); ++i) {
        scaledMilitaryA[i] = gameSettings->GetDynamicStatValue(zoneList[i]->BaseMilitaryA(), playerLevel);
        scaledCultureA[i] = gameSettings->GetDynamicStatValue(zoneList[i]->BaseCultureA(), playerLevel);
    }
    scaledForLevel = playerLevel;
    scaledForMultipliers = multipliers;
    ++scaledRevision;
}

void GoH::FillFreshStats(GoHStats& stats) const {
    RefreshScaledZoneValues();
    stats.zoneStats.resize(zoneList.size());
    for (size_t i = 0; i < zoneList.size(); ++i)
        stats.zoneStats[i] = MapZoneStats(*zoneList[i], scaledMilitaryA[i], scaledCultureA[i]);
    FillFreshGateValues(stats);
}

void GoH::FillFreshGateValues(GoHStats& stats) const {
    stats.gate = this;
    stats.corruptionCap = corruptionCap;
    stats.SetCorruption(corruption);
    stats.heatCap = heatCap;
    stats.SetHeat(heat);
}

void GoH::RefreshSlotsIdle() {
    slotsIdle = std::all_of(slotList.begin(), slotList.end(), [](const GoHSlot* slot) {
        return slot->CurrentDemon() == nullptr && slot->TechManager().IsEmpty();
    });
}

void GoH::HandleTurnStart() {
    // Empty slots without techs do nothing at the start of a turn.
    // Advancing demon techs changes no gate's state, so the state holds for every slot.
    if (!slotsIdle) {
        const GoHState state = State();
        for (GoHSlot* slot : slotList) slot->HandleTurnStart(state);
    }
    RebuildActiveStats();
}

void GoH::HandleTurnMain() {
    if (slotsIdle && !techManager.HasTechs() && ScheduleState() != GoHState::open) {
        // Nothing to attack with, nothing to update, nothing running: every phase of this gate
        // does nothing but rebuild its stats from unchanged inputs until its schedule moves on
        // (or a summon or a tech wakes it), so the roster may pass it by until then.
        dormantFrom = scheduleFrom;
        dormantUntil = scheduleUntil;
        if (roster != nullptr) roster->MarkChanged();
        RebuildActiveStats();
        return;
    }
    GoHState state = State();
    if (state == GoHState::open) {
        HarvestOpen(GameTurnManager::TurnDuration);
        // The schedule stands within the phase: only a harvest that wiped the gate out changes
        // its state.
        if (CurrentPopulation() == 0) state = State();
    }
    RebuildActiveStats();
    // Updating slots cannot change the gate's state: only a destroyed gate unsummons, and it
    // stays destroyed. Empty slots without techs have nothing to update.
    if (!slotsIdle)
        for (GoHSlot* slot : slotList) slot->UpdateSlot(state);
}

void GoH::HandleTurnEnd() {
    if (techManager.HasTechs()) techManager.AdvanceTurnCount();
    RebuildActiveStats();
}

void GoH::HandleSlotDemonSummoned(GoHSlot& slot, Demon& demon) {
    slotsIdle = false;
    Wake();
    OnDemonSummoned.Raise(*this, slot, demon);
    AddHeat(demon.BaseHeatDamage());
}

void GoH::HandleSlotDemonUnsummoned(GoHSlot& slot, Demon& demon) {
    RefreshSlotsIdle();
    OnDemonUnsummoned.Raise(*this, slot, demon);
}

}  // namespace Gameplay::Detail
