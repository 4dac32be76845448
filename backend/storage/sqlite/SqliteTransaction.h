// SqliteTransaction: the store families of one SQLite transaction, on one pooled connection.
//
// Made by SqliteDatabase::Transact for one run of the work function, on that thread.
#pragma once

#include "backend/storage/Transaction.h"
#include "backend/storage/sqlite/SqliteAccountStore.h"
#include "backend/storage/sqlite/SqliteEconomyStore.h"
#include "backend/storage/sqlite/SqliteSessionStore.h"
#include "backend/storage/sqlite/SqliteStatisticStore.h"
#include "backend/storage/sqlite/SqliteTitleDataStore.h"
#include "backend/storage/sqlite/SqliteUserDataStore.h"

namespace Backend::Storage {

class SqliteTransaction final : public Transaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection)
        : accounts(connection),
          sessions(connection),
          titleData(connection),
          userData(connection),
          statistics(connection),
          economy(connection) {}

    AccountStore& Accounts() override { return accounts; }
    SessionStore& Sessions() override { return sessions; }
    TitleDataStore& TitleData() override { return titleData; }
    UserDataStore& UserData() override { return userData; }
    StatisticStore& Statistics() override { return statistics; }
    EconomyStore& Economy() override { return economy; }

private:
    SqliteAccountStore accounts;
    SqliteSessionStore sessions;
    SqliteTitleDataStore titleData;
    SqliteUserDataStore userData;
    SqliteStatisticStore statistics;
    SqliteEconomyStore economy;
};

}  // namespace Backend::Storage
