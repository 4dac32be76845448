// DemonLevels: what a demon's next level asks for, read straight from the level table without
// copying its arrays (the screens ask every frame). Level L's entry prices the step L -> L+1; a
// demon at MaxLevel or above has no next level. Pure functions; any thread.
#pragma once

#include "data/records/DemonLevelData.h"
#include "gameplay/demons/DemonEnums.h"

namespace UI::DemonLevels {

// The one threshold of the demon screens: the level-up controls show below it, the
// maximum-level look at it and above.
inline constexpr int MaxLevel = 13;

inline bool AtMaxLevel(int level) { return level >= MaxLevel; }

// Cards needed to go from `level` to the next (0 past the table's end).
int CardCost(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity, int level);
// The currency (of table.currencyType) that step costs.
int CurrencyCost(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity, int level);
// Cards of the previous step (0 at level 0): where the bar of the current level starts.
inline int LastLevelCards(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity, int level) {
    return level <= 0 ? 0 : CardCost(table, rarity, level - 1);
}

}  // namespace UI::DemonLevels
