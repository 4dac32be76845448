// PostgresTransaction: the store families of one PostgreSQL transaction, on one pooled connection.
//
// Made by PostgresDatabase::Transact for one run of the work function, on that thread.
#pragma once

#include "backend/storage/Transaction.h"
#include "backend/storage/postgres/PostgresAccountStore.h"
#include "backend/storage/postgres/PostgresEconomyStore.h"
#include "backend/storage/postgres/PostgresSessionStore.h"
#include "backend/storage/postgres/PostgresStatisticStore.h"
#include "backend/storage/postgres/PostgresTitleDataStore.h"
#include "backend/storage/postgres/PostgresUserDataStore.h"

namespace Backend::Storage {

class PostgresTransaction final : public Transaction {
public:
    explicit PostgresTransaction(PostgresConnection& connection)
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
    PostgresAccountStore accounts;
    PostgresSessionStore sessions;
    PostgresTitleDataStore titleData;
    PostgresUserDataStore userData;
    PostgresStatisticStore statistics;
    PostgresEconomyStore economy;
};

}  // namespace Backend::Storage
