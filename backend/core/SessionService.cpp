/*
 * Issues and checks session tickets, decides which device holds an account, and purges expired
 * sessions. The plain ticket and entity token go out only in what IssueSession returns; the store
 * gets their hashes, so Authenticate hashes the ticket it is given and looks that up. IssueSession
 * joins the caller's transaction, and the other database operations open their own. Those read the
 * clock before the transaction, so work that is run again judges by the same instant.
 */
#include "backend/core/SessionService.h"

#include "backend/core/BackendSettings.h"
#include "backend/core/Clock.h"
#include "backend/core/Crypto.h"
#include "backend/core/InTransaction.h"
#include "backend/storage/SessionStore.h"
#include "backend/storage/Transaction.h"

namespace Backend {

using Storage::TransactionMode;
using Utility::TimeSpan;

SessionService::SessionService(Storage::Database& database, const Clock& clock, const BackendSettings& settings)
    : database(database), clock(clock), settings(settings) {}

std::string SessionService::HashToken(std::string_view token) { return Crypto::Digest(token); }

IssuedSession SessionService::IssueSession(Storage::Transaction& tx, std::string_view playFabId,
                                           Storage::IdentityProvider provider, std::string_view externalId) const {
    IssuedSession issued;
    // The id prefix is a convenience for operators reading client logs; the 256 random bits are
    // what makes the ticket unguessable.
    issued.SessionTicket = std::string(playFabId) + "-" + Crypto::RandomHex(32);
    issued.EntityToken = Crypto::RandomHex(32);
    Utility::DateTime now = clock.Now();
    Storage::SessionRecord& r = issued.Record;
    // The hash covers the whole ticket, prefix included, so Authenticate finds the session only
    // from the exact text issued here.
    r.TicketHash = HashToken(issued.SessionTicket);
    r.EntityTokenHash = HashToken(issued.EntityToken);
    r.PlayFabId = std::string(playFabId);
    r.LoginProvider = provider;
    r.LoginExternalId = std::string(externalId);
    r.Created = now;
    r.Expires = now + TimeSpan::FromSeconds(settings.SessionLifetimeSeconds);
    tx.Sessions().InsertSession(r);
    return issued;
}

Result<Storage::SessionRecord> SessionService::Authenticate(std::string_view ticket) const {
    if (ticket.empty()) return CoreError(ErrorKind::NotAuthenticated, "Missing X-Authorization session ticket");
    std::string hash = HashToken(ticket);
    Utility::DateTime now = clock.Now();
    return InTransaction<Storage::SessionRecord>(
        database, TransactionMode::ReadOnly, [&](Storage::Transaction& tx) -> Result<Storage::SessionRecord> {
            auto session = tx.Sessions().FindSession(hash);
            // The expiry instant itself is already too late: with a lifetime of 3600 s, a ticket
            // issued at 12:00:00 is refused from 13:00:00 on. Unknown and expired tickets give the
            // same error.
            if (!session || session->Expires <= now)
                return CoreError(ErrorKind::InvalidSessionTicket, "Session ticket is not valid");
            return *session;
        });
}

Result<bool> SessionService::ClaimDevice(std::string_view playFabId, std::string_view deviceId,
                                         DeviceClaim claim) const {
    Utility::DateTime now = clock.Now();
    TimeSpan lease = TimeSpan::FromSeconds(settings.DeviceLeaseSeconds);
    // Lookup and write share one read-write transaction, so the decision and the new lease are
    // committed together.
    return InTransaction<bool>(database, TransactionMode::ReadWrite, [&](Storage::Transaction& tx) -> Result<bool> {
        auto holder = tx.Sessions().FindDeviceLease(playFabId);
        bool granted;
        if (!holder || holder->DeviceId == deviceId) {
            granted = true;
        } else if (claim == DeviceClaim::Login) {
            // A holder that stopped renewing (app closed, phone off) loses the account.
            granted = now - holder->ClaimedAt >= lease;
        } else {
            // Another device took the account since this one last claimed it: tell it so.
            granted = false;
        }
        // A granted claim restarts the lease at `now`, for the present holder too, which is how
        // renewals keep it alive. A refused claim leaves the holder's lease as it was.
        if (granted) tx.Sessions().PutDeviceLease({std::string(playFabId), std::string(deviceId), now});
        return granted;
    });
}

Result<int> SessionService::PurgeExpired() const {
    Utility::DateTime now = clock.Now();
    int total = 0;
    // In slices, so a large purge never holds the write lock for long.
    for (;;) {
        Result<int> slice = InTransaction<int>(database, TransactionMode::ReadWrite, [&](Storage::Transaction& tx) {
            return Result<int>(tx.Sessions().DeleteExpiredSessions(now, 1000));
        });
        // Slices committed earlier stay deleted when a later one fails; the caller then gets the
        // error, not the partial total.
        if (!slice) return slice;
        total += slice.Value();
        // A short slice means nothing is left: 2300 expired sessions go in slices of 1000, 1000
        // and 300, and exactly 2000 need a third, empty one.
        if (slice.Value() < 1000) return total;
    }
}

}  // namespace Backend
