/*
 * Maps backend strings to enumerations by exact, case-sensitive comparison with the StoreSettings
 * constants, and tallies bundle lists. Unrecognized input yields a default instead of a failure,
 * so callers get a usable value but cannot tell a fallback from a real match. StoreItemObject
 * relies on these conversions while it builds an item.
 */
#include "economy/store/StoreUtility.h"

#include <algorithm>

#include "economy/store/StoreSettings.h"
#include "engine/core/EngineLog.h"

namespace Economy {

StoreItemClass StoreUtility::StringToItemClass(const std::optional<std::string>& classString) {
    if (!classString) return StoreItemClass::customBundle;
    // Without an underscore, find returns npos and substr keeps the whole text. "Chest_Daily" and
    // "Chest" therefore both give "Chest".
    const std::string head = classString->substr(0, classString->find('_'));
    if (head == StoreSettings::DEMONCARD_TYPE_STRING) return StoreItemClass::demonCard;
    if (head == StoreSettings::DEMONPACK_TYPE_STRING) return StoreItemClass::demonPack;
    if (head == StoreSettings::RESOURCE_TYPE_STRING) return StoreItemClass::resource;
    if (head == StoreSettings::CHEST_TYPE_STRING) return StoreItemClass::chest;
    if (head == StoreSettings::CUSTOMBUNDLE_TYPE_STRING) return StoreItemClass::customBundle;
    if (head == StoreSettings::TROPHYR_TYPE_STRING) return StoreItemClass::trophyRoad;
    if (head == StoreSettings::CHALLENGE_TYPE_STRING) return StoreItemClass::challenge;
    if (head == StoreSettings::DAILYCHEST_TYPE_STRING) return StoreItemClass::chest;
    Engine::EngineLog::Error("Unhandled itemClass: " + *classString);
    return StoreItemClass::customBundle;
}

// Callers must pass upper case: "ru" would come back as gold, not ruby. The fallback also means
// that converting to a code and back is not lossless, since souls gives an empty code and that
// gives gold.
CurrencyType StoreUtility::CurrencyIdToType(const std::string& currencyId) {
    if (currencyId == StoreSettings::RUBY_CURRENCYID) return CurrencyType::ruby;
    if (currencyId == StoreSettings::GOLD_CURRENCYID) return CurrencyType::gold;
    if (currencyId == StoreSettings::MANA_CURRENCYID) return CurrencyType::mana;
    if (currencyId == StoreSettings::RM_CURRENCYID) return CurrencyType::realMoney;
    return CurrencyType::gold;
}

std::string StoreUtility::CurrencyTypeToId(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::mana: return StoreSettings::MANA_CURRENCYID;
        case CurrencyType::gold: return StoreSettings::GOLD_CURRENCYID;
        case CurrencyType::ruby: return StoreSettings::RUBY_CURRENCYID;
        case CurrencyType::realMoney: return StoreSettings::RM_CURRENCYID;
        case CurrencyType::souls:
        case CurrencyType::exp: break;
    }
    // Reached for currencies without a backend code here, so a caller should check for an empty
    // result before using it in a request.
    return {};
}

BundleCounts StoreUtility::GetBundledItems(const StoreCatalogItem& storeCatalogItem) {
    BundleCounts counts;
    if (!storeCatalogItem.catalogItem || !storeCatalogItem.catalogItem->Bundle) return counts;
    for (const std::string& id : storeCatalogItem.catalogItem->Bundle->BundledItems) {
        // The linear search keeps first-appearance order, which a map keyed by id would lose. A
        // bundle listing a, b, a gives (a, 2), (b, 1).
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == id; });
        if (it == counts.end()) counts.emplace_back(id, 1);
        else ++it->second;
    }
    return counts;
}

}  // namespace Economy
