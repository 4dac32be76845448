// The groups of the shipped store "MainStore" as the backend serves it: the game's client on the
// embedded backend (a SQLite file in a temp directory, the content imported at a fixed date).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/core/Clock.h"
#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "economy/groups/StoreGroups.h"
#include "engine/core/MainThreadQueue.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace Economy {
namespace {

using InGameData::Testing::Outcome;
using InGameData::Testing::Pump;
using Utility::DateTime;

// The content's schedule starts at the import, so the launch offer runs from here for 30 days.
const DateTime ImportDate(2026, 3, 2, 9, 30);

// The store is fetched once for the whole suite and then only read. SetUpTestSuite logs in, asks
// for the store and keeps a copy of the answer, and each test builds fresh StoreGroups over that
// copy for the level and times it needs. Everything shared is static because the suite-level setup
// has no test object to put it in.
class MainStoreGroupsTest : public ::testing::Test {
protected:
    // An ASSERT that fails here leaves this function early with mainStore still null, which is
    // what SetUp checks. The queue and the clock are handed over as a reference and a raw pointer,
    // so both have to be created before the client and outlive it.
    static void SetUpTestSuite() {
        directory = new InGameData::Testing::TempDirectory();
        clock = new Backend::ManualClock(ImportDate);
        queue = new Engine::MainThreadQueue();
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = directory->Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        options.ClockOverride = clock;
        auto client = std::make_unique<InGameData::BackendClient>(
            std::make_unique<InGameData::EmbeddedTransport>(options), *queue, InGameData::BackendClientSettings{});

        Outcome<InGameData::LoginResult> login;
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = "groups-device";
        request.CreateAccount = true;
        // The answer comes back through the queue, so login.Value may be read only after Pump has
        // run.
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        Pump(*queue, login);
        ASSERT_TRUE(login.Value) << (login.Error ? login.Error->ErrorMessage : "");

        Outcome<InGameData::GetStoreItemsResult> store;
        InGameData::GetStoreItemsRequest storeRequest;
        storeRequest.StoreId = "MainStore";
        client->GetStoreItems(storeRequest, store.OnSuccess(), store.OnError());
        Pump(*queue, store);
        ASSERT_TRUE(store.Value) << (store.Error ? store.Error->ErrorMessage : "");
        // The answer belongs to the local Outcome, so it is copied to the heap to last until
        // TearDownTestSuite.
        mainStore = new InGameData::GetStoreItemsResult(*store.Value);
        // The backend goes here, while its clock, its queue and its data directory still exist.
        // The tests need only the copied store.
        client.reset();
    }

    // Runs after a failed setup too. Deleting a pointer that is still null does nothing, so no
    // checks are needed.
    static void TearDownTestSuite() {
        delete mainStore;
        delete queue;
        delete clock;
        delete directory;
    }

    // Without this a failed load would make every test dereference a null mainStore in Groups().
    // The setup has already reported the failure, so the tests are skipped and not failed again.
    void SetUp() override {
        if (mainStore == nullptr) GTEST_SKIP() << "the store could not be loaded";
    }

    // Mind the argument order: this helper takes the game date before the device time, while
    // StoreGroups takes the device time first. The game date picks the daily number and the device
    // time decides the dated offers. The default device time is one day after the import, when the
    // launch offer is open. The entries point into mainStore, which outlives each test.
    static StoreGroups Groups(int level, DateTime gameDate, DateTime deviceNow = ImportDate.AddDays(1)) {
        std::vector<const InGameData::StoreItem*> entries;
        for (const auto& item : mainStore->Store) entries.push_back(&item);
        return StoreGroups(entries, level, deviceNow, gameDate);
    }

    static inline InGameData::Testing::TempDirectory* directory = nullptr;
    static inline Backend::ManualClock* clock = nullptr;
    static inline Engine::MainThreadQueue* queue = nullptr;
    static inline InGameData::GetStoreItemsResult* mainStore = nullptr;
};

TEST_F(MainStoreGroupsTest, DailyDealsStayTheSameThroughADayAndChangeOnTheNextUtcDay) {
    const DateTime day(2026, 3, 5);
    // The lambda returns its vector by value, so the list survives the temporary StoreGroups it
    // was read from.
    const auto dealsAt = [](DateTime at) { return Groups(0, at).GetItemsInGroup("DailyDeals"); };
    const std::vector<std::string> morning = dealsAt(day.AddSeconds(1));
    EXPECT_EQ(dealsAt(day.AddHours(12)), morning);
    EXPECT_EQ(dealsAt(day.AddDays(1).AddSeconds(-1)), morning);

    // Over a month the deals of consecutive days differ at least once, and each day's pair is
    // one card and one pack of two different demons.
    int changes = 0;
    // Empty only before the first day, which therefore counts as no change. Thirty days give at
    // most 29 changes.
    std::vector<std::string> previous;
    for (int d = 0; d < 30; ++d) {
        const std::vector<std::string> deals = dealsAt(day.AddDays(d));
        // Must stay an ASSERT, as the next lines index both entries.
        ASSERT_EQ(deals.size(), 2u) << "day " << d;
        EXPECT_EQ(deals[0].rfind("demoncard_", 0), 0u) << deals[0];
        EXPECT_EQ(deals[1].rfind("demonpack_", 0), 0u) << deals[1];
        // Both prefixes, "demoncard_" and "demonpack_", are 10 characters long, so substr(10)
        // leaves the demon's number: "demoncard_7" and "demonpack_7" would both give "7" and fail.
        EXPECT_NE(deals[0].substr(10), deals[1].substr(10)) << "the card and the pack of one demon on day " << d;
        if (!previous.empty() && deals != previous) ++changes;
        previous = deals;
    }
    EXPECT_GT(changes, 20);
    EXPECT_NE(dealsAt(day.AddDays(1)), morning) << "the next UTC day keeps this day's deals";
}

TEST_F(MainStoreGroupsTest, TheDailyNumberFollowsTheGameClock) {
    const DateTime day(2026, 3, 5, 8, 0);
    // StartingTime is static and would leak into other tests, so it is put back right after the
    // construction. The groups are read only after that, so they have to rest on the date taken
    // while constructing.
    Gameplay::GameTurnManager::StartingTime = day;
    std::vector<const InGameData::StoreItem*> entries;
    for (const auto& item : mainStore->Store) entries.push_back(&item);
    StoreGroups fromClock(entries, 0, ImportDate.AddDays(1));
    Gameplay::GameTurnManager::StartingTime = DateTime();
    EXPECT_EQ(fromClock.GetItemsInGroup("DailyDeals"), Groups(0, day).GetItemsInGroup("DailyDeals"));
}

TEST_F(MainStoreGroupsTest, TheDailyChestGrowsWithThePlayerLevelAndSpecialOffersFollowLevelAndDate) {
    struct Case {
        int level;
        const char* chest;
        std::vector<std::string> offersInLaunchMonth;
    };
    // The levels sit on both sides of each step: 5 and 6 for the second chest, 11 and 12 for the
    // third. The newcomer bundle gives way to the veteran one at level 6 as well.
    const Case cases[] = {
        {0, "dailychest_0_0", {"bundle_newcomer", "bundle_launch", "bundle_goldrush"}},
        {5, "dailychest_0_0", {"bundle_newcomer", "bundle_launch", "bundle_goldrush"}},
        {6, "dailychest_0_1", {"bundle_veteran", "bundle_launch", "bundle_goldrush"}},
        {11, "dailychest_0_1", {"bundle_veteran", "bundle_launch", "bundle_goldrush"}},
        {12, "dailychest_0_2", {"bundle_veteran", "bundle_launch", "bundle_goldrush"}},
        {17, "dailychest_0_2", {"bundle_veteran", "bundle_launch", "bundle_goldrush"}},
    };
    const DateTime gameDate = ImportDate.AddDays(2);
    for (const Case& c : cases) {
        // Not const, because asking for a group can add its name to the object.
        StoreGroups groups = Groups(c.level, gameDate);
        EXPECT_EQ(groups.GetItemsInGroup("DailyChest"), std::vector<std::string>{c.chest}) << "level " << c.level;
        EXPECT_EQ(groups.GetItemsInGroup("SpecialOffers"), c.offersInLaunchMonth) << "level " << c.level;
    }

    // The launch offer shows strictly inside its 30 days from the import, by the device's clock.
    struct DateCase {
        DateTime deviceNow;
        bool launch;
    };
    // The import is 2026-03-02 09:30, so the offer ends on 2026-04-01 09:30. Both end points count
    // as outside: hidden at the import, shown one second later, hidden again at exactly 30 days.
    const DateCase dates[] = {
        {ImportDate, false},
        {ImportDate.AddSeconds(1), true},
        {ImportDate.AddDays(29), true},
        {ImportDate.AddDays(30), false},
        {ImportDate.AddDays(45), false},
    };
    for (const DateCase& d : dates) {
        // The level and the game date stay fixed, so a change in the result can come only from the
        // device time.
        StoreGroups groups = Groups(3, gameDate, d.deviceNow);
        const auto& offers = groups.GetItemsInGroup("SpecialOffers");
        const bool launch = std::find(offers.begin(), offers.end(), "bundle_launch") != offers.end();
        EXPECT_EQ(launch, d.launch) << d.deviceNow.ToString();
    }
}

TEST_F(MainStoreGroupsTest, EveryTabShowsACardAtEveryLevelAndTheFlowsKeepTheirOrder) {
    for (int level = 0; level <= 17; ++level) {
        // The date moves along with the level, so the 18 rounds also try 18 different days of
        // daily numbers. The device time keeps its default inside the launch offer.
        StoreGroups groups = Groups(level, ImportDate.AddDays(level));
        for (const char* tab : {"DailyDeals", "SpecialOffers", "Chests", "Rubies", "Resources"})
            EXPECT_FALSE(groups.GetItemsInGroup(tab).empty()) << tab << " at level " << level;
        const auto& road = groups.GetItemsInGroup("TrophyRoad");
        // Guards the call to front(), which is undefined on an empty list.
        ASSERT_FALSE(road.empty());
        EXPECT_EQ(road.front(), "trophyroad_1");
    }
    // Entries without custom data (gifts, gate rewards) are in no group.
    StoreGroups groups = Groups(0, ImportDate);
    // Only names from the list itself are asked for, so the lookups add no group while the loop
    // runs over it.
    for (const std::string& group : groups.GetGroups()) {
        const auto& items = groups.GetItemsInGroup(group);
        EXPECT_EQ(std::find(items.begin(), items.end(), "StarterPack"), items.end()) << group;
    }
}

}  // namespace
}  // namespace Economy
