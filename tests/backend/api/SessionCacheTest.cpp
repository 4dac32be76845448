// The entry point's cache of validated sessions: what it hands back and when it stops.
#include <gtest/gtest.h>

#include <string>

#include "backend/api/SessionCache.h"

namespace Backend::Api {
namespace {

const Utility::DateTime Now(2026, 1, 7, 10, 0, 0);

Storage::SessionRecord Session(int n, Utility::DateTime expires) {
    Storage::SessionRecord record;
    record.TicketHash = "hash-" + std::to_string(n);
    record.PlayFabId = "player-" + std::to_string(n);
    record.LoginExternalId = "device-" + std::to_string(n);
    record.Created = Now;
    record.Expires = expires;
    return record;
}

TEST(SessionCacheTest, ReturnsTheRecordOfItsOwnHashUntilItExpires) {
    SessionCache cache;
    Utility::DateTime expires = Now + Utility::TimeSpan::FromSeconds(60);
    cache.Put(Session(1, expires), Now);
    cache.Put(Session(2, expires), Now);
    auto one = cache.Find("hash-1", Now);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->PlayFabId, "player-1");
    EXPECT_EQ(one->LoginExternalId, "device-1");
    EXPECT_EQ(cache.Find("hash-2", Now)->PlayFabId, "player-2");
    EXPECT_FALSE(cache.Find("hash-3", Now));
    EXPECT_FALSE(cache.Find("hash-1", expires));  // expiry is exclusive, as in the database lookup
    EXPECT_FALSE(cache.Find("hash-1", Now));      // and an expired entry is gone
    cache.Put(Session(4, Now), Now);               // already expired: not kept
    EXPECT_FALSE(cache.Find("hash-4", Now - Utility::TimeSpan::FromSeconds(1)));
}

TEST(SessionCacheTest, StaysWithinItsCapacityAndKeepsAnsweringRightly) {
    SessionCache cache(64);
    Utility::DateTime soon = Now + Utility::TimeSpan::FromSeconds(10);
    Utility::DateTime later = Now + Utility::TimeSpan::FromSeconds(3600);
    for (int n = 0; n < 1000; ++n) cache.Put(Session(n, n % 2 ? later : soon), Now);
    EXPECT_LE(cache.Size(), 64u);
    // Whatever was dropped is simply absent (looked up again); what is there is right.
    int found = 0;
    for (int n = 0; n < 1000; ++n)
        if (auto hit = cache.Find("hash-" + std::to_string(n), Now)) {
            ++found;
            EXPECT_EQ(hit->PlayFabId, "player-" + std::to_string(n));
        }
    EXPECT_GT(found, 0);
    // Once the short sessions have expired, a full shard makes room from them first.
    Utility::DateTime afterwards = soon + Utility::TimeSpan::FromSeconds(1);
    for (int n = 1000; n < 1064; ++n) cache.Put(Session(n, later), afterwards);
    EXPECT_LE(cache.Size(), 64u);
    EXPECT_EQ(cache.Find("hash-1063", afterwards)->PlayFabId, "player-1063");
}

}  // namespace
}  // namespace Backend::Api
