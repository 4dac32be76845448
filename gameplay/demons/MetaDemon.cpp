/*
 * Copies a demon's data record into per-level tables and answers reads by level. The Result
 * getters share LevelValue, which turns a level outside the table into an InvalidLevel error for
 * the caller to handle. GetHeatDamage returns a plain int, so it logs and falls back instead.
 */
#include "gameplay/demons/MetaDemon.h"

#include <string>

#include "gameplay/core/GameplayLog.h"

namespace Gameplay::Detail {
namespace {

// A table of 3 entries accepts levels 0 to 2. The size is cast to int before subtracting, so an
// empty table gives -1 and rejects every level instead of wrapping to a huge bound.
template <typename T>
Result<T> LevelValue(const std::vector<T>& table, int level, const char* prefix, int demonId) {
    if (level >= 0 && level <= static_cast<int>(table.size()) - 1) return table[static_cast<size_t>(level)];
    return GameplayError{GameplayErrorKind::InvalidLevel,
                         prefix + std::to_string(demonId) + ", target level: " + std::to_string(level)};
}

}  // namespace

MetaDemon::MetaDemon(const InGameData::MetaDemonData* data) {
    // The member defaults stay: level 0 reads as zero and LevelCap is 1.
    if (data == nullptr) return;
    metaDemonId = data->id;
    demonName = data->name;
    description = data->description;
    // Stored integers are the enum values, so 2 becomes Epic; renumbering the enumerators would
    // change what existing data means.
    rarity = static_cast<Gameplay::Rarity>(data->rarity);
    demonClan = static_cast<DemonClans>(data->clanId);
    metaTechTree = data->metaTechTree;
    destructionA = data->destructionA;
    destructionB = data->destructionB;
    corruptionA = data->corruptionA;
    corruptionB = data->corruptionB;
    corruptionC = data->corruptionC;
    heatDamage = data->heatDamage;
    goldReward = data->goldReward;
    lifeTimes = data->lifeTimes;
}

Result<int> MetaDemon::GetDestructionA(int level) const {
    return LevelValue(destructionA, level, "Invalid destructionA level for demon: ", metaDemonId);
}
Result<int> MetaDemon::GetDestructionB(int level) const {
    return LevelValue(destructionB, level, "Invalid destructionB level for demon: ", metaDemonId);
}
Result<int> MetaDemon::GetCorruptionA(int level) const {
    return LevelValue(corruptionA, level, "Invalid CorruptionA level for demon: ", metaDemonId);
}
Result<int> MetaDemon::GetCorruptionB(int level) const {
    return LevelValue(corruptionB, level, "Invalid CorruptionB level for demon: ", metaDemonId);
}
Result<int> MetaDemon::GetCorruptionC(int level) const {
    return LevelValue(corruptionC, level, "Invalid CorruptionC level for demon: ", metaDemonId);
}
Result<int> MetaDemon::GetLifeTime(int level) const {
    return LevelValue(lifeTimes, level, "Invalid Lifetime level for demon: ", metaDemonId);
}
Result<double> MetaDemon::GetGoldReward(int level) const {
    return LevelValue(goldReward, level, "Invalid Gold Reward level for demon: ", metaDemonId);
}

int MetaDemon::GetHeatDamage(int level) const {
    // With the table {5, 8}, level 1 gives 8; levels 2 and -1 both log and also give 8.
    if (level >= 0 && level <= static_cast<int>(heatDamage.size()) - 1) return heatDamage[static_cast<size_t>(level)];
    GameplayLog::Error("Invalid Heat Damage level for demon: " + std::to_string(metaDemonId) + " " + demonName +
                       ", target level: " + std::to_string(level));
    // An empty table has no last entry to fall back on.
    return heatDamage.empty() ? 0 : heatDamage.back();
}

}  // namespace Gameplay::Detail
