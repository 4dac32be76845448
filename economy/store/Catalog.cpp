/*
 * Finds items by linear scan; a returned pointer is good only while the catalog keeps its items.
 */
#include "economy/store/Catalog.h"

namespace Economy {

const InGameData::CatalogItem* Catalog::GetCatalogItem(const std::string& itemId) const {
    for (const InGameData::CatalogItem& item : items)
        if (item.ItemId == itemId) return &item;
    return nullptr;
}

}  // namespace Economy
