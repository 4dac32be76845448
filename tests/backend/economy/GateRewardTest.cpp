// Gate rewards on the shipped content: each costs 0 gold, so what bounds them is the gate they
// are claimed for — once per gate and player, only while the gate's schedule lets the game pay
// (open, for a gate wiped out early, or closed; not before it opens, not once it is gone).
#include <atomic>
#include <thread>

#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;
using Utility::TimeSpan;

// The shipped schedule from the import's start (day 0): gate 1 (common) opens on day 0 and is
// destroyed at day 2.5, gate 2 (common) day 1 to 3.5, gate 3 (rare) day 2 to 4.5, gate 4
// (common) day 3 to 5.5. Commons pay gohreward_0_<tier>, rares gohreward_1_<tier>.
class GateRewardTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ImportOptions options;
        options.ContentDir = "content";
        options.ScheduleStart = FixtureStart;
        std::vector<std::string> log;
        Status imported = host->Services().Importer.Import(options, host->Services(), log);
        ASSERT_TRUE(imported.Ok()) << imported.Error().Message;
    }

    // Sessions last a day, so moving the clock logs the players in again.
    void At(double days) { clock.Set(FixtureStart + TimeSpan::FromDays(days)); }
    Player Again(const Player& p, const std::string& device) {
        Player renewed = LoginDevice(device, false);
        EXPECT_EQ(renewed.PlayFabId, p.PlayFabId);
        return renewed;
    }

    Reply Claim(const Player& p, const std::string& reward, int price = 0) {
        return Call("/Client/PurchaseItem",
                    {{"ItemId", reward}, {"VirtualCurrency", "GO"}, {"Price", price}, {"StoreId", "MainStore"}}, p.Ticket);
    }

    int64_t Balance(const Player& p, const std::string& code) {
        Reply r = Call("/Client/GetUserInventory", json::object(), p.Ticket);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Ok() ? r.Data()["VirtualCurrency"].value(code, int64_t{-1}) : -1;
    }
};

TEST_F(GateRewardTest, ARewardIsPaidOncePerOpenGateNotOncePerPurchase) {
    At(1.0 / 24);
    Player p = LoginDevice("dev-a");
    const int64_t rubies = Balance(p, "RU");
    // The best tier (a gate wiped out early) grants rubies: five purchases used to give 5 × 5.
    Reply first = Claim(p, "gohreward_0_2");
    ASSERT_TRUE(first.Ok()) << first.Body.dump();
    EXPECT_EQ(first.Data()["Items"][0]["ItemId"], "gohreward_0_2");
    for (int again = 0; again < 4; ++again) {
        Reply r = Claim(p, "gohreward_0_2");
        EXPECT_EQ(r.Error(), "LimitedEditionItemUnavailable") << r.Body.dump();
        EXPECT_EQ(r.ErrorCode(), 1267);
        EXPECT_NE(r.Body.value("errorMessage", "").find("gohreward_0_2"), std::string::npos) << r.Body.dump();
    }
    EXPECT_EQ(Balance(p, "RU"), rubies + 5);
    EXPECT_EQ(Claim(p, "gohreward_0_0").Error(), "LimitedEditionItemUnavailable") << "another tier of the same gate";
    EXPECT_EQ(Claim(p, "gohreward_1_0").Error(), "LimitedEditionItemUnavailable") << "the first rare gate opens on day 2";

    Player other = LoginDevice("dev-b");
    EXPECT_TRUE(Claim(other, "gohreward_0_1").Ok()) << "each player has their own claim on a gate";
}

TEST_F(GateRewardTest, RewardsFollowTheScheduleAndAClaimTakesTheGateThatGoesFirst) {
    At(-1.0 / 24);
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(Claim(p, "gohreward_0_0").Error(), "LimitedEditionItemUnavailable") << "before the first gate opens";

    // Gates 1 and 2 are both open: the claim takes gate 1, destroyed first, so gate 2 can still
    // be claimed once gate 1 is gone.
    At(1.5);
    p = Again(p, "dev-a");
    ASSERT_TRUE(Claim(p, "gohreward_0_0").Ok());
    At(2.75);
    p = Again(p, "dev-a");
    ASSERT_TRUE(Claim(p, "gohreward_0_1").Ok()) << "gate 2 has closed and still pays";
    EXPECT_EQ(Claim(p, "gohreward_0_1").Error(), "LimitedEditionItemUnavailable") << "gate 4 opens on day 3";
    ASSERT_TRUE(Claim(p, "gohreward_1_2").Ok()) << "gate 3, rare";
    At(3.25);
    p = Again(p, "dev-a");
    EXPECT_TRUE(Claim(p, "gohreward_0_2").Ok()) << "gate 4";

    // A player who never claimed gate 1 cannot once it is destroyed.
    Player late = LoginDevice("dev-late");
    EXPECT_TRUE(Claim(late, "gohreward_0_0").Ok());  // gate 2
    EXPECT_TRUE(Claim(late, "gohreward_0_0").Ok());  // gate 4
    EXPECT_EQ(Claim(late, "gohreward_0_0").Error(), "LimitedEditionItemUnavailable") << "gate 1 is gone";
}

TEST_F(GateRewardTest, ARefusedPurchaseClaimsNoGate) {
    At(0.5);
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(Claim(p, "gohreward_0_0", 1).Error(), "WrongPrice");
    EXPECT_TRUE(Claim(p, "gohreward_0_0").Ok()) << "the gate is still unclaimed";
}

TEST_F(GateRewardTest, ConcurrentClaimsOfOneGateGrantOneReward) {
    At(0.5);
    Player p = LoginDevice("dev-a");
    std::atomic<int> granted{0};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 20; ++i)
        threads.emplace_back([&] {
            Reply r = Claim(p, "gohreward_0_0");
            if (r.Ok())
                ++granted;
            else if (r.Error() != "LimitedEditionItemUnavailable")
                ++unexpected;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(unexpected, 0);
    Reply inventory = Call("/Client/GetUserInventory", json::object(), p.Ticket);
    int owned = 0;
    for (const json& item : inventory.Data()["Inventory"]) owned += item["ItemId"] == "gohreward_0_0";
    EXPECT_EQ(owned, 1);
}

}  // namespace
}  // namespace Backend::Testing
