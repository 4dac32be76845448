// MetaDemon: the immutable catalogue entry of one demon: identity, rarity, clan, tech tree and
// the per-level tables of its combat values, lifetime, heat and gold.
//
// Built once per load by the meta registry, shared by the player's Demon; main thread. Levels
// are 0-based; a value read beyond its table is a data error (heat damage alone falls back to
// the table's last entry).
#pragma once

#include <string>
#include <vector>

#include "data/records/MetaDemonData.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/demons/DemonEnums.h"

namespace Gameplay::Detail {

class MetaDemon {
public:
    // Without a record every table holds one zero entry.
    explicit MetaDemon(const InGameData::MetaDemonData* data);

    int MetaDemonId() const { return metaDemonId; }
    const std::string& DemonName() const { return demonName; }
    const std::string& Description() const { return description; }
    Gameplay::Rarity Rarity() const { return rarity; }
    DemonClans DemonClan() const { return demonClan; }
    const InGameData::MetaTechTreeData& MetaTechTree() const { return metaTechTree; }
    int LevelCap() const { return static_cast<int>(destructionA.size()); }

    Result<int> GetDestructionA(int level) const;
    Result<int> GetDestructionB(int level) const;
    Result<int> GetCorruptionA(int level) const;
    Result<int> GetCorruptionB(int level) const;
    Result<int> GetCorruptionC(int level) const;
    Result<int> GetLifeTime(int level) const;
    Result<double> GetGoldReward(int level) const;
    // Beyond the table: logs "Invalid Heat Damage level for demon: …" and uses the last entry.
    int GetHeatDamage(int level) const;

    // The tables themselves, for reads that check the level on their own (every turn).
    const std::vector<int>& DestructionATable() const { return destructionA; }
    const std::vector<int>& DestructionBTable() const { return destructionB; }
    const std::vector<int>& CorruptionATable() const { return corruptionA; }
    const std::vector<int>& CorruptionBTable() const { return corruptionB; }
    const std::vector<int>& CorruptionCTable() const { return corruptionC; }
    const std::vector<int>& LifeTimesTable() const { return lifeTimes; }

private:
    int metaDemonId = 0;
    std::string demonName;
    std::string description;
    Gameplay::Rarity rarity = Gameplay::Rarity::Common;
    DemonClans demonClan = DemonClans::destroyer;
    InGameData::MetaTechTreeData metaTechTree;
    std::vector<int> destructionA{0};
    std::vector<int> destructionB{0};
    std::vector<int> corruptionA{0};
    std::vector<int> corruptionB{0};
    std::vector<int> corruptionC{0};
    std::vector<int> heatDamage{0};
    std::vector<double> goldReward{0.0};
    std::vector<int> lifeTimes{0};
};

}  // namespace Gameplay::Detail
