/*
 * Runs balance reads and changes by building a WalletLedger inside a storage transaction and
 * leaving the balance arithmetic to it. Requested changes pass the amount and currency checks
 * before a transaction starts, so a request refused there costs no database work. The clock is
 * read once per call, so item expiry, the ledger and the daily caps all work from the same
 * instant. Each changing path opens the wallet before it credits or debits, and an error returned
 * from the transaction body ends the whole call.
 */
#include "backend/core/economy/WalletService.h"

#include <algorithm>

#include "backend/core/Clock.h"
#include "backend/core/InTransaction.h"
#include "backend/core/economy/EconomySettings.h"
#include "backend/core/economy/VirtualCurrencyData.h"
#include "backend/storage/Database.h"
#include "backend/storage/Transaction.h"

namespace Backend::Economy {

namespace {

using Storage::TransactionMode;

// Zero and MaxBalance itself both pass. Negative amounts must stop here because the direction is
// chosen separately: a negative credit would act as a debit.
Status CheckAmount(int64_t amount) {
    if (amount < 0) {
        CoreError error = CoreError::InvalidField("Amount", "must not be negative");
        error.Message = "Amount must not be negative";
        return error;
    }
    if (amount > MaxBalance) return CoreError(ErrorKind::VirtualCurrencyMustBeWithinIntegerRange,
                                              "Amount must be within 0…2147483647");
    return Status::Success();
}

// Refuses only RealMoneyCode. Whether any other code is a defined currency is not checked here.
Status CheckChangeable(const std::string& code) {
    if (code == RealMoneyCode)
        return CoreError(ErrorKind::InvalidVirtualCurrency, "RM is real money and has no balance to change");
    return Status::Success();
}

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Filters the returned list only; the stored rows stay, so this also works inside a read-only
// transaction.
std::vector<Storage::ItemInstanceRecord> LiveItems(Storage::Transaction& tx, std::string_view playFabId,
                                                   Utility::DateTime now) {
    std::vector<Storage::ItemInstanceRecord> items = tx.Economy().ListItemInstances(playFabId);
    // Expiry is inclusive: an item that expires at 12:00:00 is already gone from a read at
    // 12:00:00. Items without an Expiration always stay.
    std::erase_if(items, [&](const Storage::ItemInstanceRecord& i) { return i.Expiration && *i.Expiration <= now; });
    return items;
}

}  // namespace

// Only references are kept, so the database, clock and settings must outlive the service.
WalletService::WalletService(Storage::Database& database, const Clock& clock, const EconomySettings& settings)
    : database(database), clock(clock), settings(settings) {}

Result<InventoryView> WalletService::GetInventory(std::string_view playFabId) const {
    Utility::DateTime now = clock.Now();
    // Shared by both passes below, so a wallet that was just opened is reported in the same way as
    // one that already existed.
    auto read = [&](Storage::Transaction& tx, WalletLedger& wallet) {
        return InventoryView{LiveItems(tx, playFabId, now), wallet.Balances()};
    };
    // Most reads find the wallet open and need no write transaction.
    bool missing = false;
    Result<InventoryView> view = InTransaction<InventoryView>(
        database, TransactionMode::ReadOnly, [&](Storage::Transaction& tx) -> Result<InventoryView> {
            WalletLedger wallet(tx, std::string(playFabId), now);
            // Carried out of the lambda by reference, because the empty view returned for a
            // missing wallet is a successful result and would otherwise look like a player who
            // owns nothing.
            missing = !wallet.Exists();
            if (missing) return InventoryView{};
            return read(tx, wallet);
        });
    // A failed read and a wallet that was found both end here; only a missing wallet goes on to
    // the write transaction.
    if (!view || !missing) return view;
    return InTransaction<InventoryView>(database, TransactionMode::ReadWrite,
                                        [&](Storage::Transaction& tx) -> Result<InventoryView> {
                                            WalletLedger wallet(tx, std::string(playFabId), now);
                                            // Another call may have opened the wallet between the
                                            // two transactions, so this relies on Open accepting a
                                            // wallet that is already open, as Change does on each
                                            // request.
                                            if (Status opened = wallet.Open(); !opened) return opened.Error();
                                            return read(tx, wallet);
                                        });
}

Result<BalanceChange> WalletService::Add(std::string_view playFabId, const std::string& code, int64_t amount) const {
    return Change(playFabId, code, amount, true);
}

Result<BalanceChange> WalletService::Subtract(std::string_view playFabId, const std::string& code,
                                              int64_t amount) const {
    return Change(playFabId, code, amount, false);
}

// Common path of Add and Subtract: the amount is never negative, and credit alone picks the
// direction. An amount of 0 still opens the wallet.
Result<BalanceChange> WalletService::Change(std::string_view playFabId, const std::string& code, int64_t amount,
                                            bool credit) const {
    if (Status ok = CheckAmount(amount); !ok) return ok.Error();
    if (Status ok = CheckChangeable(code); !ok) return ok.Error();
    Utility::DateTime now = clock.Now();
    return InTransaction<BalanceChange>(database, TransactionMode::ReadWrite,
                                        [&](Storage::Transaction& tx) -> Result<BalanceChange> {
                                            WalletLedger wallet(tx, std::string(playFabId), now);
                                            if (Status opened = wallet.Open(); !opened) return opened.Error();
                                            return credit ? wallet.Credit(code, amount) : wallet.Debit(code, amount);
                                        });
}

// Looks only at the change and the settings, so it can run before any transaction. Additions and
// subtractions have separate lists of allowed codes, and only additions have a size limit: with
// ClientMaxAddPerCall at 100, adding 100 passes and adding 101 is refused.
Status WalletService::CheckClientChange(const ClientCurrencyChange& change) const {
    if (Status ok = CheckAmount(change.Amount); !ok) return ok;
    if (Status ok = CheckChangeable(change.Code); !ok) return ok;
    if (change.Way == ClientCurrencyChange::Kind::Subtract) {
        if (!Contains(settings.ClientSubtractableCurrencies, change.Code))
            return CoreError(ErrorKind::NotAuthorized, "The client may not subtract " + change.Code);
        return Status::Success();
    }
    if (!Contains(settings.ClientAddableCurrencies, change.Code))
        return CoreError(ErrorKind::NotAuthorized, "The client may not add " + change.Code);
    if (change.Amount > settings.ClientMaxAddPerCall)
        return CoreError(ErrorKind::NotAuthorized,
                         "The client may add at most " + std::to_string(settings.ClientMaxAddPerCall) + " per call");
    return Status::Success();
}

Status WalletService::CountClientAddition(Storage::Transaction& tx, std::string_view playFabId,
                                          const std::string& code, int64_t amount, Utility::DateTime now) const {
    auto cap = settings.ClientDailyAddCaps.find(code);
    // A currency without a cap is neither checked nor recorded. A zero amount could not move the
    // sum, so it leaves no row.
    if (cap == settings.ClientDailyAddCaps.end() || amount == 0) return Status::Success();
    const Utility::DateTime windowStart = now - Utility::TimeSpan::FromDays(1);
    // Additions older than the window never count again.
    tx.Economy().DeleteClientAdditionsBefore(playFabId, windowStart);
    // The window slides with now instead of restarting at midnight, so an addition made at 18:00
    // counts until about 18:00 the next day.
    const int64_t added = tx.Economy().SumClientAdditions(playFabId, code, windowStart);
    // Reaching the cap exactly is allowed: with a cap of 100 and 70 already added, 30 more passes
    // and 31 is refused.
    if (added + amount > cap->second)
        return CoreError(ErrorKind::OverLimit,
                         "The client may add at most " + std::to_string(cap->second) + " " + code +
                             " in 24 hours; it added " + std::to_string(added) + " in the last 24 hours, so " +
                             std::to_string(amount) + " more is refused");
    // Recorded before the credit, so the requested amount counts in full even if the credit is
    // then cut at the largest balance. Later additions in the same call see this row: under a cap
    // of 100, two additions of 60 fail on the second, and the first is undone with it.
    tx.Economy().InsertClientAddition(playFabId, code, now, amount);
    return Status::Success();
}

Result<std::vector<BalanceChange>> WalletService::ClientChange(std::string_view playFabId,
                                                               const std::vector<ClientCurrencyChange>& changes) const {
    // Checks the whole list first, so one forbidden change refuses the call before the wallet is
    // touched.
    for (const ClientCurrencyChange& change : changes)
        if (Status ok = CheckClientChange(change); !ok) return ok.Error();
    Utility::DateTime now = clock.Now();
    using Changes = std::vector<BalanceChange>;
    return InTransaction<Changes>(database, TransactionMode::ReadWrite, [&](Storage::Transaction& tx) -> Result<Changes> {
        WalletLedger wallet(tx, std::string(playFabId), now);
        if (Status opened = wallet.Open(); !opened) return opened.Error();
        // Sized up front because the two passes below fill the slots out of order.
        Changes applied(changes.size());
        // Debits first: when one fails nothing has been credited (and the transaction rolls
        // back either way).
        for (ClientCurrencyChange::Kind way : {ClientCurrencyChange::Kind::Subtract, ClientCurrencyChange::Kind::Add})
            for (size_t i = 0; i < changes.size(); ++i) {
                // The index ties each result to its request. For an addition followed by a
                // subtraction, slot 1 is filled in the first pass and slot 0 in the second. It
                // also means a subtraction cannot spend what the same call adds: from a balance of
                // 0, adding 50 and subtracting 20 fails.
                const ClientCurrencyChange& change = changes[i];
                if (change.Way != way) continue;
                if (way == ClientCurrencyChange::Kind::Add)
                    if (Status counted = CountClientAddition(tx, playFabId, change.Code, change.Amount, now); !counted)
                        return counted.Error();
                Result<BalanceChange> done = way == ClientCurrencyChange::Kind::Add ? wallet.Credit(change.Code, change.Amount)
                                                                                    : wallet.Debit(change.Code, change.Amount);
                if (!done) return done.Error();
                applied[i] = done.Value();
            }
        return applied;
    });
}

}  // namespace Backend::Economy
