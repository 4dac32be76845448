/*
 * Turns a backend item into the flat values the game shows, mostly by taking the item id apart at
 * its underscores. Both constructors lead to Build, which copies the texts, counts the bundle,
 * picks a price and then uses the item class to decide what the id's pieces mean. Cards and packs
 * go on to SetDemon for their demon and rarity. The manager pointers are kept so that
 * GetBundledItems can later build the contents by id in the same way.
 */
#include "economy/store/StoreItemObject.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "engine/core/EngineLog.h"

namespace Economy {
namespace {

// The result has at least one piece, so callers may read the first unchecked, and empty pieces are
// kept: "a__2" split at "_" gives "a", "" and "2".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// The piece as a whole decimal integer, else `fallback`: an item id that breaks the convention
// must not make up a value from its leading digits.
int ToInt(const std::string& text, int fallback) {
    int value = 0;
    // Accepts no leading space or plus sign. "12" gives 12, while "12x", an empty text or a number
    // too large for int gives the fallback.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

std::string Piece(const std::vector<std::string>& pieces, size_t index) {
    return index < pieces.size() ? pieces[index] : std::string();
}

}  // namespace

StoreItemObject::StoreItemObject(const StoreCatalogItem& item, EconomyManager* economyManager,
                                 InGameData::GameDataManager* dataManager)
    : economyManager(economyManager), dataManager(dataManager) {
    Build(item);
}

StoreItemObject::StoreItemObject(const std::string& itemId, EconomyManager* economyManager,
                                 InGameData::GameDataManager* dataManager)
    : economyManager(economyManager), dataManager(dataManager) {
    // Set before the lookup because Build may not run, and leaves ItemId alone when the item has
    // neither entry.
    ItemId = itemId;
    if (economyManager != nullptr && economyManager->Store() != nullptr) Build(economyManager->Store()->GetItem(itemId));
}

void StoreItemObject::Build(const StoreCatalogItem& item) {
    if (item.catalogItem) {
        const InGameData::CatalogItem& catalog = *item.catalogItem;
        ItemId = catalog.ItemId;
        Name = catalog.DisplayName;
        const std::vector<std::string> pieces = Split(catalog.Description, '|');
        Description = pieces[0];
        ProbInfo = pieces.size() >= 2 ? pieces[1] : std::string();
    } else if (item.storeItem) {
        ItemId = item.storeItem->ItemId;
    }
    bundledItems = StoreUtility::GetBundledItems(item);

    // A store entry's prices win outright: if they are empty, the catalog's are not tried and Cost
    // stays 0. With several currencies the first code in map order is taken, so GO comes before
    // RU.
    const std::map<std::string, uint32_t>* prices = nullptr;
    if (item.storeItem) prices = &item.storeItem->VirtualCurrencyPrices;
    else if (item.catalogItem) prices = &item.catalogItem->VirtualCurrencyPrices;
    if (prices != nullptr && !prices->empty()) {
        ItemCostCurrency = StoreUtility::CurrencyIdToType(prices->begin()->first);
        Cost = static_cast<int>(prices->begin()->second);
    }

    ItemClass = StoreUtility::StringToItemClass(item.catalogItem ? std::optional<std::string>(item.catalogItem->ItemClass)
                                                                 : std::nullopt);
    const std::vector<std::string> idPieces = Split(ItemId, '_');
    switch (ItemClass) {
        case StoreItemClass::demonCard:
            // "demoncard_12" asks for demon 12; an id without a valid number asks for -1.
            SetDemon(ToInt(Piece(idPieces, 1), -1));
            Quantity = 1;
            break;
        case StoreItemClass::demonPack: {
            // This counts distinct ids, not units: five copies of one card give size 1 and
            // Quantity 5. An empty bundle is logged as well, and Quantity then keeps its default
            // of 1.
            if (bundledItems.size() != 1) {
                Engine::EngineLog::Error("Invalid Demon Pack " + ItemId + "Demon Packs must contain exactly 1 type of demon");
                break;
            }
            Quantity = bundledItems[0].second;
            SetDemon(ToInt(Piece(Split(bundledItems[0].first, '_'), 1), -1));
            break;
        }
        case StoreItemClass::resource: {
            // For "go_2" the code becomes "GO" and the size large. Upper case matters because the
            // currency conversion and the bundle's keys are both matched exactly. Quantity stays 0
            // if the bundle grants none of that code.
            std::string code = Piece(idPieces, 0);
            std::transform(code.begin(), code.end(), code.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            ItemCurrencyReward = StoreUtility::CurrencyIdToType(code);
            Quantity = 0;
            if (item.catalogItem && item.catalogItem->Bundle) {
                const auto& currencies = item.catalogItem->Bundle->BundledVirtualCurrencies;
                if (const auto it = currencies.find(code); it != currencies.end()) Quantity = static_cast<int>(it->second);
            }
            Size = static_cast<ItemSize>(ToInt(Piece(idPieces, 1), 0));
            break;
        }
        case StoreItemClass::chest:
            // "chest_2_1" is a premium chest of medium size. A missing or malformed type falls
            // back to grind, a missing or malformed size to small.
            ChestType = static_cast<ChestTypes>(ToInt(Piece(idPieces, 1), static_cast<int>(ChestTypes::grind)));
            Size = static_cast<ItemSize>(ToInt(Piece(idPieces, 2), 0));
            break;
        default: break;
    }
}

void StoreItemObject::SetDemon(int demonId) {
    if (dataManager == nullptr) return;
    ItemDemonCard = dataManager->DemonCardsData().GetCard(demonId);
    // Without a card the rarity keeps its default, Common.
    if (ItemDemonCard != nullptr) ItemRarity = ItemDemonCard->Rarity();
}

// Units of one id come out together: a bundle listing a, b, a gives a, a, b. One level is opened;
// a bundle inside it becomes an object with its own counts.
std::vector<StoreItemObject> StoreItemObject::GetBundledItems() const {
    std::vector<StoreItemObject> objects;
    for (const auto& [id, count] : bundledItems)
        for (int i = 0; i < count; ++i) objects.emplace_back(id, economyManager, dataManager);
    return objects;
}

}  // namespace Economy
