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

Status CheckChangeable(const std::string& code) {
    if (code == RealMoneyCode)
        return CoreError(ErrorKind::InvalidVirtualCurrency, "RM is real money and has no balance to change");
    return Status::Success();
}

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

std::vector<Storage::ItemInstanceRecord> LiveItems(Storage::Transaction& tx, std::string_view playFabId,
                                                   Utility::DateTime now) {
    std::vector<Storage::ItemInstanceRecord> items = tx.Economy().ListItemInstances(playFabId);
    std::erase_if(items, [&](const Storage::ItemInstanceRecord& i) { return i.Expiration && *i.Expiration <= now; });
    return items;
}

}  // namespace

WalletService::WalletService(Storage::Database& database, const Clock& clock, const EconomySettings& settings)
    : database(database), clock(clock), settings(settings) {}

Result<InventoryView> WalletService::GetInventory(std::string_view playFabId) const {
    Utility::DateTime now = clock.Now();
    auto read = [&](Storage::Transaction& tx, WalletLedger& wallet) {
        return InventoryView{LiveItems(tx, playFabId, now), wallet.Balances()};
    };
    // Most reads find the wallet open and need no write transaction.
    bool missing = false;
    Result<InventoryView> view = InTransaction<InventoryView>(
        database, TransactionMode::ReadOnly, [&](Storage::Transaction& tx) -> Result<InventoryView> {
            WalletLedger wallet(tx, std::string(playFabId), now);
            missing = !wallet.Exists();
            if (missing) return InventoryView{};
            return read(tx, wallet);
        });
    if (!view || !missing) return view;
    return InTransaction<InventoryView>(database, TransactionMode::ReadWrite,
                                        [&](Storage::Transaction& tx) -> Result<InventoryView> {
                                            WalletLedger wallet(tx, std::string(playFabId), now);
                                            if (Status opened = wallet.Open(); !opened) return opened.Error();
                                            return read(tx, wallet);
                                        });
}

Result<BalanceChange> WalletService::Add(std::string_view playFabId, const std::string& code, int64_t amount) const {
    if (Status ok = CheckAmount(amount); !ok) return ok.Error();
    if (Status ok = CheckChangeable(code); !ok) return ok.Error();
    Utility::DateTime now = clock.Now();
    return InTransaction<BalanceChange>(database, TransactionMode::ReadWrite,
                                        [&](Storage::Transaction& tx) -> Result<BalanceChange> {
                                            WalletLedger wallet(tx, std::string(playFabId), now);
                                            if (Status opened = wallet.Open(); !opened) return opened.Error();
                                            return wallet.Credit(code, amount);
                                        });
}

Result<BalanceChange> WalletService::Subtract(std::string_view playFabId, const std::string& code,
                                              int64_t amount) const {
    if (Status ok = CheckAmount(amount); !ok) return ok.Error();
    if (Status ok = CheckChangeable(code); !ok) return ok.Error();
    Utility::DateTime now = clock.Now();
    return InTransaction<BalanceChange>(database, TransactionMode::ReadWrite,
                                        [&](Storage::Transaction& tx) -> Result<BalanceChange> {
                                            WalletLedger wallet(tx, std::string(playFabId), now);
                                            if (Status opened = wallet.Open(); !opened) return opened.Error();
                                            return wallet.Debit(code, amount);
                                        });
}

Status WalletService::CheckClientAdd(const std::string& code, int64_t amount) const {
    if (!Contains(settings.ClientAddableCurrencies, code))
        return CoreError(ErrorKind::NotAuthorized, "The client may not add " + code);
    if (amount > settings.ClientMaxAddPerCall)
        return CoreError(ErrorKind::NotAuthorized,
                         "The client may add at most " + std::to_string(settings.ClientMaxAddPerCall) + " per call");
    return Status::Success();
}

Status WalletService::CheckClientSubtract(const std::string& code) const {
    if (!Contains(settings.ClientSubtractableCurrencies, code))
        return CoreError(ErrorKind::NotAuthorized, "The client may not subtract " + code);
    return Status::Success();
}

Result<BalanceChange> WalletService::ClientAdd(std::string_view playFabId, const std::string& code,
                                               int64_t amount) const {
    if (Status ok = CheckAmount(amount); !ok) return ok.Error();
    if (Status ok = CheckClientAdd(code, amount); !ok) return ok.Error();
    return Add(playFabId, code, amount);
}

Result<BalanceChange> WalletService::ClientSubtract(std::string_view playFabId, const std::string& code,
                                                    int64_t amount) const {
    if (Status ok = CheckAmount(amount); !ok) return ok.Error();
    if (Status ok = CheckClientSubtract(code); !ok) return ok.Error();
    return Subtract(playFabId, code, amount);
}

Result<std::pair<BalanceChange, BalanceChange>> WalletService::ClientAddAndSubtract(
    std::string_view playFabId, const std::string& addCode, int64_t addAmount, const std::string& subtractCode,
    int64_t subtractAmount) const {
    for (int64_t amount : {addAmount, subtractAmount})
        if (Status ok = CheckAmount(amount); !ok) return ok.Error();
    if (Status ok = CheckClientAdd(addCode, addAmount); !ok) return ok.Error();
    if (Status ok = CheckClientSubtract(subtractCode); !ok) return ok.Error();
    Utility::DateTime now = clock.Now();
    using Pair = std::pair<BalanceChange, BalanceChange>;
    return InTransaction<Pair>(database, TransactionMode::ReadWrite, [&](Storage::Transaction& tx) -> Result<Pair> {
        WalletLedger wallet(tx, std::string(playFabId), now);
        if (Status opened = wallet.Open(); !opened) return opened.Error();
        // The debit first: when it fails nothing has been credited (and the transaction rolls
        // back either way).
        Result<BalanceChange> subtracted = wallet.Debit(subtractCode, subtractAmount);
        if (!subtracted) return subtracted.Error();
        Result<BalanceChange> added = wallet.Credit(addCode, addAmount);
        if (!added) return added.Error();
        return Pair{added.Value(), subtracted.Value()};
    });
}

}  // namespace Backend::Economy
