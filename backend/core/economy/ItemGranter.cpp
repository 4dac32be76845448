/*
 * Turns a catalog item into item instances, together with everything its bundle holds: listed
 * items, drop-table draws and currencies. Grant loads the inventory once and hands over to
 * GrantOne, which grows a stack or inserts an instance and then calls itself for each bundled
 * item. Inventory, catalog items, drop tables and counters stay in the granter between calls, so
 * later grants see earlier ones. Writes made before an error remain in the transaction, so the
 * caller must not commit after a failure.
 */
#include "backend/core/economy/ItemGranter.h"

#include <algorithm>
#include <cstdio>

#include <sodium.h>

#include "backend/core/economy/DropTableDraw.h"
#include "backend/core/economy/EconomyDocuments.h"
#include "backend/core/economy/VirtualCurrencyData.h"
#include "backend/core/economy/WalletLedger.h"
#include "backend/storage/Transaction.h"

namespace Backend::Economy {

namespace {

// A server error, because the fault lies in the content and not in the player's request.
CoreError ContentFault(const std::string& message) { return CoreError(ErrorKind::InternalServerError, message); }

// An instance expiring exactly at `now` is already expired; one without an expiration never is.
bool Expired(const Storage::ItemInstanceRecord& instance, Utility::DateTime now) {
    return instance.Expiration && *instance.Expiration <= now;
}

}  // namespace

// Eight random bytes written as 16 uppercase hex digits; a byte of 10 becomes "0A".
std::string NewInstanceId() {
    // libsodium is to be initialised before use; a function-local static does this once, even when
    // several threads arrive together.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    // Room for 16 digits and a terminator. Each snprintf writes two digits and a terminator, which
    // the next pair overwrites.
    char text[17];
    for (size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02X", bytes[i]);
    return std::string(text, 16);
}

ItemGranter::ItemGranter(Storage::Transaction& tx, WalletLedger& wallet, std::string playFabId,
                         std::string catalogVersion, Utility::DateTime now)
    : tx(tx), wallet(wallet), playFabId(std::move(playFabId)), catalogVersion(std::move(catalogVersion)), now(now) {}

void ItemGranter::LoadInventory() {
    if (inventoryLoaded) return;
    inventoryLoaded = true;
    for (Storage::ItemInstanceRecord& instance : tx.Economy().ListItemInstances(playFabId)) {
        // Expired instances are deleted before any grant, so a new purchase of a stackable item
        // starts a fresh instance instead of adding to the expired one's leftover uses.
        if (Expired(instance, now)) {
            tx.Economy().DeleteItemInstance(playFabId, instance.InstanceId);
            continue;
        }
        inventory.push_back(std::move(instance));
    }
}

// Items are read from the catalog once per granter; a failed lookup is not remembered.
Result<CatalogItemData> ItemGranter::FindItem(const std::string& itemId) {
    if (auto it = items.find(itemId); it != items.end()) return it->second;
    std::optional<Storage::ContentDocumentRecord> document = tx.Economy().FindCatalogItem(catalogVersion, itemId);
    if (!document) return ContentFault("Bundled item " + itemId + " is not in catalog " + catalogVersion);
    Result<CatalogItemData> item = CatalogItemFromDocument(document->Document);
    if (item) items.emplace(itemId, item.Value());
    return item;
}

Result<std::string> ItemGranter::Draw(const std::string& tableId, int depth) {
    // Ends a chain of tables that leads back to itself, which would otherwise recurse without end.
    if (depth > MaxNesting) return ContentFault("Drop table " + tableId + " is nested too deeply");
    auto it = tables.find(tableId);
    if (it == tables.end()) {
        std::optional<Storage::ContentDocumentRecord> document = tx.Economy().FindDropTable(catalogVersion, tableId);
        if (!document) return ContentFault("Drop table " + tableId + " is not in catalog " + catalogVersion);
        Result<DropTableData> table = DropTableFromDocument(document->Document);
        if (!table) return table.Error();
        it = tables.emplace(tableId, std::move(table).Value()).first;
    }
    const DropTableData& table = it->second;
    const DropTableNodeData& node = PickNode(table, RollBelow(TotalWeight(table)));
    if (node.ResultItemType == DropNodeType::TableId) return Draw(node.ResultItem, depth + 1);
    return node.ResultItem;
}

Status ItemGranter::Grant(const CatalogItemData& item, const UnitPrice& price, const std::string& annotation,
                          std::vector<GrantedItem>& granted) {
    LoadInventory();
    // Spares a lookup should the item turn up again inside a bundle; emplace leaves an entry that
    // is already there.
    items.emplace(item.ItemId, item);
    Result<GrantedItem*> top = GrantOne(item, price, annotation, std::string(), 0, granted);
    if (!top) return top.Error();
    return Status::Success();
}

// Grants one item and, through recursion, its bundle. The returned pointer goes into `granted` and
// is valid only until that vector grows.
Result<GrantedItem*> ItemGranter::GrantOne(const CatalogItemData& item, const UnitPrice& price,
                                           const std::string& annotation, const std::string& parentInstanceId,
                                           int depth, std::vector<GrantedItem>& granted) {
    if (depth > MaxNesting) return ContentFault("Bundle " + item.ItemId + " is nested too deeply");
    // Counts bundles, nested items and additions to stacks alike, which stops a bundle that is
    // wide without being deep. The depth limit above stops bundles that contain themselves.
    if (++grantedCount > MaxGrantedPerCall)
        return ContentFault("Item " + item.ItemId + " grants more than " + std::to_string(MaxGrantedPerCall) + " items");

    // Stays empty when the count is missing or not positive: the instance then has no use count.
    std::optional<int64_t> uses;
    if (item.Consumable && item.Consumable->UsageCount && *item.Consumable->UsageCount > 0)
        uses = *item.Consumable->UsageCount;
    std::optional<Utility::DateTime> expiration;
    // The period is in seconds, so 3600 expires one hour after `now`. Widening to 64 bits comes
    // before the multiplication, which could overflow an int.
    if (item.Consumable && item.Consumable->UsagePeriod && *item.Consumable->UsagePeriod > 0)
        expiration = now + Utility::TimeSpan(int64_t{*item.Consumable->UsagePeriod} * Utility::TimeSpan::TicksPerSecond);

    size_t entryIndex;
    auto stack = item.IsStackable ? std::find_if(inventory.begin(), inventory.end(),
                                                 [&](const Storage::ItemInstanceRecord& i) { return i.ItemId == item.ItemId; })
                                  : inventory.end();
    // A stack with 5 uses left that gains 3 has 8. A stack without a count starts from 0, and the
    // sum is capped at MaxBalance.
    if (stack != inventory.end()) {
        // One instance per stackable item: its uses grow, a usage period starts again.
        if (uses) stack->RemainingUses = std::min<int64_t>(stack->RemainingUses.value_or(0) + *uses, MaxBalance);
        if (expiration) stack->Expiration = expiration;
        tx.Economy().UpdateItemInstance(playFabId, *stack);
        // A stack gets one entry in `granted` however often it grows: grants of 3 and 2 uses
        // report an increment of 5. The stored positions outlive a call, so every Grant on one
        // granter must be given the same `granted` vector.
        auto known = grantedStacks.find(stack->InstanceId);
        if (known != grantedStacks.end()) {
            entryIndex = known->second;
            GrantedItem& entry = granted[entryIndex];
            entry.Instance.RemainingUses = stack->RemainingUses;
            entry.Instance.Expiration = stack->Expiration;
            if (uses) entry.UsesIncrementedBy = entry.UsesIncrementedBy.value_or(0) + *uses;
        } else {
            // Parent and price of this grant go into the reported entry only; the stored stack
            // keeps its own.
            GrantedItem entry{*stack, uses};
            entry.Instance.BundleParent = parentInstanceId;
            entry.Instance.UnitCurrency = price.Currency;
            entry.Instance.UnitPrice = price.Price;
            granted.push_back(std::move(entry));
            entryIndex = granted.size() - 1;
            grantedStacks.emplace(stack->InstanceId, entryIndex);
        }
    } else {
        Storage::ItemInstanceRecord instance;
        instance.InstanceId = NewInstanceId();
        instance.ItemId = item.ItemId;
        instance.CatalogVersion = catalogVersion;
        instance.ItemClass = item.ItemClass;
        instance.DisplayName = item.DisplayName;
        instance.PurchaseDate = now;
        // Instances of one granter share the same PurchaseDate; this number keeps their order
        // apart.
        instance.GrantOrder = grantOrder++;
        instance.Expiration = expiration;
        instance.RemainingUses = uses;
        instance.UnitCurrency = price.Currency;
        instance.UnitPrice = price.Price;
        instance.BundleParent = parentInstanceId;
        instance.Annotation = annotation;
        tx.Economy().InsertItemInstance(playFabId, instance);
        // Lets a later grant of the same stackable item find this instance instead of inserting a
        // second one.
        inventory.push_back(instance);
        granted.push_back(GrantedItem{instance, uses});
        entryIndex = granted.size() - 1;
        if (item.IsStackable) grantedStacks.emplace(instance.InstanceId, entryIndex);
    }

    if (!item.Bundle) return &granted[entryIndex];

    const std::string instanceId = granted[entryIndex].Instance.InstanceId;
    std::vector<std::string> contents;
    // Bundled items carry an empty price, since the price paid is recorded on the bundle itself.
    const UnitPrice free;
    for (const std::string& childId : item.Bundle->BundledItems) {
        Result<CatalogItemData> child = FindItem(childId);
        if (!child) return child.Error();
        Result<GrantedItem*> grantedChild = GrantOne(child.Value(), free, annotation, instanceId, depth + 1, granted);
        if (!grantedChild) return grantedChild.Error();
        // The contents list holds catalog item ids, not instance ids; for a drop table it is the
        // drawn item, not the table.
        contents.push_back(childId);
    }
    for (const std::string& tableId : item.Bundle->BundledResultTables) {
        Result<std::string> drawn = Draw(tableId, 0);
        if (!drawn) return drawn.Error();
        Result<CatalogItemData> child = FindItem(drawn.Value());
        if (!child) return child.Error();
        Result<GrantedItem*> grantedChild = GrantOne(child.Value(), free, annotation, instanceId, depth + 1, granted);
        if (!grantedChild) return grantedChild.Error();
        contents.push_back(drawn.Value());
    }
    for (const auto& [code, amount] : item.Bundle->BundledVirtualCurrencies) {
        if (code == RealMoneyCode) return ContentFault("Bundle " + item.ItemId + " grants real money");
        Result<BalanceChange> credited = wallet.Credit(code, amount);
        // A refused credit is reported as a content fault, with the bundle named and the wallet's
        // message kept.
        if (!credited) return ContentFault("Bundle " + item.ItemId + " grants " + code + ": " + credited.Error().Message);
    }

    // `granted` may have grown (and moved) meanwhile: reach the entry by index again.
    GrantedItem& entry = granted[entryIndex];
    entry.Instance.BundleContents.insert(entry.Instance.BundleContents.end(), contents.begin(), contents.end());
    Storage::ItemInstanceRecord stored = entry.Instance;
    // The inventory copy is the one to store: a nested grant may have changed this instance
    // meanwhile, and the entry of a grown stack carries this grant's parent and price, which must
    // not replace the stored ones.
    auto live = std::find_if(inventory.begin(), inventory.end(),
                             [&](const Storage::ItemInstanceRecord& i) { return i.InstanceId == instanceId; });
    if (live != inventory.end()) {
        live->BundleContents = entry.Instance.BundleContents;
        stored = *live;
    }
    tx.Economy().UpdateItemInstance(playFabId, stored);
    return &granted[entryIndex];
}

}  // namespace Backend::Economy
