/*
 * Signs players in, creates their accounts and maintains the identities, credentials and names
 * attached to them. Device, custom id, Facebook and Google logins all end in LoginWithIdentity,
 * which finds or creates the account and issues the session in one transaction; user name logins
 * check a password hash first and then do the same work themselves. Slow steps, meaning provider
 * verification and password hashing, run outside transactions, while lookups that guard a write
 * share its transaction. User names and e-mail addresses are normalised before each lookup or
 * store, because the stored forms are lower-case.
 */
#include "backend/core/AccountService.h"

#include <spdlog/spdlog.h>

#include "backend/core/BackendSettings.h"
#include "backend/core/Clock.h"
#include "backend/core/Crypto.h"
#include "backend/core/IdentityVerifier.h"
#include "backend/core/InTransaction.h"
#include "backend/core/TextRules.h"
#include "backend/storage/Transaction.h"

namespace Backend {

using Storage::AccountRecord;
using Storage::IdentityProvider;
using Storage::IdentityRecord;
using Storage::Transaction;
using Storage::TransactionMode;
using Utility::DateTime;

namespace {

// Counted in bytes: 128 pass, 129 are refused. The error text in CheckExternalId repeats the
// number, so change both together.
constexpr size_t MaxExternalIdLength = 128;

// The text is saved in a new account's Origination, so changing a string here leaves older
// accounts with the former one. The return after the switch covers a value outside the listed
// providers.
const char* OriginationOf(IdentityProvider provider) {
    switch (provider) {
        case IdentityProvider::AndroidDevice: return "Android";
        case IdentityProvider::CustomId: return "CustomId";
        case IdentityProvider::Facebook: return "Facebook";
        case IdentityProvider::Google: return "Google";
        case IdentityProvider::PlayFab: return "Organic";
    }
    return "Unknown";
}

// Gives the request field an error is reported under. For Facebook and Google that is the token
// the client sent, not the external id obtained from it.
const char* FieldOf(IdentityProvider provider) {
    switch (provider) {
        case IdentityProvider::AndroidDevice: return "AndroidDeviceId";
        case IdentityProvider::CustomId: return "CustomId";
        case IdentityProvider::Facebook: return "AccessToken";
        case IdentityProvider::Google: return "ServerAuthCode";
        case IdentityProvider::PlayFab: return "Username";
    }
    return "Id";
}

// True where the client sends the id itself, so no verifier is involved. Link relies on this
// twice: to decide whether the credential must be verified, and to let an account hold several
// device or custom ids but only one identity from each other provider.
bool IsOwnedId(IdentityProvider provider) {
    return provider == IdentityProvider::AndroidDevice || provider == IdentityProvider::CustomId;
}

// Runs before a transaction is opened, so a missing or overlong id costs no database work.
Status CheckExternalId(IdentityProvider provider, std::string_view id) {
    if (id.empty()) return CoreError::InvalidField(FieldOf(provider), "is required");
    if (id.size() > MaxExternalIdLength)
        return CoreError::InvalidField(FieldOf(provider), "must be at most 128 characters");
    return Status::Success();
}

// Only fills in the record; the caller inserts it. It takes the caller's transaction so that the
// check for a free id and the insert belong to the same unit of work.
AccountRecord NewAccount(Transaction& tx, IdentityProvider provider, DateTime now) {
    AccountRecord account;
    // 64 random bits: a collision is astronomically unlikely, but checking costs one read.
    do {
        // Eight random bytes become 16 hexadecimal digits. The loop draws again while the id is
        // already in use.
        account.PlayFabId = Crypto::RandomUpperHex(8);
    } while (tx.Accounts().FindAccount(account.PlayFabId));
    account.TitlePlayerAccountId = Crypto::RandomUpperHex(8);
    account.Created = now;
    account.Origination = OriginationOf(provider);
    return account;
}

// Fields another player may see of an account.
AccountView PublicView(AccountView view) {
    // Whatever is not cleared here reaches other players, so a new private field in the account
    // record needs a line in this function. User name and display name stay visible.
    view.Account.Email.clear();
    view.Account.PasswordHash.clear();
    view.Identities.clear();
    return view;
}

}  // namespace

// The service keeps references, not copies, so all five objects must outlive it.
AccountService::AccountService(Storage::Database& database, const Clock& clock, const BackendSettings& settings,
                               const SessionService& sessions, const IdentityVerifier& verifier)
    : database(database), clock(clock), settings(settings), sessions(sessions), verifier(verifier) {}

// Common path of the four identity logins. `verified` is null for device and custom ids; for
// Facebook and Google it points to the provider's answer, whose name and e-mail address refresh
// the stored identity.
Result<LoginOutcome> AccountService::LoginWithIdentity(IdentityProvider provider, const std::string& externalId,
                                                       bool createAccount, const VerifiedIdentity* verified) const {
    if (Status check = CheckExternalId(provider, externalId); !check) return check.Error();
    DateTime now = clock.Now();
    return InTransaction<LoginOutcome>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<LoginOutcome> {
        LoginOutcome outcome;
        auto identity = tx.Accounts().FindIdentity(provider, externalId);
        if (identity) {
            auto account = tx.Accounts().FindAccount(identity->PlayFabId);
            // An identity whose account is gone means inconsistent data. It is reported as a
            // server error even when createAccount is set, and is not repaired by creating a
            // second account.
            if (!account) return CoreError(ErrorKind::InternalServerError, "Identity without an account");
            outcome.Account = std::move(*account);
        } else {
            if (!createAccount) return CoreError(ErrorKind::AccountNotFound, "User not found");
            outcome.Account = NewAccount(tx, provider, now);
            tx.Accounts().InsertAccount(outcome.Account);
            // The identity is only built here. The PutIdentity call further down stores it, so new
            // and returning players share one write. Both times start as `now`.
            identity = IdentityRecord{provider, externalId, outcome.Account.PlayFabId, "", "", now, now};
            outcome.NewlyCreated = true;
        }
        // Must stay ahead of the updates below: a banned player gets no session, and neither the
        // last login nor the identity's last use changes.
        if (outcome.Account.Banned) return CoreError(ErrorKind::AccountBanned, "The account is banned");
        // Copy the old value before overwriting it on the next line; in the other order
        // PreviousLogin would always equal the current login.
        outcome.PreviousLogin = outcome.Account.LastLogin;
        outcome.Account.LastLogin = now;
        tx.Accounts().UpdateAccount(outcome.Account);
        identity->LastUsed = now;
        // Without provider data the stored name and e-mail address are left as they were, which
        // for a new identity means empty.
        if (verified) {
            identity->Name = verified->Name;
            identity->Email = verified->Email;
        }
        tx.Accounts().PutIdentity(*identity);
        // Issued in the same transaction as the account changes. The provider and id given here
        // matter later, since Unlink without an explicit id starts from the session's login
        // identity.
        outcome.Session = sessions.IssueSession(tx, outcome.Account.PlayFabId, provider, externalId);
        return outcome;
    });
}

Result<LoginOutcome> AccountService::LoginWithAndroidDeviceId(std::string_view deviceId, bool createAccount) const {
    return LoginWithIdentity(IdentityProvider::AndroidDevice, std::string(deviceId), createAccount, nullptr);
}

Result<LoginOutcome> AccountService::LoginWithCustomId(std::string_view customId, bool createAccount) const {
    return LoginWithIdentity(IdentityProvider::CustomId, std::string(customId), createAccount, nullptr);
}

// The token is exchanged for a verified identity first, outside any transaction, so a slow
// provider does not hold the database. The account is then looked up by the external id the
// provider returned, never by the token itself.
Result<LoginOutcome> AccountService::LoginWithFacebook(std::string_view accessToken, bool createAccount) const {
    if (accessToken.empty()) return CoreError::InvalidField("AccessToken", "is required");
    Result<VerifiedIdentity> identity = verifier.Verify(IdentityProvider::Facebook, accessToken);
    if (!identity) return identity.Error();
    return LoginWithIdentity(IdentityProvider::Facebook, identity.Value().ExternalId, createAccount, &identity.Value());
}

// Same course as the Facebook login, with the server auth code as the credential to verify.
Result<LoginOutcome> AccountService::LoginWithGoogle(std::string_view serverAuthCode, bool createAccount) const {
    if (serverAuthCode.empty()) return CoreError::InvalidField("ServerAuthCode", "is required");
    Result<VerifiedIdentity> identity = verifier.Verify(IdentityProvider::Google, serverAuthCode);
    if (!identity) return identity.Error();
    return LoginWithIdentity(IdentityProvider::Google, identity.Value().ExternalId, createAccount, &identity.Value());
}

// Works in three steps: a read-only transaction fetches the hash, the password is checked with no
// transaction open, and a write transaction records the login. There is no createAccount option,
// because accounts with a password come from RegisterPlayFabUser or AddUsernamePassword.
Result<LoginOutcome> AccountService::LoginWithPlayFab(std::string_view username, std::string_view password) const {
    // One error serves for empty input, an unknown name and a wrong password, so the answer does
    // not show which of them applied.
    CoreError invalid(ErrorKind::InvalidUsernameOrPassword, "Invalid username or password");
    std::string name = TextRules::ToLowerAscii(username);
    if (name.empty() || password.empty()) return invalid;
    Result<AccountRecord> found = InTransaction<AccountRecord>(
        database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<AccountRecord> {
            auto account = tx.Accounts().FindAccountByUsername(name);
            if (!account) return invalid;
            return *account;
        });
    // An unknown user name still costs a hash, so timing does not tell which names exist.
    static const std::string decoy =
        Crypto::HashPassword("decoy", settings.PasswordHashOpsLimit, settings.PasswordHashMemLimit).value_or("");
    // The decoy is hashed once and kept for the life of the process.
    const std::string& hash = found ? found.Value().PasswordHash : decoy;
    bool passwordOk = Crypto::VerifyPassword(hash, password);
    // This test has to come before passwordOk is used. For an unknown name, the password \"decoy\"
    // would match the decoy hash, yet there is no account to sign in to.
    if (!found) return found.Error();
    if (!passwordOk) return invalid;

    DateTime now = clock.Now();
    std::string playFabId = found.Value().PlayFabId;
    return InTransaction<LoginOutcome>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<LoginOutcome> {
        // The account is read again because it may have changed while the password was being
        // checked. Updating the earlier copy would overwrite such changes, and a ban set in the
        // meantime would be missed.
        auto account = tx.Accounts().FindAccount(playFabId);
        if (!account) return invalid;
        if (account->Banned) return CoreError(ErrorKind::AccountBanned, "The account is banned");
        LoginOutcome outcome;
        outcome.PreviousLogin = account->LastLogin;
        account->LastLogin = now;
        tx.Accounts().UpdateAccount(*account);
        outcome.Account = std::move(*account);
        // A user name login has no identity record behind it, so the external id is empty.
        outcome.Session = sessions.IssueSession(tx, playFabId, IdentityProvider::PlayFab, "");
        return outcome;
    });
}

// Gathers the input errors per field, then hashes the password, then checks availability and
// inserts in one transaction. Unlike the input errors, a taken name or address is reported alone,
// the first one found.
Result<LoginOutcome> AccountService::RegisterPlayFabUser(const Registration& r) const {
    CoreError invalid(ErrorKind::InvalidParams, "Invalid input parameters");
    std::string username = TextRules::ToLowerAscii(r.Username);
    std::string email = TextRules::ToLowerAscii(TextRules::Trim(r.Email));
    // The flag decides whether both names are required or either one will do. Without it, an
    // e-mail address alone is enough and Username stays empty.
    if (r.RequireBothUsernameAndEmail) {
        if (username.empty()) invalid.Details["Username"].push_back("Username is required");
        if (email.empty()) invalid.Details["Email"].push_back("Email address is required");
    } else if (username.empty() && email.empty()) {
        invalid.Details["Username"].push_back("Username or email address is required");
    }
    // Format checks skip empty values, so a missing field is not also reported as malformed. With
    // both required and both empty, Details holds one message under Username and one under Email.
    if (!username.empty() && !TextRules::IsValidUsername(username))
        invalid.Details["Username"].push_back("Username must be 3-20 letters, digits, '_', '-' or '.'");
    if (!email.empty() && !TextRules::IsValidEmail(email))
        invalid.Details["Email"].push_back("Email address is not valid");
    if (!TextRules::IsValidPassword(r.Password))
        invalid.Details["Password"].push_back("Password must be between 6 and 100 characters");
    if (!r.DisplayName.empty() && !TextRules::IsValidDisplayName(r.DisplayName))
        invalid.Details["DisplayName"].push_back("Display name must be between 3 and 25 characters");
    // Returning only now lets the client show all input problems at once, and no time is spent
    // hashing for a request that will fail.
    if (!invalid.Details.empty()) return invalid;

    // Hashing is slow on purpose; it happens before the write transaction so it holds no lock.
    auto hash = Crypto::HashPassword(r.Password, settings.PasswordHashOpsLimit, settings.PasswordHashMemLimit);
    if (!hash) return CoreError(ErrorKind::ServiceUnavailable, "Could not hash the password; try again");

    DateTime now = clock.Now();
    return InTransaction<LoginOutcome>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<LoginOutcome> {
        // These lookups belong in the transaction that inserts. Done earlier, another registration
        // could take the name during the slow hashing.
        if (!username.empty() && tx.Accounts().FindAccountByUsername(username))
            return CoreError(ErrorKind::UsernameNotAvailable, "Username not available");
        if (!email.empty() && tx.Accounts().FindAccountByEmail(email))
            return CoreError(ErrorKind::EmailAddressNotAvailable, "Email address not available");
        // One match is enough to refuse, since the new account does not exist yet and cannot match
        // itself. The check applies only when the settings demand unique display names.
        if (!r.DisplayName.empty() && settings.UniqueDisplayNames &&
            !tx.Accounts().FindAccountsByDisplayName(r.DisplayName, 1).empty())
            return CoreError(ErrorKind::NameNotAvailable, "Name not available");
        LoginOutcome outcome;
        outcome.Account = NewAccount(tx, IdentityProvider::PlayFab, now);
        outcome.Account.Username = username;
        outcome.Account.Email = email;
        outcome.Account.PasswordHash = *hash;
        outcome.Account.DisplayName = r.DisplayName;
        outcome.Account.LastLogin = now;
        tx.Accounts().InsertAccount(outcome.Account);
        outcome.NewlyCreated = true;
        outcome.Session = sessions.IssueSession(tx, outcome.Account.PlayFabId, IdentityProvider::PlayFab, "");
        return outcome;
    });
}

// Attaches an identity to an existing account. First the credential is turned into an external id,
// directly or through the verifier, then one transaction settles conflicts and stores the link. No
// error is returned after the first write, so a refused link changes nothing.
Status AccountService::Link(std::string_view playFabId, IdentityProvider provider, std::string_view credential,
                            bool forceLink) const {
    std::string externalId;
    VerifiedIdentity verified;
    if (IsOwnedId(provider)) {
        if (Status check = CheckExternalId(provider, credential); !check) return check;
        externalId = std::string(credential);
    } else {
        if (credential.empty()) return CoreError::InvalidField(FieldOf(provider), "is required");
        Result<VerifiedIdentity> identity = verifier.Verify(provider, credential);
        if (!identity) return identity.Error();
        verified = std::move(identity).Value();
        externalId = verified.ExternalId;
    }
    DateTime now = clock.Now();
    return ToStatus(InTransaction<bool>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<bool> {
        if (!tx.Accounts().FindAccount(playFabId)) return CoreError(ErrorKind::AccountNotFound, "User not found");
        auto existing = tx.Accounts().FindIdentity(provider, externalId);
        // Linking again what is already linked succeeds without a write, so a client may repeat
        // the call. The stored name, e-mail address and times stay as they are.
        if (existing && existing->PlayFabId == playFabId) return true;
        if (existing && !forceLink)
            return CoreError(ErrorKind::LinkedAccountAlreadyClaimed,
                             std::string("This ") + std::string(Storage::ToString(provider)) +
                                 " identity is already linked to another account");
        // A second conflict, separate from the one above: the identity may be free while the
        // account already has another from the same provider. Device and custom ids skip this, so
        // a player can link several devices.
        if (!IsOwnedId(provider)) {
            // One Facebook / Google identity per account.
            for (const IdentityRecord& mine : tx.Accounts().ListIdentities(playFabId)) {
                if (mine.Provider != provider) continue;
                if (!forceLink)
                    return CoreError(ErrorKind::AccountAlreadyLinked,
                                     std::string("The account is already linked to another ") +
                                         std::string(Storage::ToString(provider)) + " identity");
                // Reached only with forceLink. The older identity has to go before the new one is
                // stored, otherwise the account would end up with two from this provider.
                tx.Accounts().DeleteIdentity(provider, mine.ExternalId);
            }
        }
        // With forceLink this also takes the identity over from another account, as the record now
        // names this player. For device and custom ids `verified` was never filled, so name and
        // e-mail address are empty.
        tx.Accounts().PutIdentity(
            IdentityRecord{provider, externalId, std::string(playFabId), verified.Name, verified.Email, now, now});
        return true;
    }));
}

// Settles on a target id first, then checks its ownership and deletes it. The session passed in is
// used only to choose a target when the caller names none.
Status AccountService::Unlink(std::string_view playFabId, IdentityProvider provider, std::string_view externalId,
                              const Storage::SessionRecord& session) const {
    CoreError notLinked(ErrorKind::AccountNotLinked,
                        std::string("No ") + std::string(Storage::ToString(provider)) + " identity is linked to the account");
    return ToStatus(InTransaction<bool>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<bool> {
        std::string target(externalId);
        if (target.empty()) {
            if (session.LoginProvider == provider) {
                auto used = tx.Accounts().FindIdentity(provider, session.LoginExternalId);
                // The session's identity may have been unlinked or moved to another account since
                // the login, so it counts only while this player still owns it. Otherwise the
                // search below takes over.
                if (used && used->PlayFabId == playFabId) target = used->ExternalId;
            }
            if (target.empty()) {
                DateTime latest = DateTime::MinValue();
                for (const IdentityRecord& mine : tx.Accounts().ListIdentities(playFabId)) {
                    // Finds the latest LastUsed. Of two custom ids last used at 10:00 and 12:00,
                    // the second is chosen. The empty-target test accepts the first match whatever
                    // its time, even one equal to MinValue, and on a tie the earlier in the list
                    // stays.
                    if (mine.Provider == provider && (target.empty() || mine.LastUsed > latest)) {
                        target = mine.ExternalId;
                        latest = mine.LastUsed;
                    }
                }
            }
            if (target.empty()) return notLinked;
        }
        auto identity = tx.Accounts().FindIdentity(provider, target);
        // Needed for an id supplied by the caller: one that belongs to another player gets the
        // same answer as one that does not exist, and is not deleted.
        if (!identity || identity->PlayFabId != playFabId) return notLinked;
        tx.Accounts().DeleteIdentity(provider, target);
        return true;
    }));
}

// Gives an account that came from another login a user name and password. Both user name and
// e-mail address must be valid here, whereas registration can do with one. The password is hashed
// before the transaction opens.
Result<std::string> AccountService::AddUsernamePassword(std::string_view playFabId, std::string_view username,
                                                        std::string_view email, std::string_view password) const {
    CoreError invalid(ErrorKind::InvalidParams, "Invalid input parameters");
    std::string name = TextRules::ToLowerAscii(username);
    std::string mail = TextRules::ToLowerAscii(TextRules::Trim(email));
    if (!TextRules::IsValidUsername(name))
        invalid.Details["Username"].push_back("Username must be 3-20 letters, digits, '_', '-' or '.'");
    if (!TextRules::IsValidEmail(mail)) invalid.Details["Email"].push_back("Email address is not valid");
    if (!TextRules::IsValidPassword(password))
        invalid.Details["Password"].push_back("Password must be between 6 and 100 characters");
    if (!invalid.Details.empty()) return invalid;
    auto hash = Crypto::HashPassword(password, settings.PasswordHashOpsLimit, settings.PasswordHashMemLimit);
    if (!hash) return CoreError(ErrorKind::ServiceUnavailable, "Could not hash the password; try again");

    return InTransaction<std::string>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<std::string> {
        auto account = tx.Accounts().FindAccount(playFabId);
        if (!account) return CoreError(ErrorKind::AccountNotFound, "User not found");
        // An existing user name is never replaced. An account registered with only an e-mail
        // address gets past this point, and its password hash is then replaced.
        if (!account->Username.empty())
            return CoreError(ErrorKind::AccountAlreadyLinked, "The account already has a user name");
        auto byName = tx.Accounts().FindAccountByUsername(name);
        if (byName && byName->PlayFabId != account->PlayFabId)
            return CoreError(ErrorKind::UsernameNotAvailable, "Username not available");
        auto byMail = tx.Accounts().FindAccountByEmail(mail);
        // The account's own record does not count as a conflict, so a player who registered by
        // e-mail address can send that same address again.
        if (byMail && byMail->PlayFabId != account->PlayFabId)
            return CoreError(ErrorKind::EmailAddressNotAvailable, "Email address not available");
        account->Username = name;
        account->Email = mail;
        account->PasswordHash = *hash;
        tx.Accounts().UpdateAccount(*account);
        return name;
    });
}

// Sets no new password and creates no token. It stores a message in the outbox that names the
// account and asks the player to turn to the operator.
Status AccountService::SendAccountRecoveryEmail(std::string_view email, std::string_view titleId) const {
    if (titleId.empty()) return CoreError::InvalidField("TitleId", "is required");
    if (titleId != settings.TitleId) return CoreError(ErrorKind::InvalidTitleId, "Invalid title id");
    std::string mail = TextRules::ToLowerAscii(TextRules::Trim(email));
    if (!TextRules::IsValidEmail(mail)) return CoreError(ErrorKind::InvalidEmailAddress, "Email address is not valid");
    DateTime now = clock.Now();
    // Declared outside the transaction so that the log line can name the player without writing
    // out the e-mail address.
    std::string playFabId;
    Status queued = ToStatus(InTransaction<bool>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<bool> {
        auto account = tx.Accounts().FindAccountByEmail(mail);
        if (!account) return CoreError(ErrorKind::AccountNotFound, "No account has this email address");
        playFabId = account->PlayFabId;
        Storage::OutboxMailRecord record;
        record.To = mail;
        record.Subject = "Account recovery";
        record.Body = "A password reset was requested for the account " + account->PlayFabId +
                      (account->Username.empty() ? std::string() : " (user name " + account->Username + ")") +
                      ". Ask the operator of this server to set a new password.";
        record.PlayFabId = account->PlayFabId;
        record.Created = now;
        tx.Accounts().AppendOutboxMail(record);
        return true;
    }));
    // Mail never leaves the machine: the outbox table is for the operator.
    if (queued) spdlog::info("account recovery mail queued in the outbox for player {}", playFabId);
    return queued;
}

// Uses the first lookup field that is set, in the order id, user name, e-mail address, display
// name; the later ones are then ignored. What comes back depends on whether the caller is looking
// at their own account.
Result<AccountView> AccountService::GetAccount(std::string_view callerPlayFabId, const AccountLookup& lookup) const {
    return InTransaction<AccountView>(database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<AccountView> {
        std::optional<AccountRecord> account;
        if (!lookup.PlayFabId.empty()) {
            account = tx.Accounts().FindAccount(lookup.PlayFabId);
        } else if (!lookup.Username.empty()) {
            account = tx.Accounts().FindAccountByUsername(TextRules::ToLowerAscii(lookup.Username));
        } else if (!lookup.Email.empty()) {
            account = tx.Accounts().FindAccountByEmail(TextRules::ToLowerAscii(TextRules::Trim(lookup.Email)));
        } else if (!lookup.TitleDisplayName.empty()) {
            auto matches = tx.Accounts().FindAccountsByDisplayName(lookup.TitleDisplayName, 2);
            // Display names may be shared. Asking for two rows is enough to tell: with exactly one
            // match the account is returned, with two the name is ambiguous and the answer is
            // AccountNotFound.
            if (matches.size() == 1) account = std::move(matches[0]);
        } else {
            account = tx.Accounts().FindAccount(callerPlayFabId);
        }
        if (!account) return CoreError(ErrorKind::AccountNotFound, "User not found");
        AccountView view;
        view.Identities = tx.Accounts().ListIdentities(account->PlayFabId);
        view.Account = std::move(*account);
        // An empty caller id skips the reduced view, so such a call gets the e-mail address and
        // identities of whichever account it finds.
        if (!callerPlayFabId.empty() && view.Account.PlayFabId != callerPlayFabId) return PublicView(std::move(view));
        // Even the owner's view leaves without the password hash.
        view.Account.PasswordHash.clear();
        return view;
    });
}

// Validates the name before opening a transaction, then checks uniqueness and stores the name
// within one.
Result<std::string> AccountService::UpdateDisplayName(std::string_view playFabId, std::string_view displayName) const {
    if (!TextRules::IsValidDisplayName(displayName))
        return CoreError::InvalidField("DisplayName", "Display name must be between 3 and 25 characters");
    return InTransaction<std::string>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<std::string> {
        auto account = tx.Accounts().FindAccount(playFabId);
        if (!account) return CoreError(ErrorKind::AccountNotFound, "User not found");
        // Setting the same name again succeeds without a uniqueness check or a write.
        if (account->DisplayName == displayName) return account->DisplayName;
        if (settings.UniqueDisplayNames) {
            // Two rows suffice, because at most one can be the player's own; if a second comes
            // back it belongs to somebody else.
            for (const AccountRecord& other : tx.Accounts().FindAccountsByDisplayName(displayName, 2))
                if (other.PlayFabId != account->PlayFabId)
                    return CoreError(ErrorKind::NameNotAvailable, "Name not available");
        }
        account->DisplayName = std::string(displayName);
        tx.Accounts().UpdateAccount(*account);
        return account->DisplayName;
    });
}

}  // namespace Backend
