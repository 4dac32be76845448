/*
 * Holds the running state of one tech effect, decides when it is over and applies it to demon or
 * gate stats. The constructor starts the effect from its definition; after a load,
 * RestoreRunningValues puts the saved progress on top, and ToData writes that progress out again.
 * RemovalReady combines the turns left with the state of the owning gate and demon. The two
 * ApplyTo methods read the same target number as different enums, so its meaning depends on the
 * class of the tech.
 */
#include "gameplay/techs/TechBase.h"

#include <cstdint>

#include "gameplay/core/SimMath.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/demons/DemonEnums.h"
#include "gameplay/demons/DemonStats.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHEnums.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/gates/GoHStats.h"

namespace Gameplay::Detail {

// A definition with a duration of 0 has no time limit: it starts with turnsLeft at -1, since
// RemovalReady takes 0 as expired. The cooldown starts at the full frequency.
TechBase::TechBase(const InGameData::MetaTechEffectData& effect, GoH* ownerGoH, Demon* ownerDemon)
    : techTarget(static_cast<TechTargetType>(effect.targetType)),
      applicationMethod(static_cast<TechApplicationMethod>(effect.applicationMethod)),
      targetStat(effect.techEffectType),
      baseEffectValue(effect.baseEffectValue),
      accumulatedEffectValue(effect.baseEffectValue),
      effectFrequency(effect.effectFrequency),
      techCoolDown(effect.effectFrequency),
      durationInTurns(effect.durationInTurns),
      turnsLeft(effect.durationInTurns == 0 ? -1 : effect.durationInTurns),
      effectId(effect.effectId),
      ownerGoH(ownerGoH),
      ownerDemon(ownerDemon),
      constantValue(TruncToInt(effect.baseEffectValue)),
      ceilAccumulated(CeilToInt(effect.baseEffectValue)) {}

void TechBase::RestoreRunningValues(const InGameData::TechEffectData& data) {
    accumulatedEffectValue = data.accumulatedEffect;
    // The record has no rounded value, so it must be derived again whenever the accumulated one is
    // replaced.
    ceilAccumulated = CeilToInt(accumulatedEffectValue);
    techCoolDown = data.coolDown;
    turnsLeft = data.turnsLeft;
}

bool TechBase::RemovalReady() const {
    if (turnsLeft == 0) return true;
    // Must come before the next line, which reads the state through the owner.
    if (ownerGoH == nullptr) return true;
    return RemovalReady(ownerGoH->State());
}

bool TechBase::RemovalReady(GoHState ownerState) const {
    if (turnsLeft == 0) return true;
    if (ownerGoH == nullptr || ownerState != GoHState::open) return true;
    // A tech without an owning demon stays until its turns run out or the gate is no longer open.
    if (ownerDemon == nullptr) return false;
    // One slot that holds the owning demon and is not Ready keeps the tech. If no slot does, for
    // instance because the demon has left the gate, the tech can go even with turns left.
    for (const auto& slot : ownerGoH->SlotList()) {
        const Demon* current = slot->CurrentDemon();
        if ((current == ownerDemon || SameDemon(current, ownerDemon)) && !slot->Ready()) return false;
    }
    return true;
}

// Saves the progress and the ids only; target, method and base value come from the definition that
// effectId names. A missing gate is written as 0, a missing demon as -1.
InGameData::TechEffectData TechBase::ToData() const {
    InGameData::TechEffectData data;
    data.effectId = effectId;
    data.ownerGoHId = ownerGoH != nullptr ? ownerGoH->Id() : 0;
    data.ownerDemonId = ownerDemon != nullptr ? ownerDemon->DemonId() : -1;
    data.turnsLeft = turnsLeft;
    data.accumulatedEffect = accumulatedEffectValue;
    data.coolDown = techCoolDown;
    return data;
}

void DemonTech::ApplyTo(DemonStats& stats) const {
    // A target number that matches no case leaves the stats unchanged.
    switch (static_cast<DemonStatsType>(TargetStat())) {
        case DemonStatsType::destructionA: stats.SetDestructionA(Apply(stats.DestructionA())); break;
        case DemonStatsType::destructionB: stats.SetDestructionB(Apply(stats.DestructionB())); break;
        case DemonStatsType::corruptionA: stats.SetCorruptionA(Apply(stats.CorruptionA())); break;
        case DemonStatsType::corruptionB: stats.SetCorruptionB(Apply(stats.CorruptionB())); break;
        case DemonStatsType::corruptionC: stats.SetCorruptionC(Apply(stats.CorruptionC())); break;
    }
}

void GoHTech::ApplyTo(GoHStats& stats) const {
    switch (static_cast<GoHStatsType>(TargetStat())) {
        case GoHStatsType::heat: stats.SetHeat(Apply(stats.Heat())); break;
        case GoHStatsType::corruption: stats.SetCorruption(Apply(stats.Corruption())); break;
        // Changing the cap does not clamp the corruption again, so list order matters. If one tech
        // raises the cap from 100 to 150 and another raises corruption from 90 to 120, cap first
        // gives 120 and corruption first gives 100.
        case GoHStatsType::corruptionLimit: stats.SetCorruptionCap(Apply(stats.CorruptionCap())); break;
        case GoHStatsType::militaryA:
            // Each zone's own value goes through the effect, so differences between zones carry
            // over into the result.
            for (MapZoneStats& zone : stats.ZoneStats()) zone.SetMilitaryA(Apply(zone.MilitaryA()));
            break;
        case GoHStatsType::militaryB:
            for (MapZoneStats& zone : stats.ZoneStats()) zone.SetMilitaryB(Apply(zone.MilitaryB()));
            break;
        case GoHStatsType::cultureA:
            for (MapZoneStats& zone : stats.ZoneStats()) zone.SetCultureA(Apply(zone.CultureA()));
            break;
        case GoHStatsType::cultureB:
            for (MapZoneStats& zone : stats.ZoneStats()) zone.SetCultureB(Apply(zone.CultureB()));
            break;
        case GoHStatsType::cultureC:
            for (MapZoneStats& zone : stats.ZoneStats()) zone.SetCultureC(Apply(zone.CultureC()));
            break;
    }
}

}  // namespace Gameplay::Detail
