// SqliteEconomyStore: the SQLite form of EconomyStore, on the connection of one transaction.
//
// Created by SqliteTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/EconomyStore.h"

namespace Backend::Storage {

class SqliteConnection;

class SqliteEconomyStore final : public EconomyStore {
public:
    explicit SqliteEconomyStore(SqliteConnection& connection) : connection(connection) {}
    SqliteConnection& Connection() { return connection; }

private:
    SqliteConnection& connection;
};

}  // namespace Backend::Storage
