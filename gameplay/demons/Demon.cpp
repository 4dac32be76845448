/*
 * Combines a demon's catalogue entry with its saved level and answers what each value is at that
 * level. The int getters share LevelValue, which reads the table directly and calls the MetaDemon
 * lookup only for a level outside it; OrLogged turns a failed lookup into a log line and zero.
 */
#include "gameplay/demons/Demon.h"

#include "gameplay/core/GameplayLog.h"

namespace Gameplay::Detail {
namespace {

template <typename T>
T OrLogged(const Result<T>& value) {
    if (value) return value.Value();
    GameplayLog::Error(value.Error().Message);
    return T{};
}

// Static, so the constructor can pass a reference to an empty list when there is no saved record.
const std::vector<int>& NoUsedTechs() {
    static const std::vector<int> none;
    return none;
}

}  // namespace

Demon::Demon(const MetaDemon& metaDemon, const std::vector<TechCard*>& techCards, const InGameData::DemonData* data)
    : metaData(&metaDemon),
      level(data != nullptr ? data->level : 0),
      summonCount(data != nullptr ? data->summonCount : 0),
      techTree(metaDemon.MetaTechTree(), techCards, data != nullptr ? data->usedTechsIds : NoUsedTechs()) {}

// The level is checked here first: these are read every turn, and building a Result for a value
// that is there costs more than the read.
int Demon::LevelValue(const std::vector<int>& table, Result<int> (MetaDemon::*lookup)(int) const) const {
    if (level >= 0 && static_cast<size_t>(level) < table.size()) return table[static_cast<size_t>(level)];
    return OrLogged((metaData->*lookup)(level));
}

int Demon::LifeTimeInMinutes() const { return LevelValue(metaData->LifeTimesTable(), &MetaDemon::GetLifeTime); }
int Demon::BaseDestructionA() const { return LevelValue(metaData->DestructionATable(), &MetaDemon::GetDestructionA); }
int Demon::BaseDestructionB() const { return LevelValue(metaData->DestructionBTable(), &MetaDemon::GetDestructionB); }
int Demon::BaseCorruptionA() const { return LevelValue(metaData->CorruptionATable(), &MetaDemon::GetCorruptionA); }
int Demon::BaseCorruptionB() const { return LevelValue(metaData->CorruptionBTable(), &MetaDemon::GetCorruptionB); }
int Demon::BaseCorruptionC() const { return LevelValue(metaData->CorruptionCTable(), &MetaDemon::GetCorruptionC); }
double Demon::BaseGoldReward() const { return OrLogged(metaData->GetGoldReward(level)); }

void Demon::LevelUp() {
    // Levels count from 0: with a LevelCap of 10 the last level is 9, and a call there changes
    // nothing and raises no event.
    if (level >= metaData->LevelCap() - 1) return;
    ++level;
    // Raised after the increment, so subscribers that read the demon's values get those of the new
    // level.
    OnDemonLeveledUp.Raise(*this, level);
}

}  // namespace Gameplay::Detail
