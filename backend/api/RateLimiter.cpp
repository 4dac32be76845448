/*
 * Charges a caller's token bucket, first refilling it for the time since its last request, so no
 * timer is needed. Keys are hashed over shards, each with its own lock, so callers in different
 * shards do not wait for one another. A refused request takes no token.
 */
#include "backend/api/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "backend/core/Clock.h"

namespace Backend::Api {

using Utility::TimeSpan;

RateLimiter::RateLimiter(int perMinute, const Clock& clock)
    : capacity(perMinute), perTick(perMinute / static_cast<double>(TimeSpan::TicksPerMinute)), clock(clock) {}

std::optional<int> RateLimiter::Acquire(std::string_view key) {
    int64_t now = clock.Now().Ticks();
    Shard& shard = shards[std::hash<std::string_view>{}(key) % shards.size()];
    std::lock_guard lock(shard.Mutex);
    if (now - shard.LastSweepTicks > TimeSpan::TicksPerMinute) {
        // A bucket idle for a minute is full again: forgetting it changes nothing.
        for (auto it = shard.Buckets.begin(); it != shard.Buckets.end();) {
            if (now - it->second.LastTicks >= TimeSpan::TicksPerMinute)
                it = shard.Buckets.erase(it);
            else
                ++it;
        }
        shard.LastSweepTicks = now;
    }
    auto [it, inserted] = shard.Buckets.try_emplace(std::string(key), Bucket{capacity, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        // now was read before the lock was taken, so another thread may have stored a later time;
        // the clamp keeps that from removing tokens.
        int64_t elapsed = std::max<int64_t>(0, now - bucket.LastTicks);
        bucket.Tokens = std::min(capacity, bucket.Tokens + static_cast<double>(elapsed) * perTick);
        bucket.LastTicks = now;
    }
    if (bucket.Tokens >= 1.0) {
        bucket.Tokens -= 1.0;
        return std::nullopt;
    }
    // At perMinute 6 with 0.4 tokens left, the missing 0.6 takes 6 seconds.
    double waitTicks = (1.0 - bucket.Tokens) / perTick;
    return std::max(1, static_cast<int>(std::ceil(waitTicks / TimeSpan::TicksPerSecond)));
}

}  // namespace Backend::Api
