// Catalog: the title's catalog items as the backend sent them, in catalog order.
//
// Plain value; read-only after construction, any thread.
#pragma once

#include <string>
#include <vector>

#include "data/backend/EconomyRecords.h"

namespace Economy {

class Catalog {
public:
    Catalog() = default;
    explicit Catalog(std::vector<InGameData::CatalogItem> items) : items(std::move(items)) {}

    const std::vector<InGameData::CatalogItem>& GetItems() const { return items; }
    // The first item with exactly this id, or null.
    const InGameData::CatalogItem* GetCatalogItem(const std::string& itemId) const;

private:
    std::vector<InGameData::CatalogItem> items;
};

}  // namespace Economy
