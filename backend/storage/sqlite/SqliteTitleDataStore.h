// SqliteTitleDataStore: the SQLite form of TitleDataStore, on the connection of one transaction.
//
// Created by SqliteTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/TitleDataStore.h"

namespace Backend::Storage {

class SqliteConnection;

class SqliteTitleDataStore final : public TitleDataStore {
public:
    explicit SqliteTitleDataStore(SqliteConnection& connection) : connection(connection) {}

    std::map<std::string, std::string> GetTitleData(TitleDataScope scope, const KeyFilter& keys) override;
    bool SetTitleData(TitleDataScope scope, std::string_view key, const std::optional<std::string>& value) override;
    int64_t GetTitleDataRevision(TitleDataScope scope) override;

private:
    SqliteConnection& connection;
};

}  // namespace Backend::Storage
