// PostgresTransaction: the store families of one PostgreSQL transaction, on one pooled connection.
//
// Made by PostgresDatabase::Transact for one run of the work function, on that thread; the
// stores note in `anchors` what the transaction depends on (PostgresWriteAnchors.h).
#pragma once

#include "backend/storage/Transaction.h"
#include "backend/storage/postgres/PostgresAccountStore.h"
#include "backend/storage/postgres/PostgresEconomyStore.h"
#include "backend/storage/postgres/PostgresSessionStore.h"
#include "backend/storage/postgres/PostgresStatisticStore.h"
#include "backend/storage/postgres/PostgresTitleDataStore.h"
#include "backend/storage/postgres/PostgresUserDataStore.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"

namespace Backend::Storage {

class PostgresTransaction final : public Transaction {
public:
    PostgresTransaction(PostgresConnection& connection, PostgresWriteAnchors& anchors)
        : accounts(connection, anchors),
          sessions(connection, anchors),
          titleData(connection),
          userData(connection, anchors),
          statistics(connection, anchors),
          economy(connection, anchors) {}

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
