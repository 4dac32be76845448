/*
 * Stores login sessions and per-player device leases as rows, turning records into bound
 * parameters and result columns back into records. Lookups and the expiry purge use Run because
 * they need an answer, while the insert and the upsert use Queue and return before any failure is
 * known. Where a player id is at hand, it goes to anchors before the statement is built.
 */
#include "backend/storage/postgres/PostgresSessionStore.h"

#include "backend/storage/postgres/PostgresStatement.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"

namespace Backend::Storage {

using Utility::DateTime;

void PostgresSessionStore::InsertSession(const SessionRecord& r) {
    anchors.Player(r.PlayFabId);
    PostgresStatement s(connection,
                        "INSERT INTO sessions (ticket_hash, entity_token_hash, playfab_id, login_provider, "
                        "login_external_id, created, expires) VALUES ($1, $2, $3, $4, $5, $6, $7)");
    s.Bind(r.TicketHash).Bind(r.EntityTokenHash).Bind(r.PlayFabId).Bind(ToString(r.LoginProvider));
    s.Bind(r.LoginExternalId).Bind(r.Created.Ticks()).Bind(r.Expires.Ticks());
    s.Queue();
}

std::optional<SessionRecord> PostgresSessionStore::FindSession(std::string_view ticketHash) {
    // The column order here fixes the indices 0 to 6 read below, so both must change together.
    // Expiry is not tested: a row past its time is still returned until it is deleted.
    PostgresStatement s(connection,
                        "SELECT ticket_hash, entity_token_hash, playfab_id, login_provider, login_external_id, "
                        "created, expires FROM sessions WHERE ticket_hash = $1");
    s.Bind(ticketHash);
    if (s.Run() == 0) return std::nullopt;
    SessionRecord r;
    r.TicketHash = s.Text(0, 0);
    r.EntityTokenHash = s.Text(0, 1);
    r.PlayFabId = s.Text(0, 2);
    // Provider text that does not parse falls back to PlayFab rather than failing the lookup.
    r.LoginProvider = ParseIdentityProvider(s.Text(0, 3)).value_or(IdentityProvider::PlayFab);
    r.LoginExternalId = s.Text(0, 4);
    r.Created = DateTime(s.Int(0, 5));
    r.Expires = DateTime(s.Int(0, 6));
    return r;
}

int PostgresSessionStore::DeleteExpiredSessions(DateTime now, int limit) {
    // PostgreSQL's DELETE has no LIMIT, so the subquery picks the batch. With limit 2 and five
    // expired rows, successive calls return 2, 2 and 1.
    PostgresStatement s(connection,
                        "DELETE FROM sessions WHERE ticket_hash IN "
                        "(SELECT ticket_hash FROM sessions WHERE expires <= $1 LIMIT $2)");
    s.Bind(now.Ticks()).Bind(int64_t{limit});
    return s.Run();
}

std::optional<DeviceLeaseRecord> PostgresSessionStore::FindDeviceLease(std::string_view playFabId) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT playfab_id, device_id, claimed_at FROM device_leases WHERE playfab_id = $1");
    s.Bind(playFabId);
    if (s.Run() == 0) return std::nullopt;
    return DeviceLeaseRecord{s.Text(0, 0), s.Text(0, 1), DateTime(s.Int(0, 2))};
}

void PostgresSessionStore::PutDeviceLease(const DeviceLeaseRecord& lease) {
    anchors.Player(lease.PlayFabId);
    // The conflict target keeps one lease per player: a claim from a second device overwrites the
    // device and time of the first.
    PostgresStatement s(connection,
                        "INSERT INTO device_leases (playfab_id, device_id, claimed_at) VALUES ($1, $2, $3) "
                        "ON CONFLICT (playfab_id) DO UPDATE SET device_id = excluded.device_id, "
                        "claimed_at = excluded.claimed_at");
    s.Bind(lease.PlayFabId).Bind(lease.DeviceId).Bind(lease.ClaimedAt.Ticks());
    s.Queue();
}

}  // namespace Backend::Storage
