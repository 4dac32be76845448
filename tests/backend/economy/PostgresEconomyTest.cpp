// The purchase and currency races on PostgreSQL, where concurrent transactions conflict and
// are retried instead of queueing (skipped without UMBRAK_TEST_POSTGRES_URL; scripts/with-postgres
// sets it).
#include <atomic>
#include <thread>

#include "tests/backend/economy/EconomyFixture.h"
#include "tests/backend/postgres/PostgresTestSchema.h"

namespace Backend::Testing {
namespace {

class PostgresEconomyTest : public EconomyFixture {
protected:
    void SetUp() override {
        std::string error;
        std::unique_ptr<Storage::Database> database = OpenPostgresTestDatabase(&error);
        if (!database) {
            if (PostgresTestSchema::Available()) FAIL() << "test PostgreSQL database: " << error;
            GTEST_SKIP() << "no PostgreSQL test server";
        }
        BackendHostOptions options;
        options.Settings = settings;
        options.ClockOverride = &clock;
        options.MigrateOnOpen = true;
        auto created = BackendHost::Create(std::move(database), options);
        ASSERT_TRUE(created.Ok()) << created.Error().Message;
        host = std::move(created).Value();
        UploadEconomy();
    }

    // Runs `call` from 50 threads at once; returns how many succeeded. Every other reply must be
    // a refusal (`refused`).
    template <typename Call, typename Refused>
    int Race(Call&& call, Refused&& refused) {
        std::atomic<int> ok{0};
        std::vector<std::string> unexpected(50);
        std::vector<std::thread> threads;
        for (int i = 0; i < 50; ++i)
            threads.emplace_back([&, i] {
                Reply r = call();
                if (r.Ok() && !r.Data().contains("Error"))
                    ++ok;
                else if (!refused(r))
                    unexpected[i] = r.Body.dump();
            });
        for (std::thread& t : threads) t.join();
        for (const std::string& u : unexpected) EXPECT_EQ(u, "");
        return ok;
    }
};

TEST_F(PostgresEconomyTest, FiftyConcurrentPurchasesWithFundsForTenSellExactlyTen) {
    Player p = LoginDevice("dev-a");
    auto insufficient = [](const Reply& r) { return r.Error() == "InsufficientFunds"; };
    EXPECT_EQ(Race([&] { return Buy(p, "token", "GO", 10); }, insufficient), 10);
    EXPECT_EQ(Balance(p, "GO"), 0);
    EXPECT_EQ(Count(p, "token"), 10);
}

TEST_F(PostgresEconomyTest, FiftyConcurrentSubtractionsNeverGoBelowZero) {
    Player p = LoginDevice("dev-a");
    auto insufficient = [](const Reply& r) {
        return r.Ok() && r.Data()["Error"]["Message"].get<std::string>().starts_with("Insufficient funds");
    };
    int ok = Race([&] { return Cloud(p, "SubtractVirtualCurrency", {{"Amount", 10}, {"CurrencyId", "GO"}}); },
                  insufficient);
    EXPECT_EQ(ok, 10);
    EXPECT_EQ(Balance(p, "GO"), 0);
}

// The daily cap reads the additions of the last 24 hours and adds one: concurrent additions
// must not each see room that only one of them has.
TEST_F(PostgresEconomyTest, FiftyConcurrentAdditionsNeverPassTheDailyCap) {
    Player p = LoginDevice("dev-a");
    auto overLimit = [](const Reply& r) {
        return r.Ok() && r.Data()["Error"]["Message"].get<std::string>().find("in 24 hours") != std::string::npos;
    };
    int ok = Race([&] { return Cloud(p, "AddVirtualCurrency", {{"Amount", 50'000}, {"CurrencyId", "GO"}}); }, overLimit);
    EXPECT_EQ(ok, 10);
    EXPECT_EQ(Balance(p, "GO"), 100 + 500'000);
}

}  // namespace
}  // namespace Backend::Testing
