// PostgresUserDataStore: the PostgreSQL form of UserDataStore, on the connection of one transaction.
//
// Created by PostgresTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/UserDataStore.h"

namespace Backend::Storage {

class PostgresConnection;
class PostgresWriteAnchors;

class PostgresUserDataStore final : public UserDataStore {
public:
    PostgresUserDataStore(PostgresConnection& connection, PostgresWriteAnchors& anchors)
        : connection(connection), anchors(anchors) {}

    std::vector<UserDataEntry> GetUserData(std::string_view playFabId, UserDataClass dataClass,
                                           const KeyFilter& keys) override;
    uint32_t GetUserDataVersion(std::string_view playFabId, UserDataClass dataClass) override;
    void PutUserData(std::string_view playFabId, UserDataClass dataClass, const UserDataEntry& entry) override;
    bool DeleteUserData(std::string_view playFabId, UserDataClass dataClass, std::string_view key) override;
    void SetUserDataVersion(std::string_view playFabId, UserDataClass dataClass, uint32_t version) override;

private:
    PostgresConnection& connection;
    PostgresWriteAnchors& anchors;
};

}  // namespace Backend::Storage
