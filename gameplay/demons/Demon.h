// Demon: the player's demon: its level, how often it has been summoned, and its tech tree with
// the techs used during the current summon.
//
// Built by the player registry for every catalogue entry (the description and the tech cards
// must outlive it) and kept until the next load; main thread. Not copyable: slots, techs and
// cards refer to it by address, and the event hub subscribes to OnDemonLeveledUp. Equality is
// equality of DemonId.
#pragma once

#include <string>
#include <vector>

#include "data/records/DemonData.h"
#include "engine/core/Event.h"
#include "gameplay/demons/MetaDemon.h"
#include "gameplay/techs/DemonTechTree.h"

namespace Gameplay {
class TechCard;
}

namespace Gameplay::Detail {

class Demon {
public:
    // `data` is the saved record with the same id, or null for level 0 and no summons.
    Demon(const MetaDemon& metaDemon, const std::vector<TechCard*>& techCards, const InGameData::DemonData* data);
    Demon(const Demon&) = delete;
    Demon& operator=(const Demon&) = delete;

    const MetaDemon& MetaData() const { return *metaData; }
    int Level() const { return level; }
    int SummonCount() const { return summonCount; }
    void SetSummonCount(int count) { summonCount = count; }
    DemonTechTree& TechTree() { return techTree; }
    const DemonTechTree& TechTree() const { return techTree; }

    int DemonId() const { return metaData->MetaDemonId(); }
    const std::string& DemonName() const { return metaData->DemonName(); }
    const std::string& Description() const { return metaData->Description(); }
    Gameplay::Rarity Rarity() const { return metaData->Rarity(); }
    DemonClans DemonClan() const { return metaData->DemonClan(); }

    // The values at the current level. A level beyond a table is a data error: it is logged and
    // the value taken as 0, so a broken record cannot stop the turn that reads it.
    int LifeTimeInMinutes() const;
    int BaseDestructionA() const;
    int BaseDestructionB() const;
    int BaseCorruptionA() const;
    int BaseCorruptionB() const;
    int BaseCorruptionC() const;
    int BaseHeatDamage() const { return metaData->GetHeatDamage(level); }
    double BaseGoldReward() const;

    // One level up and OnDemonLeveledUp, unless already at the last level. The caller has checked
    // (and paid) the price.
    void LevelUp();
    std::vector<int> GetUsedTechsIds() const { return techTree.GetUsedTechsIds(); }

    ::Utility::Event<Demon&, int> OnDemonLeveledUp;

    bool operator==(const Demon& other) const { return DemonId() == other.DemonId(); }

private:
    // The value of the current level in `table`, or, beyond it, what `lookup` logs and 0.
    int LevelValue(const std::vector<int>& table, Result<int> (MetaDemon::*lookup)(int) const) const;

    const MetaDemon* metaData;
    int level = 0;
    int summonCount = 0;
    DemonTechTree techTree;
};

// Demon identity for possibly absent demons: two absent demons are equal, an absent and a
// present one are not.
inline bool SameDemon(const Demon* a, const Demon* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->DemonId() == b->DemonId();
}

}  // namespace Gameplay::Detail
