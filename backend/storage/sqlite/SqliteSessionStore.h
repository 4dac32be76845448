// SqliteSessionStore: the SQLite form of SessionStore, on the connection of one transaction.
//
// Created by SqliteTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/SessionStore.h"

namespace Backend::Storage {

class SqliteConnection;

class SqliteSessionStore final : public SessionStore {
public:
    explicit SqliteSessionStore(SqliteConnection& connection) : connection(connection) {}

    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(std::string_view ticketHash) override;
    int DeleteExpiredSessions(Utility::DateTime now, int limit) override;
    std::optional<DeviceLeaseRecord> FindDeviceLease(std::string_view playFabId) override;
    void PutDeviceLease(const DeviceLeaseRecord& lease) override;

private:
    SqliteConnection& connection;
};

}  // namespace Backend::Storage
