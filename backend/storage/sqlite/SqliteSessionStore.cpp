/*
 * Keeps login sessions and per-player device leases as rows, with one SQL statement per call on
 * the connection the store was built with. Records are written by numbered parameters and read
 * back by column position, so each SELECT list and the code reading it must keep the same order.
 * Times are stored as tick counts, which lets expiry be compared as plain integers in SQL.
 */
#include "backend/storage/sqlite/SqliteSessionStore.h"

#include "backend/storage/sqlite/SqliteConnection.h"

namespace Backend::Storage {

using Utility::DateTime;

void SqliteSessionStore::InsertSession(const SessionRecord& r) {
    SqliteStatement s(connection,
                      "INSERT INTO sessions (ticket_hash, entity_token_hash, playfab_id, login_provider, "
                      "login_external_id, created, expires) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.Bind(1, r.TicketHash).Bind(2, r.EntityTokenHash).Bind(3, r.PlayFabId).Bind(4, ToString(r.LoginProvider));
    s.Bind(5, r.LoginExternalId).Bind(6, r.Created.Ticks()).Bind(7, r.Expires.Ticks());
    s.Run();
}

// Expiry is not checked here: a session past its Expires is still returned until
// DeleteExpiredSessions removes it.
std::optional<SessionRecord> SqliteSessionStore::FindSession(std::string_view ticketHash) {
    SqliteStatement s(connection,
                      "SELECT ticket_hash, entity_token_hash, playfab_id, login_provider, login_external_id, created, "
                      "expires FROM sessions WHERE ticket_hash = ?1");
    s.Bind(1, ticketHash);
    if (!s.Step()) return std::nullopt;
    SessionRecord r;
    r.TicketHash = s.Text(0);
    r.EntityTokenHash = s.Text(1);
    r.PlayFabId = s.Text(2);
    // Provider text that does not parse reads as PlayFab instead of failing the lookup.
    r.LoginProvider = ParseIdentityProvider(s.Text(3)).value_or(IdentityProvider::PlayFab);
    r.LoginExternalId = s.Text(4);
    r.Created = DateTime(s.Int(5));
    r.Expires = DateTime(s.Int(6));
    return r;
}

// The limit sits in a subquery because SQLite accepts LIMIT directly on DELETE only when built
// with that option. A session expiring exactly at now is included, and the result is the number of
// rows removed.
int SqliteSessionStore::DeleteExpiredSessions(DateTime now, int limit) {
    SqliteStatement s(connection,
                      "DELETE FROM sessions WHERE ticket_hash IN "
                      "(SELECT ticket_hash FROM sessions WHERE expires <= ?1 LIMIT ?2)");
    s.Bind(1, now.Ticks()).Bind(2, int64_t{limit});
    return s.Run();
}

std::optional<DeviceLeaseRecord> SqliteSessionStore::FindDeviceLease(std::string_view playFabId) {
    SqliteStatement s(connection, "SELECT playfab_id, device_id, claimed_at FROM device_leases WHERE playfab_id = ?1");
    s.Bind(1, playFabId);
    if (!s.Step()) return std::nullopt;
    return DeviceLeaseRecord{s.Text(0), s.Text(1), DateTime(s.Int(2))};
}

// A player holds at most one lease: a second claim overwrites the device and the claim time,
// without comparing them to the old ones.
void SqliteSessionStore::PutDeviceLease(const DeviceLeaseRecord& lease) {
    SqliteStatement s(connection,
                      "INSERT INTO device_leases (playfab_id, device_id, claimed_at) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (playfab_id) DO UPDATE SET device_id = excluded.device_id, "
                      "claimed_at = excluded.claimed_at");
    s.Bind(1, lease.PlayFabId).Bind(2, lease.DeviceId).Bind(3, lease.ClaimedAt.Ticks());
    s.Run();
}

}  // namespace Backend::Storage
