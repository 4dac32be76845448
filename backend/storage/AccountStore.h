// AccountStore: accounts, the identities that lead into them, and the outgoing-mail outbox.
//
// Used only inside Database::Transact, from the thread running the transaction. Lookups return
// nullopt when nothing matches; failures throw StorageError. User names and e-mail addresses are
// stored and matched exactly as given: the core lower-cases them first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/storage/StorageTypes.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {

struct AccountRecord {
    std::string PlayFabId;              // 16 upper-case hex digits
    std::string TitlePlayerAccountId;   // the title_player_account entity id
    Utility::DateTime Created;
    std::optional<Utility::DateTime> LastLogin;
    std::string Origination;            // a UserOrigination name, e.g. "Android"
    std::string DisplayName;            // empty: none
    std::string Username;               // empty: none; unique when set
    std::string Email;                  // empty: none; unique when set
    std::string PasswordHash;           // Argon2id string; empty: none
    bool Banned = false;
};

struct IdentityRecord {
    IdentityProvider Provider = IdentityProvider::AndroidDevice;
    std::string ExternalId;             // unique per provider
    std::string PlayFabId;
    std::string Name;                   // provider's display name (Facebook full name, Google name)
    std::string Email;                  // provider's e-mail, if it gave one
    Utility::DateTime LinkedAt;
    Utility::DateTime LastUsed;         // last login through this identity
};

struct OutboxMailRecord {
    int64_t Id = 0;                     // assigned by the store
    std::string To;
    std::string Subject;
    std::string Body;
    std::string PlayFabId;
    Utility::DateTime Created;
};

class AccountStore {
public:
    virtual ~AccountStore() = default;

    virtual std::optional<AccountRecord> FindAccount(std::string_view playFabId) = 0;
    virtual std::optional<AccountRecord> FindAccountByUsername(std::string_view username) = 0;
    virtual std::optional<AccountRecord> FindAccountByEmail(std::string_view email) = 0;
    // At most `limit` accounts whose display name equals `displayName`, oldest first.
    virtual std::vector<AccountRecord> FindAccountsByDisplayName(std::string_view displayName, int limit) = 0;
    // Precondition: no account with this PlayFabId, Username or Email exists.
    virtual void InsertAccount(const AccountRecord& account) = 0;
    // Replaces every field of the account with this PlayFabId (which must exist).
    virtual void UpdateAccount(const AccountRecord& account) = 0;

    virtual std::optional<IdentityRecord> FindIdentity(IdentityProvider provider, std::string_view externalId) = 0;
    // Every identity of the account, ordered by provider name then LinkedAt.
    virtual std::vector<IdentityRecord> ListIdentities(std::string_view playFabId) = 0;
    // Inserts, or replaces the record with the same (Provider, ExternalId), moving it between
    // accounts if PlayFabId differs.
    virtual void PutIdentity(const IdentityRecord& identity) = 0;
    // True when a record was removed.
    virtual bool DeleteIdentity(IdentityProvider provider, std::string_view externalId) = 0;

    virtual void AppendOutboxMail(const OutboxMailRecord& mail) = 0;
    // The newest `limit` mails, newest first.
    virtual std::vector<OutboxMailRecord> ListOutboxMail(int limit) = 0;
};

}  // namespace Backend::Storage
