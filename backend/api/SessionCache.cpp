/*
 * Keeps validated sessions in memory, spread over shards by the hash of their ticket. Find and Put
 * each pick one shard, lock it and work on that shard alone. Expired entries have no timer: Find
 * drops the one it meets, and Put sweeps its shard once that is full.
 */
#include "backend/api/SessionCache.h"

namespace Backend::Api {

// At least one entry per shard: 65536 gives 4096 each, while a capacity of 10 divides to 0 and
// becomes 1.
SessionCache::SessionCache(size_t capacity) : perShard(capacity / ShardCount > 0 ? capacity / ShardCount : 1) {}

SessionCache::Shard& SessionCache::ShardOf(std::string_view ticketHash) const {
    // The low bits feed the shards' own tables; the shard comes from the high ones.
    return shards[(Hash{}(ticketHash) >> 56) % ShardCount];
}

std::optional<Storage::SessionRecord> SessionCache::Find(std::string_view ticketHash, Utility::DateTime now) const {
    Shard& shard = ShardOf(ticketHash);
    std::lock_guard lock(shard.mutex);
    auto it = shard.sessions.find(ticketHash);
    if (it == shard.sessions.end()) return std::nullopt;
    if (it->second.Expires <= now) {
        shard.sessions.erase(it);
        return std::nullopt;
    }
    return it->second;
}

void SessionCache::Put(const Storage::SessionRecord& session, Utility::DateTime now) {
    if (session.Expires <= now) return;
    Shard& shard = ShardOf(session.TicketHash);
    std::lock_guard lock(shard.mutex);
    // Replacing a known ticket adds no entry, so it evicts nothing.
    if (shard.sessions.size() >= perShard && !shard.sessions.contains(session.TicketHash)) {
        std::erase_if(shard.sessions, [&](const auto& entry) { return entry.second.Expires <= now; });
        if (shard.sessions.size() >= perShard) shard.sessions.clear();
    }
    shard.sessions.insert_or_assign(session.TicketHash, session);
}

size_t SessionCache::Size() const {
    size_t total = 0;
    for (const Shard& shard : shards) {
        std::lock_guard lock(shard.mutex);
        total += shard.sessions.size();
    }
    return total;
}

}  // namespace Backend::Api
