// PostgresSessionStore: the PostgreSQL form of SessionStore, on the connection of one transaction.
//
// Created by PostgresTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/SessionStore.h"

namespace Backend::Storage {

class PostgresConnection;
class PostgresWriteAnchors;

class PostgresSessionStore final : public SessionStore {
public:
    PostgresSessionStore(PostgresConnection& connection, PostgresWriteAnchors& anchors)
        : connection(connection), anchors(anchors) {}

    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(std::string_view ticketHash) override;
    int DeleteExpiredSessions(Utility::DateTime now, int limit) override;
    std::optional<DeviceLeaseRecord> FindDeviceLease(std::string_view playFabId) override;
    void PutDeviceLease(const DeviceLeaseRecord& lease) override;

private:
    PostgresConnection& connection;
    PostgresWriteAnchors& anchors;
};

}  // namespace Backend::Storage
