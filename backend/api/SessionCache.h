// SessionCache: the sessions this process has already validated, by ticket hash, so a call with
// a live ticket needs no database round trip before its own work.
//
// Sound because a session record never changes once issued and is only ever deleted after it
// has expired: a cached record is exactly what the database would return until its Expires,
// on this node or any other sharing the database. Find checks the expiry against the caller's
// clock like the database lookup does. Bounded: a full shard drops its expired entries, or all
// of them when none has expired (later calls simply look their sessions up again).
//
// Thread-safe; the entries are split over shards with a lock each, so concurrent requests of
// different players rarely wait on each other.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/storage/SessionStore.h"
#include "engine/core/DateTime.h"

namespace Backend::Api {

class SessionCache {
public:
    explicit SessionCache(size_t capacity = 65536);

    // The cached session of this ticket hash while it is live at `now`; nullopt otherwise.
    std::optional<Storage::SessionRecord> Find(std::string_view ticketHash, Utility::DateTime now) const;
    void Put(const Storage::SessionRecord& session, Utility::DateTime now);
    size_t Size() const;

private:
    static constexpr size_t ShardCount = 16;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, Storage::SessionRecord, Hash, std::equal_to<>> sessions;
    };
    Shard& ShardOf(std::string_view ticketHash) const;

    size_t perShard;
    mutable std::array<Shard, ShardCount> shards;
};

}  // namespace Backend::Api
