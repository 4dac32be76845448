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
#define UMBRAK_LEVEL_VALUE(table, getter)                                                                \
    const std::vector<int>& values = metaData->table();                                                 \
    if (level >= 0 && static_cast<size_t>(level) < values.size()) return values[static_cast<size_t>(level)]; \
    return OrLogged(metaData->getter(level))

int Demon::LifeTimeInMinutes() const { UMBRAK_LEVEL_VALUE(LifeTimesTable, GetLifeTime); }
int Demon::BaseDestructionA() const { UMBRAK_LEVEL_VALUE(DestructionATable, GetDestructionA); }
int Demon::BaseDestructionB() const { UMBRAK_LEVEL_VALUE(DestructionBTable, GetDestructionB); }
int Demon::BaseCorruptionA() const { UMBRAK_LEVEL_VALUE(CorruptionATable, GetCorruptionA); }
int Demon::BaseCorruptionB() const { UMBRAK_LEVEL_VALUE(CorruptionBTable, GetCorruptionB); }
int Demon::BaseCorruptionC() const { UMBRAK_LEVEL_VALUE(CorruptionCTable, GetCorruptionC); }
#undef UMBRAK_LEVEL_VALUE
double Demon::BaseGoldReward() const { return OrLogged(metaData->GetGoldReward(level)); }

void Demon::LevelUp() {
    if (level >= metaData->LevelCap() - 1) return;
    ++level;
    OnDemonLeveledUp.Raise(*this, level);
}

}  // namespace Gameplay::Detail
