// RateLimiter: a token bucket per caller (player id, or client address before login).
//
// Each bucket holds up to `perMinute` requests and refills at perMinute/60 per second, so a
// caller may burst a minute's worth and then keeps the steady rate. Time comes from the
// backend's Clock. Buckets idle for a minute are forgotten. The limit is per process: behind a
// load balancer each server counts on its own. Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Backend {
class Clock;
}

namespace Backend::Api {

class RateLimiter {
public:
    RateLimiter(int perMinute, const Clock& clock);

    // nullopt when the request may go ahead; otherwise the whole seconds to wait.
    std::optional<int> Acquire(std::string_view key);

private:
    struct Bucket {
        double Tokens = 0;
        int64_t LastTicks = 0;
    };
    struct Shard {
        std::mutex Mutex;
        std::unordered_map<std::string, Bucket> Buckets;
        int64_t LastSweepTicks = 0;
    };

    double capacity;
    double perTick;
    const Clock& clock;
    std::array<Shard, 16> shards;
};

}  // namespace Backend::Api
