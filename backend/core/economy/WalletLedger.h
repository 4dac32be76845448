// WalletLedger: one player's balances inside one storage transaction — opening the wallet with
// the initial deposits, reading balances with their recharge, crediting and debiting.
//
// Made by the economy services for the duration of one transaction, on its thread. Every read
// applies the recharge earned up to `now`; every write stores the recharged balance with its
// new anchor, so a debit and the grants of the same transaction commit together or not at all.
// Balances stay within 0…MaxBalance. Amounts passed in are never negative (callers check).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/Recharge.h"
#include "backend/storage/EconomyStore.h"

namespace Backend::Storage {
class Transaction;
}

namespace Backend::Economy {

struct CurrencyBalance {
    std::string Code;
    int64_t Balance = 0;
    RechargeRule Rule;
    std::optional<NextRecharge> Recharge;  // currencies with a recharge rate only
};

struct BalanceChange {
    std::string Code;
    int64_t Balance = 0;  // after the change
    int64_t Change = 0;   // signed, as applied (a credit cut at MaxBalance applies less)
};

class WalletLedger {
public:
    WalletLedger(Storage::Transaction& tx, std::string playFabId, Utility::DateTime now);

    // Whether the player's wallet exists (read-only transactions stop here when it does not).
    bool Exists();
    // Creates the wallet when missing, as it stood when the account was created: every currency
    // defined then pays its initial deposit and recharges from then. AccountNotFound when there
    // is no such account.
    Status Open();

    // Every defined currency, by code. Precondition: Open (or Exists) succeeded.
    std::vector<CurrencyBalance> Balances();
    // InvalidVirtualCurrency for a code that is not defined.
    Result<int64_t> Balance(const std::string& code);
    Result<BalanceChange> Credit(const std::string& code, int64_t amount);
    // InsufficientFunds when the balance is below `amount`; nothing changes then.
    Result<BalanceChange> Debit(const std::string& code, int64_t amount);

private:
    struct Entry {
        Storage::CurrencyRecord Currency;
        RechargedBalance Current;
    };
    Result<Entry> Load(const std::string& code);
    RechargedBalance Current(const Storage::CurrencyRecord& currency,
                             const std::optional<Storage::BalanceRecord>& stored) const;

    Storage::Transaction& tx;
    std::string playFabId;
    Utility::DateTime now;
    std::optional<Utility::DateTime> walletCreated;
};

}  // namespace Backend::Economy
