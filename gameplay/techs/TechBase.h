// TechBase, DemonTech, GoHTech: one applied tech effect: a timed modifier of one demon stat
// (DemonTech) or one gate stat (GoHTech).
//
// Created when a tech card is applied (or restored at load) and held by value in one tech
// manager; main thread. The owning gate and demon must outlive it (they live as long as the
// load). The accumulated value starts at the base value and grows once every
// effectFrequency + 1 turns; stats are always rebuilt from base values, so an effect never
// compounds by being applied twice.
#pragma once

#include "data/records/MetaTechData.h"
#include "data/records/TechEffectData.h"
#include "gameplay/core/SimMath.h"
#include "gameplay/gates/GoHEnums.h"
#include "gameplay/techs/TechEnums.h"

namespace Gameplay {
class DemonStats;
class GoHStats;
}  // namespace Gameplay

namespace Gameplay::Detail {

class Demon;
class GoH;

class TechBase {
public:
    TechTargetType TechTarget() const { return techTarget; }
    TechApplicationMethod ApplicationMethod() const { return applicationMethod; }
    // Insertion order of the managers: constants first, then additive, then factor.
    int Priority() const { return static_cast<int>(applicationMethod); }
    int TargetStat() const { return targetStat; }
    float BaseEffectValue() const { return baseEffectValue; }
    float AccumulatedEffectValue() const { return accumulatedEffectValue; }
    int EffectFrequency() const { return effectFrequency; }
    int TechCoolDown() const { return techCoolDown; }
    int DurationInTurns() const { return durationInTurns; }
    int TurnsLeft() const { return turnsLeft; }
    int EffectId() const { return effectId; }
    GoH* OwnerGoH() const { return ownerGoH; }
    Demon* OwnerDemon() const { return ownerDemon; }

    // Takes over the running values of a saved effect.
    void RestoreRunningValues(const InGameData::TechEffectData& data);
    // One turn: count down the cool-down or grow the accumulated value, then one turn less.
    // Answers whether what Apply gives may have changed: an additive effect only adds the
    // ceiling of its value, so a growth below the next integer changes nothing.
    bool AdvanceTurnCount() {
        bool changed = false;
        if (techCoolDown != 0) {
            --techCoolDown;
        } else {
            techCoolDown = effectFrequency;
            if (applicationMethod == TechApplicationMethod::factor) {
                accumulatedEffectValue = accumulatedEffectValue * baseEffectValue;
                changed = true;
            } else if (applicationMethod == TechApplicationMethod::additive) {
                accumulatedEffectValue = accumulatedEffectValue + baseEffectValue;
                const int ceiling = CeilToInt(accumulatedEffectValue);
                changed = ceiling != ceilAccumulated;
                ceilAccumulated = ceiling;
            }
        }
        --turnsLeft;
        return changed;
    }
    // Evaluated right after each advance: out of turns, its gate no longer open, or its owner
    // demon no longer serving in that gate.
    bool RemovalReady() const;
    // The same with the owner gate's state already known (it cannot change during one advance).
    bool RemovalReady(GoHState ownerState) const;
    // The stat after this effect: constant replaces (truncated), additive adds the ceiling of the
    // accumulated value, factor multiplies and takes the ceiling.
    int Apply(int stat) const {
        switch (applicationMethod) {
            case TechApplicationMethod::constant: return constantValue;
            case TechApplicationMethod::additive:
                return SaturateToInt(static_cast<int64_t>(stat) + ceilAccumulated);
            case TechApplicationMethod::factor: return CeilToInt(accumulatedEffectValue * static_cast<float>(stat));
        }
        return stat;
    }
    InGameData::TechEffectData ToData() const;

    bool operator==(const TechBase&) const = default;

protected:
    TechBase(const InGameData::MetaTechEffectData& effect, GoH* ownerGoH, Demon* ownerDemon);

private:
    TechTargetType techTarget;
    TechApplicationMethod applicationMethod;
    int targetStat;
    float baseEffectValue;
    float accumulatedEffectValue;
    int effectFrequency;
    int techCoolDown;
    int durationInTurns;
    int turnsLeft;
    int effectId;
    GoH* ownerGoH;
    Demon* ownerDemon;
    // Derived from the values above, so applying an effect every turn converts nothing.
    int constantValue;
    int ceilAccumulated;
};

class DemonTech : public TechBase {
public:
    DemonTech(const InGameData::MetaTechEffectData& effect, GoH* ownerGoH, Demon* ownerDemon)
        : TechBase(effect, ownerGoH, ownerDemon) {}
    // TargetStat as DemonStatsType; any other index changes nothing.
    void ApplyTo(DemonStats& stats) const;
};

class GoHTech : public TechBase {
public:
    GoHTech(const InGameData::MetaTechEffectData& effect, GoH* ownerGoH, Demon* ownerDemon)
        : TechBase(effect, ownerGoH, ownerDemon) {}
    // TargetStat as GoHStatsType (zone values change in every zone); any other index changes nothing.
    void ApplyTo(GoHStats& stats) const;
    // Whether ApplyTo changes zone values only, rather than corruption, its cap, heat or nothing.
    bool TargetsZones() const {
        return TargetStat() >= static_cast<int>(GoHStatsType::militaryA) &&
               TargetStat() <= static_cast<int>(GoHStatsType::cultureC);
    }
};

}  // namespace Gameplay::Detail
