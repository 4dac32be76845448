// PostgresTitleDataStore: the PostgreSQL form of TitleDataStore, on the connection of one transaction.
//
// Created by PostgresTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/TitleDataStore.h"

namespace Backend::Storage {

class PostgresConnection;

class PostgresTitleDataStore final : public TitleDataStore {
public:
    explicit PostgresTitleDataStore(PostgresConnection& connection) : connection(connection) {}

    std::map<std::string, std::string> GetTitleData(TitleDataScope scope, const KeyFilter& keys) override;
    bool SetTitleData(TitleDataScope scope, std::string_view key, const std::optional<std::string>& value) override;
    int64_t GetTitleDataRevision(TitleDataScope scope) override;

private:
    PostgresConnection& connection;
};

}  // namespace Backend::Storage
