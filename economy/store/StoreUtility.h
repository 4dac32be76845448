// StoreUtility: the conversions between the backend's texts (item classes, currency codes,
// bundle lists) and the game's enumerations.
//
// Pure functions; any thread (StringToItemClass logs an unknown class to the engine log).
#pragma once

#include <utility>
#include <vector>
#include <optional>
#include <string>

#include "economy/store/CurrencyType.h"
#include "economy/store/StoreCatalogItem.h"
#include "economy/store/StoreEnums.h"

namespace Economy {

// Item id → count, in the order of each id's first appearance in the bundle.
using BundleCounts = std::vector<std::pair<std::string, int>>;

class StoreUtility {
public:
    // None → customBundle. Only the text before the first "_" counts; "DailyChest" is a chest;
    // an unknown class logs "Unhandled itemClass: <class>" and is a customBundle.
    static StoreItemClass StringToItemClass(const std::optional<std::string>& classString);
    // "RU", "GO", "MA", "RM"; anything else is gold.
    static CurrencyType CurrencyIdToType(const std::string& currencyId);
    // The backend code of a currency; empty for souls, experience and anything else.
    static std::string CurrencyTypeToId(CurrencyType currencyType);
    // How many times the catalog bundle lists each item id; empty without a bundle.
    static BundleCounts GetBundledItems(const StoreCatalogItem& storeCatalogItem);
};

}  // namespace Economy
