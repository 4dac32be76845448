// StoreItemObject: one item as the game shows and grants it — texts, class, quantity, the demon
// of a card or pack, chest type and size, the currency it rewards and the one it costs.
//
// Plain value built on the main thread from a StoreCatalogItem (or an item id, looked up in the
// economy manager's store). The managers may be null: without the data manager a card or pack
// keeps no demon; without a loaded store an id-built object holds only its id. A demon pack
// whose bundle holds more than one demon is logged and keeps no demon.
#pragma once

#include <string>
#include <vector>

#include "economy/store/CurrencyType.h"
#include "economy/store/StoreCatalogItem.h"
#include "economy/store/StoreEnums.h"
#include "economy/store/StoreUtility.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/demons/DemonEnums.h"

namespace InGameData {
class GameDataManager;
}

namespace Economy {

class EconomyManager;

class StoreItemObject {
public:
    StoreItemObject() = default;
    StoreItemObject(const StoreCatalogItem& item, EconomyManager* economyManager,
                    InGameData::GameDataManager* dataManager);
    StoreItemObject(const std::string& itemId, EconomyManager* economyManager,
                    InGameData::GameDataManager* dataManager);

    std::string Name;
    std::string Description;
    std::string ProbInfo;
    std::string ItemId;
    StoreItemClass ItemClass = StoreItemClass::customBundle;
    int Quantity = 1;
    Gameplay::DemonCard* ItemDemonCard = nullptr;
    Gameplay::Rarity ItemRarity = Gameplay::Rarity::Common;
    ChestTypes ChestType = ChestTypes::grind;
    ItemSize Size = ItemSize::small;
    CurrencyType ItemCurrencyReward = CurrencyType::gold;
    CurrencyType ItemCostCurrency = CurrencyType::gold;
    int Cost = 0;

    // One object per unit of the bundle, ids in bundle order (an id listed three times: three).
    std::vector<StoreItemObject> GetBundledItems() const;
    const BundleCounts& BundledItems() const { return bundledItems; }

private:
    void Build(const StoreCatalogItem& item);
    void SetDemon(int demonId);

    EconomyManager* economyManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    BundleCounts bundledItems;
};

}  // namespace Economy
