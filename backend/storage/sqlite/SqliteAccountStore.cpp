/*
 * Keeps accounts, their linked login identities and an outbox of mails in SQLite. Each method
 * prepares one constant statement, binds numbered parameters and either maps rows through
 * ReadAccount and ReadIdentity or runs the statement to its end. Those two helpers read columns by
 * position, so a SELECT list and its helper must change together. Optional account texts are
 * stored as NULL when empty and come back as empty strings. Errors from SQLite leave as
 * StorageError, while a lookup without a match returns an empty optional or list.
 */
#include "backend/storage/sqlite/SqliteAccountStore.h"

#include "backend/storage/sqlite/SqliteConnection.h"

namespace Backend::Storage {

namespace {

using Utility::DateTime;


// Needs the column order of SELECT_ACCOUNT, counted from 0. Display name, username, email and
// password hash may be NULL, which Text turns into an empty string.
AccountRecord ReadAccount(const SqliteStatement& s) {
    AccountRecord a;
    a.PlayFabId = s.Text(0);
    a.TitlePlayerAccountId = s.Text(1);
    a.Created = DateTime(s.Int(2));
    // An integer read of NULL gives 0, which would look like a real time, so an account without a
    // login keeps LastLogin unset.
    if (!s.IsNull(3)) a.LastLogin = DateTime(s.Int(3));
    a.Origination = s.Text(4);
    a.DisplayName = s.Text(5);
    a.Username = s.Text(6);
    a.Email = s.Text(7);
    a.PasswordHash = s.Text(8);
    a.Banned = s.Int(9) != 0;
    return a;
}

IdentityRecord ReadIdentity(const SqliteStatement& s) {
    IdentityRecord r;
    // A provider name that cannot be parsed falls back to CustomId instead of failing the read.
    // Both identity queries select the seven columns in the order used here.
    r.Provider = ParseIdentityProvider(s.Text(0)).value_or(IdentityProvider::CustomId);
    r.ExternalId = s.Text(1);
    r.PlayFabId = s.Text(2);
    r.Name = s.Text(3);
    r.Email = s.Text(4);
    r.LinkedAt = DateTime(s.Int(5));
    r.LastUsed = DateTime(s.Int(6));
    return r;
}

// Keeps "no time" distinct from tick 0, so that BindOrNull can write NULL for it.
std::optional<int64_t> Ticks(const std::optional<DateTime>& t) {
    return t ? std::optional<int64_t>(t->Ticks()) : std::nullopt;
}

}  // namespace

// A macro rather than a constant, so that the compiler joins it with each WHERE clause into one
// string literal. The statement cache is keyed by the literal's address and needs that.
#define SELECT_ACCOUNT                                                                                          \
    "SELECT playfab_id, title_player_account_id, created, last_login, origination, display_name, username, " \
    "email, password_hash, banned FROM accounts "

std::optional<AccountRecord> SqliteAccountStore::FindAccount(std::string_view playFabId) {
    SqliteStatement s(connection, SELECT_ACCOUNT "WHERE playfab_id = ?1");
    s.Bind(1, playFabId);
    // Only the first row is read. The statement's destructor resets it, so leaving early is fine.
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

std::optional<AccountRecord> SqliteAccountStore::FindAccountByUsername(std::string_view username) {
    SqliteStatement s(connection, SELECT_ACCOUNT "WHERE username = ?1");
    // Accounts without a username hold NULL, which equals nothing in SQL, so an empty name does
    // not match them. The email lookup works the same way.
    s.Bind(1, username);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

std::optional<AccountRecord> SqliteAccountStore::FindAccountByEmail(std::string_view email) {
    SqliteStatement s(connection, SELECT_ACCOUNT "WHERE email = ?1");
    s.Bind(1, email);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

std::vector<AccountRecord> SqliteAccountStore::FindAccountsByDisplayName(std::string_view displayName, int limit) {
    // Oldest account first, with the id settling equal times, so the same accounts are returned
    // each time when the limit cuts the list. SQLite treats a negative limit as no limit.
    SqliteStatement s(connection, SELECT_ACCOUNT "WHERE display_name = ?1 ORDER BY created, playfab_id LIMIT ?2");
    s.Bind(1, displayName).Bind(2, int64_t{limit});
    std::vector<AccountRecord> accounts;
    while (s.Step()) accounts.push_back(ReadAccount(s));
    return accounts;
}

// Only inserts: a row that breaks a constraint throws StorageError with the kind Conflict and
// replaces nothing.
void SqliteAccountStore::InsertAccount(const AccountRecord& a) {
    SqliteStatement s(connection,
                      "INSERT INTO accounts (playfab_id, title_player_account_id, created, last_login, origination, "
                      "display_name, username, email, password_hash, banned) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    s.Bind(1, a.PlayFabId).Bind(2, a.TitlePlayerAccountId).Bind(3, a.Created.Ticks()).BindOrNull(4, Ticks(a.LastLogin));
    // Origination is stored as given, even when empty, unlike the three texts after it, which
    // become NULL.
    s.Bind(5, a.Origination).BindOrNull(6, a.DisplayName).BindOrNull(7, a.Username).BindOrNull(8, a.Email);
    s.BindOrNull(9, a.PasswordHash).Bind(10, int64_t{a.Banned ? 1 : 0});
    s.Run();
}

// Overwrites every column except the id, so the caller should pass a record it has read and
// changed, not a partly filled one.
void SqliteAccountStore::UpdateAccount(const AccountRecord& a) {
    SqliteStatement s(connection,
                      "UPDATE accounts SET title_player_account_id = ?2, created = ?3, last_login = ?4, "
                      "origination = ?5, display_name = ?6, username = ?7, email = ?8, password_hash = ?9, "
                      "banned = ?10 WHERE playfab_id = ?1");
    // Parameters are numbered, so the id stays ?1 although it stands last in the SQL, and the
    // binds match those of InsertAccount.
    s.Bind(1, a.PlayFabId).Bind(2, a.TitlePlayerAccountId).Bind(3, a.Created.Ticks()).BindOrNull(4, Ticks(a.LastLogin));
    s.Bind(5, a.Origination).BindOrNull(6, a.DisplayName).BindOrNull(7, a.Username).BindOrNull(8, a.Email);
    s.BindOrNull(9, a.PasswordHash).Bind(10, int64_t{a.Banned ? 1 : 0});
    // SQLite counts matched rows even when their values stay the same, so saving an unchanged
    // account still gives 1. A count of 0 means the id does not exist.
    if (s.Run() != 1) throw StorageError(StorageErrorKind::Internal, "UpdateAccount: no account " + a.PlayFabId);
}

std::optional<IdentityRecord> SqliteAccountStore::FindIdentity(IdentityProvider provider, std::string_view externalId) {
    SqliteStatement s(connection,
                      "SELECT provider, external_id, playfab_id, name, email, linked_at, last_used FROM identities "
                      "WHERE provider = ?1 AND external_id = ?2");
    // Provider and external id together name one identity; PutIdentity uses the same pair as its
    // conflict target.
    s.Bind(1, ToString(provider)).Bind(2, externalId);
    if (!s.Step()) return std::nullopt;
    return ReadIdentity(s);
}

std::vector<IdentityRecord> SqliteAccountStore::ListIdentities(std::string_view playFabId) {
    // Providers sort by their stored text, not by enum order. Link time and then external id
    // settle the order within a provider.
    SqliteStatement s(connection,
                      "SELECT provider, external_id, playfab_id, name, email, linked_at, last_used FROM identities "
                      "WHERE playfab_id = ?1 ORDER BY provider, linked_at, external_id");
    s.Bind(1, playFabId);
    std::vector<IdentityRecord> identities;
    while (s.Step()) identities.push_back(ReadIdentity(s));
    return identities;
}

// Links an identity or rewrites an existing one. On a conflict the player id is replaced too,
// which moves the identity to another account, and linked_at is overwritten, so a caller that only
// refreshes last_used must pass the old link time.
void SqliteAccountStore::PutIdentity(const IdentityRecord& r) {
    SqliteStatement s(connection,
                      "INSERT INTO identities (provider, external_id, playfab_id, name, email, linked_at, last_used) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (provider, external_id) DO UPDATE SET "
                      "playfab_id = excluded.playfab_id, name = excluded.name, email = excluded.email, "
                      "linked_at = excluded.linked_at, last_used = excluded.last_used");
    s.Bind(1, ToString(r.Provider)).Bind(2, r.ExternalId).Bind(3, r.PlayFabId).Bind(4, r.Name).Bind(5, r.Email);
    s.Bind(6, r.LinkedAt.Ticks()).Bind(7, r.LastUsed.Ticks());
    s.Run();
}

bool SqliteAccountStore::DeleteIdentity(IdentityProvider provider, std::string_view externalId) {
    SqliteStatement s(connection, "DELETE FROM identities WHERE provider = ?1 AND external_id = ?2");
    s.Bind(1, ToString(provider)).Bind(2, externalId);
    // False means that no such identity was linked.
    return s.Run() > 0;
}

// Adds a row for the mail and sends nothing itself. The record's Id is not written; the database
// assigns it.
void SqliteAccountStore::AppendOutboxMail(const OutboxMailRecord& mail) {
    SqliteStatement s(connection,
                      "INSERT INTO outbox_mail (recipient, subject, body, playfab_id, created) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, mail.To).Bind(2, mail.Subject).Bind(3, mail.Body).Bind(4, mail.PlayFabId).Bind(5, mail.Created.Ticks());
    s.Run();
}

std::vector<OutboxMailRecord> SqliteAccountStore::ListOutboxMail(int limit) {
    // Highest id first, so the limit keeps the most recently added mails.
    SqliteStatement s(connection,
                      "SELECT id, recipient, subject, body, playfab_id, created FROM outbox_mail "
                      "ORDER BY id DESC LIMIT ?1");
    s.Bind(1, int64_t{limit});
    std::vector<OutboxMailRecord> mails;
    while (s.Step()) {
        OutboxMailRecord m;
        m.Id = s.Int(0);
        m.To = s.Text(1);
        m.Subject = s.Text(2);
        m.Body = s.Text(3);
        m.PlayFabId = s.Text(4);
        m.Created = DateTime(s.Int(5));
        mails.push_back(std::move(m));
    }
    return mails;
}

}  // namespace Backend::Storage
