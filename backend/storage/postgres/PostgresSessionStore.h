// PostgresSessionStore: the PostgreSQL form of SessionStore, on the connection of one transaction.
//
// Created by PostgresTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/SessionStore.h"

namespace Backend::Storage {

class PostgresConnection;

class PostgresSessionStore final : public SessionStore {
public:
    explicit PostgresSessionStore(PostgresConnection& connection) : connection(connection) {}

    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(std::string_view ticketHash) override;
    int DeleteExpiredSessions(Utility::DateTime now, int limit) override;
    std::optional<DeviceLeaseRecord> FindDeviceLease(std::string_view playFabId) override;
    void PutDeviceLease(const DeviceLeaseRecord& lease) override;

private:
    PostgresConnection& connection;
};

}  // namespace Backend::Storage
