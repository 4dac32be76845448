// WalletService: players' inventories and balances — reading them, the Server/Admin currency
// grants, and the client's own currency changes through the cloud functions.
//
// Each call is one transaction; a player's wallet opens (with the initial deposits) on the
// first call that touches it. Balances never go below zero: a subtraction larger than the
// balance fails with InsufficientFunds and changes nothing. The client may only add the
// currencies EconomySettings allows, at most ClientMaxAddPerCall a call and at most the
// currency's ClientDailyAddCaps within any 24 hours; "RM" is never a balance anyone can change.
// Thread-safe.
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

// One change the client asks for through the currency cloud functions.
struct ClientCurrencyChange {
    enum class Kind { Add, Subtract };
    Kind Way = Kind::Add;
    std::string Code;
    int64_t Amount = 0;  // ≥ 0
};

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

    // The client's own changes (the currency cloud functions), all or none in one transaction,
    // one BalanceChange per change in the order asked. Subtractions are applied first, so a
    // refused one has credited nothing. NotAuthorized for a code or a per-call amount the
    // settings do not allow; OverLimit for an addition beyond the currency's rolling 24-hour
    // cap (ClientDailyAddCaps, counting what the client added in the 24 hours before now);
    // InsufficientFunds for a subtraction beyond the balance.
    Result<std::vector<BalanceChange>> ClientChange(std::string_view playFabId,
                                                    const std::vector<ClientCurrencyChange>& changes) const;

private:
    Result<BalanceChange> Change(std::string_view playFabId, const std::string& code, int64_t amount,
                                 bool credit) const;
    Status CheckClientChange(const ClientCurrencyChange& change) const;
    // Within the transaction of the credit: refuses an addition beyond the daily cap, else
    // records it.
    Status CountClientAddition(Storage::Transaction& tx, std::string_view playFabId, const std::string& code,
                               int64_t amount, Utility::DateTime now) const;

    Storage::Database& database;
    const Clock& clock;
    const EconomySettings& settings;
};

}  // namespace Backend::Economy
