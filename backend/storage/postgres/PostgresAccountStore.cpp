/*
 * Keeps accounts, their login identities and outgoing mail in PostgreSQL, using the connection of
 * the current transaction. Each method binds its values in placeholder order, then either runs the
 * statement at once because it needs the answer, or queues it to travel with a later statement or
 * the commit. Rows become records by column position, so a SELECT list and its reader must change
 * together. Account and identity methods also report the player or display name they touched to
 * the shared anchors, before the query when it is already known and after it when only the row
 * reveals it.
 */
#include "backend/storage/postgres/PostgresAccountStore.h"

#include "backend/storage/postgres/PostgresStatement.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"

namespace Backend::Storage {

namespace {

using Utility::DateTime;

// Column numbers follow SELECT_ACCOUNT, from 0 for playfab_id to 9 for banned. A new column is
// safest at the end of that list, since one in the middle shifts the numbers after it.
AccountRecord ReadAccount(const PostgresStatement& s, int row) {
    AccountRecord a;
    a.PlayFabId = s.Text(row, 0);
    a.TitlePlayerAccountId = s.Text(row, 1);
    a.Created = DateTime(s.Int(row, 2));
    // A NULL last_login leaves LastLogin unset, which keeps it apart from a real time.
    if (!s.IsNull(row, 3)) a.LastLogin = DateTime(s.Int(row, 3));
    a.Origination = s.Text(row, 4);
    a.DisplayName = s.Text(row, 5);
    a.Username = s.Text(row, 6);
    a.Email = s.Text(row, 7);
    a.PasswordHash = s.Text(row, 8);
    // PostgreSQL sends a boolean in text form as "t" or "f", although BindAccount writes it as
    // "true" or "false".
    a.Banned = s.Text(row, 9) == "t";
    return a;
}

IdentityRecord ReadIdentity(const PostgresStatement& s, int row) {
    IdentityRecord r;
    // A provider name that does not parse is read as CustomId, so one unknown row does not make
    // the whole read fail.
    r.Provider = ParseIdentityProvider(s.Text(row, 0)).value_or(IdentityProvider::CustomId);
    r.ExternalId = s.Text(row, 1);
    r.PlayFabId = s.Text(row, 2);
    r.Name = s.Text(row, 3);
    r.Email = s.Text(row, 4);
    r.LinkedAt = DateTime(s.Int(row, 5));
    r.LastUsed = DateTime(s.Int(row, 6));
    return r;
}

// Turns an absent time into an absent number, which BindOrNull can store as NULL.
std::optional<int64_t> Ticks(const std::optional<DateTime>& t) {
    return t ? std::optional<int64_t>(t->Ticks()) : std::nullopt;
}

// Runs the statement and reads only row 0, so the WHERE clause should match at most one account.
std::optional<AccountRecord> FirstAccount(PostgresStatement& s) {
    if (s.Run() == 0) return std::nullopt;
    return ReadAccount(s, 0);
}

// Binds $1 to $10 in the order shared by InsertAccount and UpdateAccount. UPDATE uses $1 in its
// WHERE clause and the rest in SET, so a new column needs a change here and in both statements.
void BindAccount(PostgresStatement& s, const AccountRecord& a) {
    s.Bind(a.PlayFabId).Bind(a.TitlePlayerAccountId).Bind(a.Created.Ticks()).BindOrNull(Ticks(a.LastLogin));
    s.Bind(a.Origination).BindOrNull(a.DisplayName).BindOrNull(a.Username).BindOrNull(a.Email);
    s.BindOrNull(a.PasswordHash).Bind(a.Banned ? "true" : "false");
}

}  // namespace

// A macro, so that each WHERE clause joins it as one literal at compile time. The space at the end
// separates the table name from WHERE, and the leading "SELECT " keeps
// PostgresConnection::RunPrepared from counting the statement as a write.
#define SELECT_ACCOUNT                                                                                          \
    "SELECT playfab_id, title_player_account_id, created, last_login, origination, display_name, username, " \
    "email, password_hash, banned FROM accounts "

std::optional<AccountRecord> PostgresAccountStore::FindAccount(std::string_view playFabId) {
    // Reported before the query, so the player is anchored even when no account is found.
    anchors.Player(playFabId);
    PostgresStatement s(connection, SELECT_ACCOUNT "WHERE playfab_id = $1");
    s.Bind(playFabId);
    return FirstAccount(s);
}

// Passes the account through unchanged. A search without a match reports nothing, because there is
// no player id to report.
std::optional<AccountRecord> PostgresAccountStore::Anchored(std::optional<AccountRecord> account) {
    if (account) anchors.Player(account->PlayFabId);
    return account;
}

std::optional<AccountRecord> PostgresAccountStore::FindAccountByUsername(std::string_view username) {
    PostgresStatement s(connection, SELECT_ACCOUNT "WHERE username = $1");
    s.Bind(username);
    return Anchored(FirstAccount(s));
}

std::optional<AccountRecord> PostgresAccountStore::FindAccountByEmail(std::string_view email) {
    PostgresStatement s(connection, SELECT_ACCOUNT "WHERE email = $1");
    s.Bind(email);
    return Anchored(FirstAccount(s));
}

// The anchor is the name itself, since the result may hold several players or none. Oldest
// accounts come first, and equal times are ordered by id in byte order, whatever the database
// locale. With limit 2 and accounts created at 10, 10 and 20, the two from 10 are returned.
std::vector<AccountRecord> PostgresAccountStore::FindAccountsByDisplayName(std::string_view displayName, int limit) {
    anchors.DisplayName(displayName);
    PostgresStatement s(connection,
                        SELECT_ACCOUNT "WHERE display_name = $1 ORDER BY created, playfab_id COLLATE \"C\" LIMIT $2");
    s.Bind(displayName).Bind(int64_t{limit});
    std::vector<AccountRecord> accounts;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) accounts.push_back(ReadAccount(s, row));
    return accounts;
}

void PostgresAccountStore::InsertAccount(const AccountRecord& a) {
    anchors.Player(a.PlayFabId);
    PostgresStatement s(connection,
                        "INSERT INTO accounts (playfab_id, title_player_account_id, created, last_login, origination, "
                        "display_name, username, email, password_hash, banned) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)");
    BindAccount(s, a);
    // No answer is awaited here, so a duplicate key surfaces as a Conflict from a later statement
    // or the commit.
    s.Queue();
}

// Overwrites every column except the id, so the caller must pass a complete record, not just the
// changed fields.
void PostgresAccountStore::UpdateAccount(const AccountRecord& a) {
    anchors.Player(a.PlayFabId);
    PostgresStatement s(connection,
                        "UPDATE accounts SET title_player_account_id = $2, created = $3, last_login = $4, "
                        "origination = $5, display_name = $6, username = $7, email = $8, password_hash = $9, "
                        "banned = $10 WHERE playfab_id = $1");
    BindAccount(s, a);
    // Run rather than Queue, because the row count is needed to detect a missing account. Earlier
    // queued writes are sent first, so an account inserted in the same transaction is found.
    if (s.Run() != 1) throw StorageError(StorageErrorKind::Internal, "UpdateAccount: no account " + a.PlayFabId);
}

std::optional<IdentityRecord> PostgresAccountStore::FindIdentity(IdentityProvider provider,
                                                                 std::string_view externalId) {
    PostgresStatement s(connection,
                        "SELECT provider, external_id, playfab_id, name, email, linked_at, last_used FROM identities "
                        "WHERE provider = $1 AND external_id = $2");
    s.Bind(ToString(provider)).Bind(externalId);
    if (s.Run() == 0) return std::nullopt;
    IdentityRecord identity = ReadIdentity(s, 0);
    anchors.Player(identity.PlayFabId);
    return identity;
}

// Sorted by the stored provider name, not the enum number, then by link time; the external id
// settles ties.
std::vector<IdentityRecord> PostgresAccountStore::ListIdentities(std::string_view playFabId) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT provider, external_id, playfab_id, name, email, linked_at, last_used FROM identities "
                        "WHERE playfab_id = $1 ORDER BY provider COLLATE \"C\", linked_at, external_id COLLATE \"C\"");
    s.Bind(playFabId);
    std::vector<IdentityRecord> identities;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) identities.push_back(ReadIdentity(s, row));
    return identities;
}

// An identity is unique by provider and external id. Putting an existing pair replaces its other
// columns, including the owner and linked_at, so a caller that only refreshes LastUsed must carry
// over the old LinkedAt.
void PostgresAccountStore::PutIdentity(const IdentityRecord& r) {
    anchors.Player(r.PlayFabId);
    PostgresStatement s(connection,
                        "INSERT INTO identities (provider, external_id, playfab_id, name, email, linked_at, last_used) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (provider, external_id) DO UPDATE SET "
                        "playfab_id = excluded.playfab_id, name = excluded.name, email = excluded.email, "
                        "linked_at = excluded.linked_at, last_used = excluded.last_used");
    s.Bind(ToString(r.Provider)).Bind(r.ExternalId).Bind(r.PlayFabId).Bind(r.Name).Bind(r.Email);
    s.Bind(r.LinkedAt.Ticks()).Bind(r.LastUsed.Ticks());
    s.Queue();
}

// RETURNING hands back the owner of the deleted row, so the player can be anchored without a
// separate lookup. No row means nothing was linked, and the result is false.
bool PostgresAccountStore::DeleteIdentity(IdentityProvider provider, std::string_view externalId) {
    PostgresStatement s(connection,
                        "DELETE FROM identities WHERE provider = $1 AND external_id = $2 RETURNING playfab_id");
    s.Bind(ToString(provider)).Bind(externalId);
    if (s.Run() == 0) return false;
    anchors.Player(s.Text(0, 0));
    return true;
}

// The mail is written in the caller's transaction, so a rollback discards it together with the
// other changes. The id is left to the database.
void PostgresAccountStore::AppendOutboxMail(const OutboxMailRecord& mail) {
    PostgresStatement s(connection,
                        "INSERT INTO outbox_mail (recipient, subject, body, playfab_id, created) "
                        "VALUES ($1, $2, $3, $4, $5)");
    s.Bind(mail.To).Bind(mail.Subject).Bind(mail.Body).Bind(mail.PlayFabId).Bind(mail.Created.Ticks());
    s.Queue();
}

// Highest id first, so a small limit shows the latest entries.
std::vector<OutboxMailRecord> PostgresAccountStore::ListOutboxMail(int limit) {
    PostgresStatement s(connection,
                        "SELECT id, recipient, subject, body, playfab_id, created FROM outbox_mail "
                        "ORDER BY id DESC LIMIT $1");
    s.Bind(int64_t{limit});
    std::vector<OutboxMailRecord> mails;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) {
        OutboxMailRecord m;
        m.Id = s.Int(row, 0);
        m.To = s.Text(row, 1);
        m.Subject = s.Text(row, 2);
        m.Body = s.Text(row, 3);
        m.PlayFabId = s.Text(row, 4);
        m.Created = DateTime(s.Int(row, 5));
        mails.push_back(std::move(m));
    }
    return mails;
}

}  // namespace Backend::Storage
