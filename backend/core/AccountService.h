// AccountService: accounts and the ways into them — logins, registration, linking, credentials,
// recovery mail, account info and display names.
//
// Every change is one transaction. An identity (device id, custom id, Facebook or Google user)
// belongs to one account; linking an identity owned by another account fails with
// LinkedAccountAlreadyClaimed unless forced, in which case it moves. User names and e-mail
// addresses are matched case-insensitively (stored lower-case). Thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/IdentityVerifier.h"
#include "backend/core/SessionService.h"
#include "backend/storage/AccountStore.h"

namespace Backend {

namespace Storage {
class Database;
}
class Clock;
struct BackendSettings;
class IdentityVerifier;

struct LoginOutcome {
    Storage::AccountRecord Account;
    bool NewlyCreated = false;
    std::optional<Utility::DateTime> PreviousLogin;  // nullopt on the first login
    IssuedSession Session;
};

struct Registration {
    std::string Username;
    std::string Email;
    std::string Password;
    std::string DisplayName;
    bool RequireBothUsernameAndEmail = false;
};

struct AccountLookup {  // at most one set; none = the caller
    std::string PlayFabId;
    std::string Username;
    std::string Email;
    std::string TitleDisplayName;
};

struct AccountView {
    Storage::AccountRecord Account;
    std::vector<Storage::IdentityRecord> Identities;
};

class AccountService {
public:
    AccountService(Storage::Database& database, const Clock& clock, const BackendSettings& settings,
                   const SessionService& sessions, const IdentityVerifier& verifier);

    Result<LoginOutcome> LoginWithAndroidDeviceId(std::string_view deviceId, bool createAccount) const;
    Result<LoginOutcome> LoginWithCustomId(std::string_view customId, bool createAccount) const;
    Result<LoginOutcome> LoginWithFacebook(std::string_view accessToken, bool createAccount) const;
    Result<LoginOutcome> LoginWithGoogle(std::string_view serverAuthCode, bool createAccount) const;
    Result<LoginOutcome> LoginWithPlayFab(std::string_view username, std::string_view password) const;
    Result<LoginOutcome> RegisterPlayFabUser(const Registration& registration) const;

    // `credential` is the id itself for devices and custom ids, the provider token otherwise.
    Status Link(std::string_view playFabId, Storage::IdentityProvider provider, std::string_view credential,
                bool forceLink) const;
    // `externalId` empty: the identity of that provider used to log in this session, else the
    // account's most recently used one.
    Status Unlink(std::string_view playFabId, Storage::IdentityProvider provider, std::string_view externalId,
                  const Storage::SessionRecord& session) const;

    // Returns the stored (lower-case) user name.
    Result<std::string> AddUsernamePassword(std::string_view playFabId, std::string_view username,
                                            std::string_view email, std::string_view password) const;
    Status SendAccountRecoveryEmail(std::string_view email, std::string_view titleId) const;

    Result<AccountView> GetAccount(std::string_view callerPlayFabId, const AccountLookup& lookup) const;
    // Returns the display name now in effect.
    Result<std::string> UpdateDisplayName(std::string_view playFabId, std::string_view displayName) const;

private:
    Result<LoginOutcome> LoginWithIdentity(Storage::IdentityProvider provider, const std::string& externalId,
                                           bool createAccount, const VerifiedIdentity* verified) const;

    Storage::Database& database;
    const Clock& clock;
    const BackendSettings& settings;
    const SessionService& sessions;
    const IdentityVerifier& verifier;
};

}  // namespace Backend
