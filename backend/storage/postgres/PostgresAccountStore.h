// PostgresAccountStore: the PostgreSQL form of AccountStore, on the connection of one transaction.
//
// Created by PostgresTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/AccountStore.h"

namespace Backend::Storage {

class PostgresConnection;
class PostgresWriteAnchors;

class PostgresAccountStore final : public AccountStore {
public:
    PostgresAccountStore(PostgresConnection& connection, PostgresWriteAnchors& anchors)
        : connection(connection), anchors(anchors) {}

    std::optional<AccountRecord> FindAccount(std::string_view playFabId) override;
    std::optional<AccountRecord> FindAccountByUsername(std::string_view username) override;
    std::optional<AccountRecord> FindAccountByEmail(std::string_view email) override;
    std::vector<AccountRecord> FindAccountsByDisplayName(std::string_view displayName, int limit) override;
    void InsertAccount(const AccountRecord& account) override;
    void UpdateAccount(const AccountRecord& account) override;
    std::optional<IdentityRecord> FindIdentity(IdentityProvider provider, std::string_view externalId) override;
    std::vector<IdentityRecord> ListIdentities(std::string_view playFabId) override;
    void PutIdentity(const IdentityRecord& identity) override;
    bool DeleteIdentity(IdentityProvider provider, std::string_view externalId) override;
    void AppendOutboxMail(const OutboxMailRecord& mail) override;
    std::vector<OutboxMailRecord> ListOutboxMail(int limit) override;

private:
    // An account found by a unique field: the player it belongs to is what the reader depends on.
    std::optional<AccountRecord> Anchored(std::optional<AccountRecord> account);

    PostgresConnection& connection;
    PostgresWriteAnchors& anchors;
};

}  // namespace Backend::Storage
