// Bursts of logins and saves through the core on a real PostgreSQL server, as a game launch or
// a reconnect after an outage brings them: every call must succeed, new devices must get one
// account each, saves must keep every key and count every save, and players who share nothing
// must never make each other rerun.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendHost.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/UserDataService.h"
#include "backend/storage/postgres/PostgresDatabase.h"
#include "tests/backend/postgres/PostgresTestSchema.h"

namespace Backend::Testing {
namespace {

using Storage::PostgresDatabase;
using Storage::UserDataClass;

class PostgresBursts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PostgresTestSchema::Available())
            GTEST_SKIP() << "UMBRAK_TEST_POSTGRES_URL is not set (scripts/with-postgres)";
        schema = std::make_unique<PostgresTestSchema>();
        ASSERT_TRUE(schema->Ready()) << schema->Error();
        std::unique_ptr<PostgresDatabase> opened;
        Storage::StorageStatus status = PostgresDatabase::Open(schema->Url(), opened);
        ASSERT_TRUE(status.Ok()) << status.Message();
        ASSERT_TRUE(opened->Migrate().Ok());
        database = opened.get();
        auto created = BackendHost::Create(std::move(opened), BackendHostOptions{});
        ASSERT_TRUE(created.Ok()) << created.Error().Message;
        host = std::move(created).Value();
    }

    AccountService& Accounts() { return host->Services().Accounts; }
    UserDataService& UserData() { return host->Services().UserData; }
    int64_t Retries() const { return database->Statistics().Retries; }

    // Runs `call(i)` for i in [0, n) on n threads released at the same moment.
    template <typename Call>
    static void AllAtOnce(int n, Call&& call) {
        std::latch start(n);
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                call(i);
            });
        for (std::thread& t : threads) t.join();
    }

    std::string NewPlayer(const std::string& device) {
        auto login = Accounts().LoginWithAndroidDeviceId(device, true);
        EXPECT_TRUE(login.Ok()) << login.Error().Message;
        return login.Ok() ? login.Value().Account.PlayFabId : "";
    }

    std::unique_ptr<PostgresTestSchema> schema;
    PostgresDatabase* database = nullptr;  // owned by host
    std::unique_ptr<BackendHost> host;
};

TEST_F(PostgresBursts, NewDeviceLoginsAllSucceedWithOneAccountPerDevice) {
    // 64 devices log in once each, and 4 more devices 4 times each, all at once.
    constexpr int distinct = 64;
    constexpr int shared = 4;
    constexpr int perShared = 4;
    constexpr int threads = distinct + shared * perShared;
    auto deviceOf = [&](int i) {
        return i < distinct ? "burst-" + std::to_string(i) : "shared-" + std::to_string((i - distinct) % shared);
    };
    std::vector<std::string> errors(threads);
    std::vector<std::string> players(threads);
    std::vector<bool> created(threads);
    AllAtOnce(threads, [&](int i) {
        auto login = Accounts().LoginWithAndroidDeviceId(deviceOf(i), true);
        if (!login.Ok()) {
            errors[i] = login.Error().Message;
            return;
        }
        players[i] = login.Value().Account.PlayFabId;
        created[i] = login.Value().NewlyCreated;
    });

    std::map<std::string, std::set<std::string>> accountsOf;  // device → player ids it was given
    std::map<std::string, int> creationsOf;
    for (int i = 0; i < threads; ++i) {
        EXPECT_EQ(errors[i], "") << deviceOf(i);
        accountsOf[deviceOf(i)].insert(players[i]);
        creationsOf[deviceOf(i)] += created[i] ? 1 : 0;
    }
    for (const auto& [device, accounts] : accountsOf) {
        EXPECT_EQ(accounts.size(), 1u) << device;
        EXPECT_EQ(creationsOf[device], 1) << device;
    }
    EXPECT_EQ(schema->QueryAsAdmin("SELECT COUNT(*) FROM accounts"), std::to_string(distinct + shared));
    EXPECT_EQ(schema->QueryAsAdmin("SELECT COUNT(*) FROM identities"), std::to_string(distinct + shared));
    EXPECT_EQ(schema->QueryAsAdmin("SELECT COUNT(*) FROM sessions"), std::to_string(threads));
}

TEST_F(PostgresBursts, PlayersWhoShareNothingNeverMakeEachOtherRerun) {
    constexpr int players = 64;
    constexpr int savesEach = 3;
    std::vector<std::string> errors(players);
    std::vector<std::string> ids(players);
    int64_t before = Retries();
    AllAtOnce(players, [&](int i) {
        auto login = Accounts().LoginWithAndroidDeviceId("solo-" + std::to_string(i), true);
        if (!login.Ok()) {
            errors[i] = "login: " + login.Error().Message;
            return;
        }
        ids[i] = login.Value().Account.PlayFabId;
    });
    EXPECT_EQ(Retries() - before, 0) << "first logins of distinct devices";

    before = Retries();
    AllAtOnce(players, [&](int i) {
        for (int n = 0; n < savesEach && errors[i].empty(); ++n) {
            UserDataUpdate update;
            for (int k = 0; k < 5; ++k) update.Data["slot" + std::to_string(k)] = std::string(2048, char('a' + n));
            auto saved = UserData().Update(ids[i], UserDataClass::Data, update);
            if (!saved.Ok()) errors[i] = "save: " + saved.Error().Message;
        }
    });
    EXPECT_EQ(Retries() - before, 0) << "saves of distinct players";
    for (int i = 0; i < players; ++i) {
        EXPECT_EQ(errors[i], "") << i;
        auto view = UserData().Get(ids[i], ids[i], UserDataClass::Data, std::nullopt, std::nullopt);
        ASSERT_TRUE(view.Ok());
        EXPECT_EQ(view.Value().DataVersion, uint32_t{savesEach}) << i;
        EXPECT_EQ(view.Value().Entries.size(), 5u) << i;
    }
}

TEST_F(PostgresBursts, ConcurrentSavesOfOnePlayerKeepEveryKeyAndCountEverySave) {
    std::string player = NewPlayer("one-player");
    ASSERT_FALSE(player.empty());
    constexpr int threads = 8;
    constexpr int savesEach = 4;
    std::vector<std::string> errors(threads);
    AllAtOnce(threads, [&](int t) {
        for (int n = 0; n < savesEach; ++n) {
            // Each save adds a key of its own, rewrites a shared one and removes its previous key's
            // twin, so a lost or half-applied save shows as a missing or leftover key.
            UserDataUpdate update;
            update.Data["t" + std::to_string(t) + "-" + std::to_string(n)] = "v";
            update.Data["t" + std::to_string(t) + "-scratch-" + std::to_string(n)] = "x";
            update.Data["last"] = std::to_string(t);
            if (n > 0) update.KeysToRemove.push_back("t" + std::to_string(t) + "-scratch-" + std::to_string(n - 1));
            auto saved = UserData().Update(player, UserDataClass::Data, update);
            if (!saved.Ok()) {
                errors[t] = saved.Error().Message;
                return;
            }
        }
    });
    for (const std::string& e : errors) EXPECT_EQ(e, "");

    auto view = UserData().Get(player, player, UserDataClass::Data, std::nullopt, std::nullopt);
    ASSERT_TRUE(view.Ok());
    EXPECT_EQ(view.Value().DataVersion, uint32_t{threads * savesEach});
    std::set<std::string> keys;
    for (const auto& entry : view.Value().Entries) keys.insert(entry.Key);
    std::set<std::string> expected{"last"};
    for (int t = 0; t < threads; ++t) {
        for (int n = 0; n < savesEach; ++n) expected.insert("t" + std::to_string(t) + "-" + std::to_string(n));
        expected.insert("t" + std::to_string(t) + "-scratch-" + std::to_string(savesEach - 1));
    }
    EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace Backend::Testing
