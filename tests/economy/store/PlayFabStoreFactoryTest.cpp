// The join of a store's entries with the catalog: store order, one entry per id, the catalog
// item of each id, and entries the catalog lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/store/PlayFabStoreFactory.h"

namespace Economy {
namespace {

TEST(PlayFabStoreFactoryTest, EntriesKeepTheStoreOrderAndGetTheCatalogItemOfTheirId) {
    InGameData::GetStoreItemsResult store;
    for (const char* id : {"b", "a", "orphan", "a"}) {
        InGameData::StoreItem entry;
        entry.ItemId = id;
        entry.VirtualCurrencyPrices = {{"GO", static_cast<uint32_t>(store.Store.size() + 1)}};
        store.Store.push_back(entry);
    }
    std::vector<InGameData::CatalogItem> catalog(3);
    catalog[0].ItemId = "a";
    catalog[0].ItemClass = "Chest";
    catalog[1].ItemId = "unlisted";
    catalog[2].ItemId = "b";
    catalog[2].ItemClass = "Resource";

    const std::vector<StoreCatalogItem> items = PlayFabStoreFactory::JoinItems(store, catalog);
    ASSERT_EQ(items.size(), 3u) << "an id listed twice is one entry; catalog items outside the store are left out";
    EXPECT_EQ(items[0].ItemId(), "b");
    EXPECT_EQ(items[1].ItemId(), "a");
    EXPECT_EQ(items[2].ItemId(), "orphan");
    ASSERT_TRUE(items[0].catalogItem);
    EXPECT_EQ(items[0].catalogItem->ItemClass, "Resource");
    ASSERT_TRUE(items[1].catalogItem);
    EXPECT_EQ(items[1].catalogItem->ItemClass, "Chest");
    EXPECT_EQ(items[1].storeItem->VirtualCurrencyPrices.at("GO"), 2u) << "the first listing's entry is kept";
    EXPECT_FALSE(items[2].catalogItem);
}

}  // namespace
}  // namespace Economy
