// WalletService: players' inventories and balances — reading them, the Server/Admin currency
// grants, and the client's own currency changes through the cloud functions.
//
// Each call is one transaction; a player's wallet opens (with the initial deposits) on the
// first call that touches it. Balances never go below zero: a subtraction larger than the
// balance fails with InsufficientFunds and changes nothing. The client may only add the
// currencies EconomySettings allows, at most ClientMaxAddPerCall a call; "RM" is never a
// balance anyone can change. Thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/WalletLedger.h"
#include "backend/storage/EconomyStore.h"

namespace Backend {
class Clock;
namespace Storage {
class Database;
}
}  // namespace Backend

namespace Backend::Economy {

struct EconomySettings;

struct InventoryView {
    std::vector<Storage::ItemInstanceRecord> Items;  // live instances, oldest first
    std::vector<CurrencyBalance> Currencies;         // every defined currency, by code
};

class WalletService {
public:
    WalletService(Storage::Database& database, const Clock& clock, const EconomySettings& settings);

    // AccountNotFound for an unknown player.
    Result<InventoryView> GetInventory(std::string_view playFabId) const;

    // Trusted (Server/Admin) changes. `amount` ≥ 0; a credit beyond the largest balance is cut.
    Result<BalanceChange> Add(std::string_view playFabId, const std::string& code, int64_t amount) const;
    Result<BalanceChange> Subtract(std::string_view playFabId, const std::string& code, int64_t amount) const;

    // The client's own changes (the cloud functions); NotAuthorized for a code or amount the
    // settings do not allow.
    Result<BalanceChange> ClientAdd(std::string_view playFabId, const std::string& code, int64_t amount) const;
    Result<BalanceChange> ClientSubtract(std::string_view playFabId, const std::string& code, int64_t amount) const;
    // Both changes, or neither.
    Result<std::pair<BalanceChange, BalanceChange>> ClientAddAndSubtract(std::string_view playFabId,
                                                                         const std::string& addCode, int64_t addAmount,
                                                                         const std::string& subtractCode,
                                                                         int64_t subtractAmount) const;

private:
    Status CheckClientAdd(const std::string& code, int64_t amount) const;
    Status CheckClientSubtract(const std::string& code) const;

    Storage::Database& database;
    const Clock& clock;
    const EconomySettings& settings;
};

}  // namespace Backend::Economy
