/*
 * Prices a level step by picking the rarity's row of the table and reading the entry at that
 * level. Card and currency costs share LevelsAt, so both follow the same bounds rule.
 */
#include "ui/demons/DemonLevels.h"

#include <vector>

namespace UI::DemonLevels {

namespace {

// Returns a reference into the caller's table, so the table must outlive its use. Common shares
// the final return with values outside the enumeration.
const std::vector<int>& LevelsCardRow(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare: return table.cardCostRare;
        case Gameplay::Rarity::Epic: return table.cardCostEpic;
        case Gameplay::Rarity::Legendary: return table.cardCostLegendary;
        case Gameplay::Rarity::Common: break;
    }
    return table.cardCostCommon;
}

const std::vector<int>& LevelsCurrencyRow(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare: return table.currencyCostRare;
        case Gameplay::Rarity::Epic: return table.currencyCostEpic;
        case Gameplay::Rarity::Legendary: return table.currencyCostLegendary;
        case Gameplay::Rarity::Common: break;
    }
    return table.currencyCostCommon;
}

// With a row of 2, 4, 10, level 1 gives 4, while levels -1 and 3 give 0 instead of reading outside
// the row.
int LevelsAt(const std::vector<int>& row, int level) {
    return level >= 0 && static_cast<size_t>(level) < row.size() ? row[static_cast<size_t>(level)] : 0;
}

}  // namespace

int CardCost(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity, int level) {
    return LevelsAt(LevelsCardRow(table, rarity), level);
}

int CurrencyCost(const InGameData::DemonLevelData& table, Gameplay::Rarity rarity, int level) {
    return LevelsAt(LevelsCurrencyRow(table, rarity), level);
}

}  // namespace UI::DemonLevels
