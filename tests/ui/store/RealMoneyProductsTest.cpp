// The game's real-money products against the shipped catalog: every item the catalog prices in
// real money can be bought through the platform store, at the price the catalog names, and
// nothing else is offered.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "ui/store/RealMoneyProducts.h"

namespace {

TEST(RealMoneyProductsTest, EveryRealMoneyItemOfTheCatalogIsAProductAtItsPrice) {
    std::ifstream in("content/economy/catalog.json");
    ASSERT_TRUE(in) << "run from the repository root";
    const auto catalog = nlohmann::json::parse(in);
    std::map<std::string, std::string> expected;  // item id -> "$0.99"
    for (const auto& item : catalog.at("Catalog")) {
        const auto prices = item.value("VirtualCurrencyPrices", nlohmann::json::object());
        if (!prices.contains("RM")) continue;
        const int cents = prices.at("RM").get<int>();
        const std::string centsText = std::to_string(cents % 100);
        expected[item.at("ItemId").get<std::string>()] =
            "$" + std::to_string(cents / 100) + "." + (centsText.size() < 2 ? "0" : "") + centsText;
    }
    ASSERT_FALSE(expected.empty());
    std::map<std::string, std::string> offered;
    for (const auto& product : UI::RealMoneyProducts().items) {
        EXPECT_EQ(product.iapItemID, product.catalogueItemId) << "the product id is the item's";
        offered[product.catalogueItemId] = product.localizedPrice;
    }
    EXPECT_EQ(offered, expected);
}

}  // namespace
