// SessionStore: session tickets and the per-account device lease.
//
// Used only inside Database::Transact. Tickets are never stored: only a hash of each, so a copy
// of the database does not hand out live sessions. Failures throw StorageError.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/storage/StorageTypes.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {

struct SessionRecord {
    std::string TicketHash;             // hex digest of the session ticket; unique
    std::string EntityTokenHash;        // hex digest of the entity token issued with it
    std::string PlayFabId;
    IdentityProvider LoginProvider = IdentityProvider::AndroidDevice;
    std::string LoginExternalId;        // the device, custom id, … used to log in; empty for PlayFab
    Utility::DateTime Created;
    Utility::DateTime Expires;
};

// Which device currently holds the account's session (one device at a time).
struct DeviceLeaseRecord {
    std::string PlayFabId;
    std::string DeviceId;
    Utility::DateTime ClaimedAt;        // the holder's last successful claim
};

class SessionStore {
public:
    virtual ~SessionStore() = default;

    // Precondition: no session with this TicketHash exists.
    virtual void InsertSession(const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> FindSession(std::string_view ticketHash) = 0;
    // Removes up to `limit` sessions with Expires <= now; returns how many were removed.
    virtual int DeleteExpiredSessions(Utility::DateTime now, int limit) = 0;

    virtual std::optional<DeviceLeaseRecord> FindDeviceLease(std::string_view playFabId) = 0;
    // Inserts or replaces the lease of lease.PlayFabId.
    virtual void PutDeviceLease(const DeviceLeaseRecord& lease) = 0;
};

}  // namespace Backend::Storage
