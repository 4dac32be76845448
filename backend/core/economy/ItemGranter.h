// ItemGranter: puts catalog items into one player's inventory inside one storage transaction —
// bundles unpacked recursively (their items, drop-table draws and currencies), stackable
// consumables grown in place, usage periods turned into expirations.
//
// Made per transaction, on its thread, after the player's wallet is open. A grant lists what it
// gave in order: the item itself first, then each bundled item followed by its own contents,
// then the draws of the bundle's tables. A stackable item granted several times by one grant is
// one entry whose UsesIncrementedBy is the sum. A content fault (a missing item or table, a
// bundle nested too deeply) fails the whole grant; the caller rolls back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/CatalogItemData.h"
#include "backend/core/economy/DropTableData.h"
#include "backend/storage/EconomyStore.h"

namespace Backend::Storage {
class Transaction;
}

namespace Backend::Economy {

class WalletLedger;

struct GrantedItem {
    Storage::ItemInstanceRecord Instance;  // as it stands after the grant
    std::optional<int64_t> UsesIncrementedBy;
};

// What the player paid for the top item of a grant; contents are always free.
struct UnitPrice {
    std::string Currency;  // empty: a grant
    int64_t Price = 0;
};

class ItemGranter {
public:
    static constexpr int MaxNesting = 16;
    static constexpr int MaxGrantedPerCall = 1000;

    ItemGranter(Storage::Transaction& tx, WalletLedger& wallet, std::string playFabId, std::string catalogVersion,
                Utility::DateTime now);

    // Grants `item` (already looked up by the caller) with everything it bundles.
    Status Grant(const CatalogItemData& item, const UnitPrice& price, const std::string& annotation,
                 std::vector<GrantedItem>& granted);

private:
    Result<GrantedItem*> GrantOne(const CatalogItemData& item, const UnitPrice& price, const std::string& annotation,
                                  const std::string& parentInstanceId, int depth, std::vector<GrantedItem>& granted);
    Result<CatalogItemData> FindItem(const std::string& itemId);
    Result<std::string> Draw(const std::string& tableId, int depth);
    void LoadInventory();

    Storage::Transaction& tx;
    WalletLedger& wallet;
    std::string playFabId;
    std::string catalogVersion;
    Utility::DateTime now;
    int64_t grantOrder = 0;
    bool inventoryLoaded = false;
    std::vector<Storage::ItemInstanceRecord> inventory;  // live instances, expired ones removed
    std::map<std::string, CatalogItemData> items;
    std::map<std::string, DropTableData> tables;
    // Stack instance id → its entry in `granted` (index) for this grant.
    std::map<std::string, size_t> grantedStacks;
    int grantedCount = 0;
};

// A new instance id: 16 upper-case hex digits from libsodium's randombytes.
std::string NewInstanceId();

}  // namespace Backend::Economy
