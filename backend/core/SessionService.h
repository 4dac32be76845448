// SessionService: session tickets (issue, authenticate, expire) and the single-device lease.
//
// Tickets are "<PlayFabId>-<64 hex digits>" (256 random bits from libsodium); only their hash is
// stored. A ticket is valid for BackendSettings::SessionLifetimeSeconds.
//
// The device lease: an account is held by at most one device. A login claim succeeds when no
// device holds the account, the same device holds it, or the holder has not renewed it for
// DeviceLeaseSeconds; a renewal succeeds only for the holder (or when nobody holds it), so a
// device that lost the account learns it on its next renewal. Thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "backend/core/Result.h"
#include "backend/storage/SessionStore.h"

namespace Backend {

namespace Storage {
class Database;
class Transaction;
}  // namespace Storage
class Clock;
struct BackendSettings;

struct IssuedSession {
    std::string SessionTicket;   // give to the client once; never logged or stored
    std::string EntityToken;
    Storage::SessionRecord Record;
};

enum class DeviceClaim { Login, Renewal };

class SessionService {
public:
    SessionService(Storage::Database& database, const Clock& clock, const BackendSettings& settings);

    // Within the caller's (login) transaction.
    IssuedSession IssueSession(Storage::Transaction& tx, std::string_view playFabId,
                               Storage::IdentityProvider provider, std::string_view externalId) const;
    // NotAuthenticated for an empty ticket, InvalidSessionTicket for an unknown or expired one.
    Result<Storage::SessionRecord> Authenticate(std::string_view ticket) const;
    // True when the claim was granted (the device now holds the account).
    Result<bool> ClaimDevice(std::string_view playFabId, std::string_view deviceId, DeviceClaim claim) const;
    // Deletes expired sessions; returns how many.
    Result<int> PurgeExpired() const;

    // Hex BLAKE2b-256 of a ticket or token, the form stored.
    static std::string HashToken(std::string_view token);

private:
    Storage::Database& database;
    const Clock& clock;
    const BackendSettings& settings;
};

}  // namespace Backend
