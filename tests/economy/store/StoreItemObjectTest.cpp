// Store items built from catalog and store records as the backend sends them: texts, classes,
// prices, bundles, and what the item ids encode.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/store/StoreItemObject.h"
#include "economy/store/StoreUtility.h"
#include "engine/core/CaptureLogger.h"

namespace Economy {
namespace {

// Builds catalog records in memory and checks what StoreUtility and StoreItemObject derive from
// them, with no scene and no backend. Item() makes a record, the StoreItemObject constructor reads
// it, and the assertions compare the resulting fields. The records start without a store entry, so
// a test that needs one fills in storeItem itself. Both pointer arguments of the constructor are
// null throughout, so the expectations rest on the record alone. Tests that expect a log line open
// a ScopedLogCapture before the call that writes it.
StoreCatalogItem Item(const std::string& id, const std::string& itemClass, const std::string& description = "",
                      std::vector<std::string> bundle = {}, std::map<std::string, uint32_t> bundledCurrencies = {}) {
    InGameData::CatalogItem catalog;
    catalog.ItemId = id;
    catalog.ItemClass = itemClass;
    catalog.DisplayName = id + "_name";
    catalog.Description = description;
    // Bundle is optional and stays unset when both arguments are empty, so a plain item has no
    // bundle at all rather than an empty one. Currencies alone are enough to create it: {{"RU",
    // 100}} gives a Bundle whose BundledItems is empty.
    if (!bundle.empty() || !bundledCurrencies.empty()) {
        catalog.Bundle = InGameData::CatalogItemBundleInfo{};
        catalog.Bundle->BundledItems = std::move(bundle);
        catalog.Bundle->BundledVirtualCurrencies = std::move(bundledCurrencies);
    }
    return StoreCatalogItem{std::nullopt, catalog};
}

TEST(StoreUtilityTest, ItemClassesCountOnlyTheTextBeforeTheFirstUnderscore) {
    Engine::ScopedLogCapture log;
    // A missing class gives customBundle silently, while an unknown text gives the same class and
    // a log line. "Chest_premium_big" is cut to "Chest" and matches.
    const struct {
        std::optional<std::string> text;
        StoreItemClass expected;
    } cases[] = {
        {std::nullopt, StoreItemClass::customBundle},
        {"DemonCard", StoreItemClass::demonCard},
        {"DemonPack", StoreItemClass::demonPack},
        {"Resource", StoreItemClass::resource},
        {"Chest", StoreItemClass::chest},
        {"Chest_premium_big", StoreItemClass::chest},
        {"DailyChest", StoreItemClass::chest},
        {"CustomBundle", StoreItemClass::customBundle},
        {"TrophyRoad", StoreItemClass::trophyRoad},
        {"Challenge", StoreItemClass::challenge},
        {"chest", StoreItemClass::customBundle},
        {"Mystery_Chest", StoreItemClass::customBundle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(StoreUtility::StringToItemClass(c.text), c.expected);
    }
    // Matching is case-sensitive, so "chest" is unknown. "Mystery_Chest" is looked up as
    // "Mystery", yet the message carries the full text. The count of 2 proves that neither the
    // missing class nor the literal "CustomBundle" is logged.
    EXPECT_TRUE(log.Contains("Unhandled itemClass: chest"));
    EXPECT_TRUE(log.Contains("Unhandled itemClass: Mystery_Chest"));
    EXPECT_EQ(log.CountContaining("Unhandled itemClass"), 2u);
}

TEST(StoreUtilityTest, CurrencyCodesAndTypes) {
    // Unknown and empty codes fall back to gold. The two directions are therefore not inverse:
    // souls and exp give an empty code, and an empty code read back gives gold.
    const struct {
        const char* code;
        CurrencyType type;
    } codes[] = {{"RU", CurrencyType::ruby}, {"GO", CurrencyType::gold}, {"MA", CurrencyType::mana},
                 {"RM", CurrencyType::realMoney}, {"DR", CurrencyType::gold}, {"", CurrencyType::gold}};
    for (const auto& c : codes) EXPECT_EQ(StoreUtility::CurrencyIdToType(c.code), c.type) << c.code;
    const struct {
        CurrencyType type;
        const char* code;
    } types[] = {{CurrencyType::mana, "MA"}, {CurrencyType::gold, "GO"}, {CurrencyType::ruby, "RU"},
                 {CurrencyType::realMoney, "RM"}, {CurrencyType::souls, ""}, {CurrencyType::exp, ""}};
    for (const auto& c : types) EXPECT_EQ(StoreUtility::CurrencyTypeToId(c.type), c.code) << c.code;
}

TEST(StoreItemObjectTest, DescriptionSplitsIntoTextAndOddsAtTheFirstBar) {
    const struct {
        const char* description;
        const char* text;
        // Only the part between the first and second bar becomes ProbInfo: "first|second|third"
        // yields "first" and "second", and "third" is dropped. Without a bar the whole text is the
        // description and the odds are empty.
        const char* odds;
    } cases[] = {{"item_chest_desc|odds_drop_grind", "item_chest_desc", "odds_drop_grind"},
                 {"item_go_desc", "item_go_desc", ""},
                 {"first|second|third", "first", "second"},
                 {"", "", ""},
                 {"|odds", "", "odds"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        StoreItemObject item(Item("x", "CustomBundle", c.description), nullptr, nullptr);
        EXPECT_EQ(item.Description, c.text);
        EXPECT_EQ(item.ProbInfo, c.odds);
        EXPECT_EQ(item.Name, "x_name");
    }
}

TEST(StoreItemObjectTest, ThePriceComesFromTheStoreEntryWhenThereIsOne) {
    StoreCatalogItem realMoney = Item("ru_0", "Resource", "", {}, {{"RU", 100}});
    // The record holds three amounts to tell apart: the bundled 100 RU is what the item contains,
    // 5 GO is the catalog price and 99 RM is the store price. Only the last may show up as Cost
    // while a store entry exists.
    realMoney.catalogItem->VirtualCurrencyPrices = {{"GO", 5}};
    realMoney.storeItem = InGameData::StoreItem{};
    realMoney.storeItem->ItemId = "ru_0";
    realMoney.storeItem->VirtualCurrencyPrices = {{"RM", 99}};
    StoreItemObject inStore(realMoney, nullptr, nullptr);
    EXPECT_EQ(inStore.ItemCostCurrency, CurrencyType::realMoney);
    EXPECT_EQ(inStore.Cost, 99);

    // With the store entry gone, the same catalog record falls back to its own price, 5 gold. An
    // item with no price in either place, as below, costs 0 gold.
    realMoney.storeItem.reset();
    StoreItemObject catalogOnly(realMoney, nullptr, nullptr);
    EXPECT_EQ(catalogOnly.ItemCostCurrency, CurrencyType::gold);
    EXPECT_EQ(catalogOnly.Cost, 5);

    StoreItemObject unpriced(Item("gift", "CustomBundle"), nullptr, nullptr);
    EXPECT_EQ(unpriced.ItemCostCurrency, CurrencyType::gold);
    EXPECT_EQ(unpriced.Cost, 0);
}

TEST(StoreItemObjectTest, WhatTheItemIdsAndBundlesEncode) {
    struct Case {
        const char* name;
        StoreCatalogItem item;
        StoreItemClass itemClass;
        int quantity;
        CurrencyType reward;
        ChestTypes chest;
        ItemSize size;
    };
    // In "go_2_10000" the 2 stands for the large size, and the quantity 10000 equals the bundled
    // currency. In "chest_2_1" the first number selects the premium type and the second the medium
    // size. A pack's quantity is the number of its cards, 6 here, while a chest counts as 1
    // whatever it holds. Items that are not chests report grind, and items that are not resources
    // report gold.
    const Case cases[] = {
        {"gold pack", Item("go_2_10000", "Resource", "", {}, {{"GO", 10000}}), StoreItemClass::resource, 10000,
         CurrencyType::gold, ChestTypes::grind, ItemSize::large},
        {"ruby pack", Item("ru_1", "Resource", "", {}, {{"RU", 550}}), StoreItemClass::resource, 550,
         CurrencyType::ruby, ChestTypes::grind, ItemSize::medium},
        {"premium chest", Item("chest_2_1", "Chest", "", {"go_1_500"}), StoreItemClass::chest, 1, CurrencyType::gold,
         ChestTypes::premium, ItemSize::medium},
        {"daily chest", Item("dailychest_0_2", "DailyChest", "", {"go_0_250"}), StoreItemClass::chest, 1,
         CurrencyType::gold, ChestTypes::daily, ItemSize::large},
        {"demon pack", Item("demonpack_7", "DemonPack", "", std::vector<std::string>(6, "demoncard_7")),
         StoreItemClass::demonPack, 6, CurrencyType::gold, ChestTypes::grind, ItemSize::small},
        {"demon card", Item("demoncard_3", "DemonCard"), StoreItemClass::demonCard, 1, CurrencyType::gold,
         ChestTypes::grind, ItemSize::small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreItemObject item(c.item, nullptr, nullptr);
        EXPECT_EQ(item.ItemClass, c.itemClass);
        EXPECT_EQ(item.Quantity, c.quantity);
        EXPECT_EQ(item.ItemCurrencyReward, c.reward);
        EXPECT_EQ(item.ChestType, c.chest);
        EXPECT_EQ(item.Size, c.size);
        EXPECT_EQ(item.ItemDemonCard, nullptr) << "no data manager, no demon";
    }
}

TEST(StoreItemObjectTest, BundlesCountRepeatsAndExpandIntoOneObjectPerUnit) {
    StoreItemObject bundle(Item("mix", "CustomBundle", "", {"demoncard_3", "chest_1_0", "demoncard_3", "demoncard_3"}),
                           nullptr, nullptr);
    // The three demoncard_3 entries are counted together although chest_1_0 stands between them.
    // The units come out grouped in order of first appearance; sorting by id would put the chest
    // first.
    const BundleCounts expected{{"demoncard_3", 3}, {"chest_1_0", 1}};
    EXPECT_EQ(bundle.BundledItems(), expected);
    const std::vector<StoreItemObject> units = bundle.GetBundledItems();
    ASSERT_EQ(units.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(units[static_cast<size_t>(i)].ItemId, "demoncard_3");
    EXPECT_EQ(units[3].ItemId, "chest_1_0");
    // An item without a Bundle expands to an empty list, so callers can loop over the result
    // without checking first.
    EXPECT_TRUE(StoreItemObject(Item("plain", "Chest"), nullptr, nullptr).GetBundledItems().empty());
}

TEST(StoreItemObjectTest, ADemonPackOfSeveralDemonsIsLoggedAndKeepsNoDemon) {
    // The capture must exist before the pack is built, because the check runs inside the
    // constructor.
    Engine::ScopedLogCapture log;
    StoreItemObject pack(Item("demonpack_x", "DemonPack", "", {"demoncard_1", "demoncard_2"}), nullptr, nullptr);
    EXPECT_EQ(pack.ItemClass, StoreItemClass::demonPack);
    EXPECT_EQ(pack.ItemDemonCard, nullptr);
    // Quantity stays 1 instead of counting the two cards. This and the log line set the case
    // apart, since the valid demonpack_7 above also has a null ItemDemonCard here but a quantity
    // of 6.
    EXPECT_EQ(pack.Quantity, 1);
    EXPECT_TRUE(log.Contains("Invalid Demon Pack demonpack_xDemon Packs must contain exactly 1 type of demon"));
}

}  // namespace
}  // namespace Economy
