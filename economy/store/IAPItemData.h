// IAPItemData: the configured real-money products — for each catalog item sold for real money,
// the platform store's product id and type.
//
// Plain configuration value; any thread.
#pragma once

#include <string>
#include <vector>

namespace Economy {

struct IAPItemParameters {
    std::string iapItemID = "Unassinged IAP ID";
    std::string catalogueItemId = "Unassigned Catalogue Item ID";
    std::string productType = "Consumable";
    std::string localizedPrice;  // what the platform shows until it reports its own
};

struct IAPItemData {
    std::vector<IAPItemParameters> items;

    // The first entry for that catalog item, or null.
    const IAPItemParameters* GetIAPItemParams(const std::string& catalogueItemID) const {
        for (const IAPItemParameters& item : items)
            if (item.catalogueItemId == catalogueItemID) return &item;
        return nullptr;
    }
    // The first entry for that platform product, or null.
    const IAPItemParameters* GetIAPItemParamsForProduct(const std::string& productId) const {
        for (const IAPItemParameters& item : items)
            if (item.iapItemID == productId) return &item;
        return nullptr;
    }
};

}  // namespace Economy
