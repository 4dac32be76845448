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

int Demon::LifeTimeInMinutes() const { return OrLogged(metaData->GetLifeTime(level)); }
int Demon::BaseDestructionA() const { return OrLogged(metaData->GetDestructionA(level)); }
int Demon::BaseDestructionB() const { return OrLogged(metaData->GetDestructionB(level)); }
int Demon::BaseCorruptionA() const { return OrLogged(metaData->GetCorruptionA(level)); }
int Demon::BaseCorruptionB() const { return OrLogged(metaData->GetCorruptionB(level)); }
int Demon::BaseCorruptionC() const { return OrLogged(metaData->GetCorruptionC(level)); }
double Demon::BaseGoldReward() const { return OrLogged(metaData->GetGoldReward(level)); }

void Demon::LevelUp() {
    if (level >= metaData->LevelCap() - 1) return;
    ++level;
    OnDemonLeveledUp.Raise(*this, level);
}

}  // namespace Gameplay::Detail
