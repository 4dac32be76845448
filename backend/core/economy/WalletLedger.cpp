/*
 * Keeps one player's balances by combining stored amounts with the recharge earned since their
 * anchors. Reads and changes of a balance go through Current, which computes the value at the
 * ledger's fixed time without writing it; Credit and Debit then store the result together with its
 * anchor. Open or Exists should run first, because they fill in the wallet's creation time, which
 * Current needs for currencies that have no stored balance.
 */
#include "backend/core/economy/WalletLedger.h"

#include <algorithm>

#include "backend/core/economy/VirtualCurrencyData.h"
#include "backend/storage/AccountStore.h"
#include "backend/storage/Transaction.h"

namespace Backend::Economy {

namespace {

RechargeRule RuleOf(const Storage::CurrencyRecord& currency) {
    return RechargeRule{currency.RechargeRate, currency.RechargeMax};
}

}  // namespace

WalletLedger::WalletLedger(Storage::Transaction& tx, std::string playFabId, Utility::DateTime now)
    : tx(tx), playFabId(std::move(playFabId)), now(now) {}

// Only a found wallet is remembered; while there is none, each call asks the store again.
bool WalletLedger::Exists() {
    if (!walletCreated) walletCreated = tx.Economy().FindWallet(playFabId);
    return walletCreated.has_value();
}

Status WalletLedger::Open() {
    if (Exists()) return Status::Success();
    std::optional<Storage::AccountRecord> account = tx.Accounts().FindAccount(playFabId);
    if (!account) return CoreError(ErrorKind::AccountNotFound, "User not found");
    // The wallet opens lazily, on the first economy call, but counts from the account's creation:
    // the deposits are the balances of a new account, and recharge runs from then.
    tx.Economy().InsertWallet(playFabId, account->Created);
    // Later calls to Exists and Current then see the new wallet without another lookup.
    walletCreated = account->Created;
    for (const Storage::CurrencyRecord& currency : tx.Economy().ListCurrencies()) {
        // A currency added after the account was created is no starting balance of it.
        bool atCreation = currency.Created <= account->Created;
        // For an account created on day 10, a currency from day 5 starts with its deposit and
        // recharges from day 10, while one from day 12 starts at 0 and recharges from day 12.
        int64_t deposit = atCreation ? std::min<int64_t>(currency.InitialDeposit, MaxBalance) : 0;
        tx.Economy().PutBalance(playFabId, Storage::BalanceRecord{currency.Code, deposit,
                                                                  atCreation ? account->Created : currency.Created});
    }
    return Status::Success();
}

RechargedBalance WalletLedger::Current(const Storage::CurrencyRecord& currency,
                                       const std::optional<Storage::BalanceRecord>& stored) const {
    RechargedBalance base;
    if (stored) {
        base = RechargedBalance{stored->Balance, stored->RechargeAnchor};
    } else {
        // Defined after the wallet opened: empty, recharging from when it could first be held.
        base = RechargedBalance{0, std::max(walletCreated.value_or(now), currency.Created)};
    }
    // Whole units are added and the anchor moves only by the time they took. At 24 units a day and
    // well below the cap, 3.5 hours give 3 units and an anchor 3 hours later, so the remaining
    // half hour still counts.
    return Economy::Recharge(base, RuleOf(currency), now);
}

std::vector<CurrencyBalance> WalletLedger::Balances() {
    std::vector<Storage::BalanceRecord> stored = tx.Economy().ListBalances(playFabId);
    std::vector<CurrencyBalance> balances;
    // The defined currencies drive the list: one without a stored balance still appears, and a
    // stored balance whose currency is no longer defined is left out.
    for (const Storage::CurrencyRecord& currency : tx.Economy().ListCurrencies()) {
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const Storage::BalanceRecord& b) { return b.Code == currency.Code; });
        std::optional<Storage::BalanceRecord> record;
        if (it != stored.end()) record = *it;
        RechargedBalance current = Current(currency, record);
        CurrencyBalance balance{currency.Code, current.Balance, RuleOf(currency), std::nullopt};
        // NextRechargeOf divides by the rate, so currencies that do not recharge must be kept away
        // from it.
        if (currency.RechargeRate > 0) balance.Recharge = NextRechargeOf(current, balance.Rule, now);
        balances.push_back(std::move(balance));
    }
    return balances;
}

// Shared first step of Balance, Credit and Debit: it rejects unknown codes and brings the balance
// up to `now`, but stores nothing.
Result<WalletLedger::Entry> WalletLedger::Load(const std::string& code) {
    std::optional<Storage::CurrencyRecord> currency = tx.Economy().FindCurrency(code);
    if (!currency) return CoreError(ErrorKind::InvalidVirtualCurrency, "Unknown virtual currency " + code);
    return Entry{*currency, Current(*currency, tx.Economy().FindBalance(playFabId, code))};
}

Result<int64_t> WalletLedger::Balance(const std::string& code) {
    Result<Entry> entry = Load(code);
    if (!entry) return entry.Error();
    return entry.Value().Current.Balance;
}

Result<BalanceChange> WalletLedger::Credit(const std::string& code, int64_t amount) {
    Result<Entry> loaded = Load(code);
    if (!loaded) return loaded.Error();
    RechargedBalance current = loaded.Value().Current;
    // The amount is capped before the addition so that a huge credit cannot overflow 64 bits; the
    // sum is then capped as well.
    int64_t next = current.Balance + std::min(amount, MaxBalance);
    next = std::min(next, MaxBalance);
    // Balance and anchor must be written together: the new balance with the old anchor would earn
    // the same recharge again.
    tx.Economy().PutBalance(playFabId, Storage::BalanceRecord{code, next, current.Anchor});
    // Reports what was really added: crediting 100 to 2,147,483,600 ends at 2,147,483,647 with a
    // change of 47.
    return BalanceChange{code, next, next - current.Balance};
}

Result<BalanceChange> WalletLedger::Debit(const std::string& code, int64_t amount) {
    Result<Entry> loaded = Load(code);
    if (!loaded) return loaded.Error();
    RechargedBalance current = loaded.Value().Current;
    // Compares with the recharged balance, so units earned since the last write can be spent at
    // once.
    if (current.Balance < amount)
        return CoreError(ErrorKind::InsufficientFunds, "Insufficient funds: " + std::to_string(current.Balance) + " " +
                                                           code + " available, " + std::to_string(amount) + " needed");
    int64_t next = current.Balance - amount;
    // A balance that was at its recharge cap has `now` as its anchor here, so after the debit the
    // next unit takes a full interval; one below the cap keeps its partial progress.
    tx.Economy().PutBalance(playFabId, Storage::BalanceRecord{code, next, current.Anchor});
    return BalanceChange{code, next, -amount};
}

}  // namespace Backend::Economy
