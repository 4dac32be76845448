// The EconomyStore contract: every storage implementation must pass these cases unchanged
// (they run in the storage contract suite, once per registered implementation).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backend/storage/AccountStore.h"
#include "backend/storage/Database.h"
#include "backend/storage/EconomyStore.h"
#include "backend/storage/Transaction.h"
#include "tests/backend/storage/StorageContract.h"

namespace Backend::Testing {
namespace {

using namespace Backend::Storage;
using Utility::DateTime;
using Utility::TimeSpan;

// A fixed instant instead of the current time. The tests add small spans to it where the order of
// dates or an exact boundary matters.
const DateTime StoreT0(2026, 1, 5, 12, 0, 0);

// A test gets its own database from the factory it is run with and reaches the store only inside
// transactions. Checks usually run in a later transaction than the writes, so they see what was
// committed.
class EconomyStoreContract : public ::testing::TestWithParam<StorageFactory> {
protected:
    void SetUp() override {
        // A factory that returns null reports its storage as unavailable. The test is then
        // skipped, not failed, and db stays null.
        db = GetParam().Create();
        if (!db) GTEST_SKIP() << GetParam().Name << " is not available here";
    }
    // Runs body in one read-write transaction and commits. A failed assertion inside body leaves
    // only body, so the commit still happens, and a storage error comes out through the status.
    // Tests that expect such an error call Transact themselves.
    template <typename F>
    void Write(F&& body) {
        StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
            body(tx.Economy());
            return TransactionEnd::Commit;
        });
        ASSERT_TRUE(status.Ok()) << status.Message();
    }
    // The same for checks, in a read-only transaction. Body must not write through the store it is
    // given.
    template <typename F>
    void Read(F&& body) {
        StorageStatus status = db->Transact(TransactionMode::ReadOnly, [&](Transaction& tx) {
            body(tx.Economy());
            return TransactionEnd::Commit;
        });
        ASSERT_TRUE(status.Ok()) << status.Message();
    }

    // Fills in the fields that matter for identity and order, with the item id made from the
    // instance id: "I1" becomes "item_I1". Expiration, uses and bundle contents stay unset, which
    // the round-trip test relies on.
    static ItemInstanceRecord Instance(const std::string& id, DateTime date, int64_t order) {
        ItemInstanceRecord r;
        r.InstanceId = id;
        r.ItemId = "item_" + id;
        r.CatalogVersion = "main";
        r.PurchaseDate = date;
        r.GrantOrder = order;
        return r;
    }

    std::unique_ptr<Database> db;
};

TEST_P(EconomyStoreContract, CurrenciesAreListedByCodeAndReplacedInPlace) {
    // Written as RU, GO, MA and expected back sorted by code as GO, MA, RU, so an implementation
    // cannot simply return the order of insertion.
    Write([](EconomyStore& s) {
        s.PutCurrency({"RU", "Rubies", 100, 0, 0, StoreT0});
        s.PutCurrency({"GO", "Gold", 350, 0, 0, StoreT0});
        s.PutCurrency({"MA", "Mana", 1000, 9600, 1000, StoreT0 + TimeSpan(1)});
    });
    // Writing an existing code replaces the whole record. The display name becomes empty and
    // Created moves to an earlier time, so neither an empty text nor an older date may be ignored.
    Write([](EconomyStore& s) { s.PutCurrency({"RU", "", 5, 1, 2, StoreT0 - TimeSpan(1)}); });
    Read([](EconomyStore& s) {
        std::vector<CurrencyRecord> list = s.ListCurrencies();
        // Still three records: the second write of RU must not add a fourth.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].Code, "GO");
        EXPECT_EQ(list[1].Code, "MA");
        EXPECT_EQ(list[1].RechargeRate, 9600);
        EXPECT_EQ(list[1].Created, StoreT0 + TimeSpan(1));
        auto ru = s.FindCurrency("RU");
        ASSERT_TRUE(ru);
        EXPECT_EQ(ru->DisplayName, "");
        EXPECT_EQ(ru->InitialDeposit, 5);
        EXPECT_EQ(ru->RechargeMax, 2);
        EXPECT_EQ(ru->Created, StoreT0 - TimeSpan(1));
        EXPECT_FALSE(s.FindCurrency("XX"));
    });
    // Both flags start with the opposite of the expected value, so the checks fail if the calls
    // never ran. Deleting a code that is already gone reports false and is no error.
    bool removed = false, again = true;
    Write([&](EconomyStore& s) {
        removed = s.DeleteCurrency("RU");
        again = s.DeleteCurrency("RU");
    });
    EXPECT_TRUE(removed);
    EXPECT_FALSE(again);
}

TEST_P(EconomyStoreContract, CatalogVersionsHaveOneDefaultAndItemsInUploadOrder) {
    // A new database has no versions, and its default is absent rather than an empty name.
    Read([](EconomyStore& s) {
        EXPECT_TRUE(s.ListCatalogVersions().empty());
        EXPECT_FALSE(s.DefaultCatalogVersion());
    });
    Write([](EconomyStore& s) {
        // Putting the same version twice has to be harmless and leave a single entry, as the list
        // below confirms.
        s.PutCatalogVersion("main");
        s.PutCatalogVersion("main");
        s.PutCatalogVersion("beta");
        s.SetDefaultCatalogVersion("main");
        // The number in each record is its position. The items go in with positions 2, 0 and 1 and
        // have to come back as 0, 1, 2.
        s.PutCatalogItem("main", {"z_last", 2, R"({"ItemId":"z_last"})"});
        s.PutCatalogItem("main", {"a_first", 0, R"({"ItemId":"a_first"})"});
        s.PutCatalogItem("main", {"m_mid", 1, R"({"ItemId":"m_mid"})"});
        s.PutCatalogItem("beta", {"a_first", 0, R"({"beta":true})"});
    });
    // Replacing an item in a later transaction keeps its position, so the new document is expected
    // in the middle of the list.
    Write([](EconomyStore& s) { s.PutCatalogItem("main", {"m_mid", 1, R"({"ItemId":"m_mid","v":2})"}); });
    Read([](EconomyStore& s) {
        EXPECT_EQ(s.ListCatalogVersions(), (std::vector<std::string>{"beta", "main"}));
        EXPECT_EQ(s.DefaultCatalogVersion(), "main");
        std::vector<ContentDocumentRecord> items = s.ListCatalogItems("main");
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].Id, "a_first");
        EXPECT_EQ(items[1].Document, R"({"ItemId":"m_mid","v":2})");
        EXPECT_EQ(items[2].Id, "z_last");
        // The id a_first exists in both versions with different documents, so a lookup by id alone
        // would return the wrong one.
        EXPECT_EQ(s.FindCatalogItem("beta", "a_first")->Document, R"({"beta":true})");
        EXPECT_FALSE(s.FindCatalogItem("beta", "m_mid"));
    });
    Write([](EconomyStore& s) {
        // Setting another default replaces the earlier one. The items of "main" are then deleted
        // while "beta", which shares an id with it, has to keep its own.
        s.SetDefaultCatalogVersion("beta");
        s.DeleteCatalogItems("main");
    });
    Read([](EconomyStore& s) {
        EXPECT_EQ(s.DefaultCatalogVersion(), "beta");
        EXPECT_TRUE(s.ListCatalogItems("main").empty());
        EXPECT_EQ(s.ListCatalogItems("beta").size(), 1u);
        EXPECT_EQ(s.ListCatalogVersions().size(), 2u) << "an emptied version still exists";
    });
}

TEST_P(EconomyStoreContract, StoresKeepTheirEntriesAcrossMarketingUpdates) {
    Write([](EconomyStore& s) {
        // Stores are keyed by catalog version and store id together: "MainStore" exists under both
        // "main" and "beta", and only the one under "main" gets entries.
        s.PutStore({"main", "MainStore", R"({"DisplayName":"Store"})"});
        s.PutStore({"main", "Other", ""});
        s.PutStore({"beta", "MainStore", ""});
        s.PutStoreItem("main", "MainStore", {"b", 1, R"({"ItemId":"b"})"});
        s.PutStoreItem("main", "MainStore", {"a", 0, R"({"ItemId":"a"})"});
        s.PutStoreItem("main", "Other", {"c", 0, R"({"ItemId":"c"})"});
    });
    // This second write replaces the marketing data with an empty text. An implementation that
    // deletes the store row and inserts it again could take the entries with it, which the next
    // block would notice.
    Write([](EconomyStore& s) { s.PutStore({"main", "MainStore", ""}); });
    Read([](EconomyStore& s) {
        auto store = s.FindStore("main", "MainStore");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->MarketingData, "");
        std::vector<ContentDocumentRecord> entries = s.ListStoreItems("main", "MainStore");
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Id, "a");
        EXPECT_EQ(entries[1].Id, "b");
        std::vector<StoreRecord> stores = s.ListStores("main");
        // The store of the same name under "beta" must not appear in the list for "main".
        ASSERT_EQ(stores.size(), 2u);
        EXPECT_EQ(stores[0].StoreId, "MainStore");
        EXPECT_FALSE(s.FindStore("main", "Nowhere"));
        EXPECT_TRUE(s.ListStoreItems("beta", "MainStore").empty());
    });
    // Clearing one store must leave the entries of its neighbour in the same catalog version
    // alone.
    Write([](EconomyStore& s) { s.DeleteStoreItems("main", "MainStore"); });
    Read([](EconomyStore& s) {
        EXPECT_TRUE(s.ListStoreItems("main", "MainStore").empty());
        EXPECT_EQ(s.ListStoreItems("main", "Other").size(), 1u);
    });
}

TEST_P(EconomyStoreContract, DropTablesArePerCatalogVersion) {
    Write([](EconomyStore& s) {
        // The tables are written with position 1 before position 0 and are read back by position.
        // The id "pick" is used in both versions to show that they do not share tables.
        s.PutDropTable("main", {"pick", 1, R"({"TableId":"pick"})"});
        s.PutDropTable("main", {"cards", 0, R"({"TableId":"cards"})"});
        s.PutDropTable("beta", {"pick", 0, R"({"beta":1})"});
    });
    // Replaces the table of "main" only. The one under "beta" has to keep its own document.
    Write([](EconomyStore& s) { s.PutDropTable("main", {"pick", 1, R"({"TableId":"pick","v":2})"}); });
    Read([](EconomyStore& s) {
        std::vector<ContentDocumentRecord> tables = s.ListDropTables("main");
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(tables[0].Id, "cards");
        EXPECT_EQ(tables[1].Document, R"({"TableId":"pick","v":2})");
        EXPECT_EQ(s.FindDropTable("beta", "pick")->Document, R"({"beta":1})");
        EXPECT_FALSE(s.FindDropTable("beta", "cards"));
    });
}

TEST_P(EconomyStoreContract, WalletsAndBalancesArePerPlayer) {
    Read([](EconomyStore& s) { EXPECT_FALSE(s.FindWallet("P1")); });
    Write([](EconomyStore& s) {
        // Only P1 gets a wallet. P2 is given a balance without one, which the store has to accept,
        // and a balance must not make a wallet appear.
        s.InsertWallet("P1", StoreT0);
        s.PutBalance("P1", {"MA", 10, StoreT0});
        // This is the largest signed 32-bit number and has to come back unchanged.
        s.PutBalance("P1", {"GO", 2147483647, StoreT0 + TimeSpan(5)});
        s.PutBalance("P2", {"GO", 1, StoreT0});
    });
    // A balance of zero is a stored record and not a missing one, and its recharge anchor is
    // replaced along with the amount.
    Write([](EconomyStore& s) { s.PutBalance("P1", {"MA", 0, StoreT0 + TimeSpan(9)}); });
    Read([](EconomyStore& s) {
        EXPECT_EQ(s.FindWallet("P1"), StoreT0);
        EXPECT_FALSE(s.FindWallet("P2"));
        std::vector<BalanceRecord> balances = s.ListBalances("P1");
        // Two records and not three: the second write for MA replaced the first. They come back by
        // code, GO before MA, although MA was written first.
        ASSERT_EQ(balances.size(), 2u);
        EXPECT_EQ(balances[0].Code, "GO");
        EXPECT_EQ(balances[0].Balance, 2147483647);
        EXPECT_EQ(balances[0].RechargeAnchor, StoreT0 + TimeSpan(5));
        auto mana = s.FindBalance("P1", "MA");
        ASSERT_TRUE(mana);
        EXPECT_EQ(mana->Balance, 0);
        EXPECT_EQ(mana->RechargeAnchor, StoreT0 + TimeSpan(9));
        EXPECT_EQ(s.FindBalance("P2", "GO")->Balance, 1);
        EXPECT_FALSE(s.FindBalance("P2", "MA"));
    });
}

TEST_P(EconomyStoreContract, ItemInstancesRoundTripEveryFieldInGrantOrder) {
    // This record sets the optional fields that Instance leaves out, so a field lost on the way to
    // storage or back shows in the comparison.
    ItemInstanceRecord full = Instance("I2", StoreT0, 1);
    full.ItemClass = "Chest";
    full.DisplayName = "item_chest_name";
    full.Expiration = StoreT0 + TimeSpan(1, 0, 0, 0);
    full.RemainingUses = 0;
    full.UnitCurrency = "GO";
    // This is the largest unsigned 32-bit number. It does not fit a signed 32-bit column, so the
    // price has to be stored in a wider one.
    full.UnitPrice = 4294967295LL;
    full.BundleParent = "I1";
    // The repeated "card" has to survive in its place. Storing the contents as a set would lose
    // one of the two.
    full.BundleContents = {"card", "card", "bag"};
    full.Annotation = "Google Play order GPA.1";
    full.CustomData = R"({"k":"v"})";
    Write([&](EconomyStore& s) {
        // The order is by purchase date first and grant order second. I1 and I2 share a date and
        // are separated by 0 and 1, while I3 comes last because its date is later, although its
        // grant order is 0. I2 also goes in before I1, its bundle parent, so the parent need not
        // exist yet at that moment.
        s.InsertItemInstance("P1", Instance("I3", StoreT0 + TimeSpan(1), 0));
        s.InsertItemInstance("P1", full);
        s.InsertItemInstance("P1", Instance("I1", StoreT0, 0));
        s.InsertItemInstance("P2", Instance("J1", StoreT0, 0));
    });
    Read([&](EconomyStore& s) {
        std::vector<ItemInstanceRecord> items = s.ListItemInstances("P1");
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].InstanceId, "I1");
        EXPECT_EQ(items[1].InstanceId, "I2");
        EXPECT_EQ(items[2].InstanceId, "I3");
        const ItemInstanceRecord& got = items[1];
        EXPECT_EQ(got.ItemId, full.ItemId);
        EXPECT_EQ(got.ItemClass, full.ItemClass);
        EXPECT_EQ(got.DisplayName, full.DisplayName);
        EXPECT_EQ(got.PurchaseDate, full.PurchaseDate);
        EXPECT_EQ(got.Expiration, full.Expiration);
        EXPECT_EQ(got.RemainingUses, std::optional<int64_t>(0)) << "zero uses is not no uses";
        EXPECT_EQ(got.UnitCurrency, full.UnitCurrency);
        EXPECT_EQ(got.UnitPrice, full.UnitPrice);
        EXPECT_EQ(got.BundleParent, full.BundleParent);
        EXPECT_EQ(got.BundleContents, full.BundleContents);
        EXPECT_EQ(got.Annotation, full.Annotation);
        EXPECT_EQ(got.CustomData, full.CustomData);
        // Values that were never set must come back as absent, not as zero or as a default date.
        EXPECT_FALSE(items[0].Expiration);
        EXPECT_FALSE(items[0].RemainingUses);
        EXPECT_TRUE(items[0].BundleContents.empty());
        EXPECT_EQ(s.ListItemInstances("P2").size(), 1u);
    });

    // The update has to clear a field as well as change one: the expiration is removed, the uses
    // go from 0 to 7, and the three bundle contents shrink to one.
    ItemInstanceRecord changed = full;
    changed.RemainingUses = 7;
    changed.Expiration.reset();
    changed.BundleContents = {"one"};
    bool removed = false, foreign = true;
    Write([&](EconomyStore& s) {
        s.UpdateItemInstance("P1", changed);
        removed = s.DeleteItemInstance("P1", "I3");
        // J1 belongs to P2, so deleting it under P1 must report false. The count for P2 in the
        // last block confirms that it is still there.
        foreign = s.DeleteItemInstance("P1", "J1");
    });
    EXPECT_TRUE(removed);
    EXPECT_FALSE(foreign) << "another player's instance is out of reach";
    Read([&](EconomyStore& s) {
        std::vector<ItemInstanceRecord> items = s.ListItemInstances("P1");
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].RemainingUses, 7);
        EXPECT_FALSE(items[1].Expiration);
        EXPECT_EQ(items[1].BundleContents, std::vector<std::string>{"one"});
        EXPECT_EQ(s.ListItemInstances("P2").size(), 1u);
    });
}

TEST_P(EconomyStoreContract, ReceiptsAreKeyedByProviderAndOrder) {
    Read([](EconomyStore& s) { EXPECT_FALSE(s.FindReceipt("GooglePlay", "GPA.1")); });
    Write([](EconomyStore& s) {
        // The same order id is valid under two providers, so the key has to be the pair. Either
        // part alone would make the second insert fail.
        s.InsertReceipt({"GooglePlay", "GPA.1", "P1", "ru_0", StoreT0});
        s.InsertReceipt({"Other", "GPA.1", "P2", "ru_1", StoreT0});
    });
    Read([](EconomyStore& s) {
        auto receipt = s.FindReceipt("GooglePlay", "GPA.1");
        ASSERT_TRUE(receipt);
        EXPECT_EQ(receipt->PlayFabId, "P1");
        EXPECT_EQ(receipt->ItemId, "ru_0");
        EXPECT_EQ(receipt->Redeemed, StoreT0);
        EXPECT_EQ(s.FindReceipt("Other", "GPA.1")->PlayFabId, "P2");
    });
    // Transact is called directly because Write would treat the expected failure as an error of
    // the test. The body asks for a commit, so the refusal has to come back through the status.
    // Player and item differ from the first receipt, yet the provider and order still collide.
    StorageStatus duplicate = db->Transact(TransactionMode::ReadWrite, [](Transaction& tx) {
        tx.Economy().InsertReceipt({"GooglePlay", "GPA.1", "P3", "ru_2", StoreT0});
        return TransactionEnd::Commit;
    });
    EXPECT_FALSE(duplicate.Ok()) << "an order is redeemed once";
    // The refused insert must not have replaced the first receipt, which still belongs to P1.
    Read([](EconomyStore& s) { EXPECT_EQ(s.FindReceipt("GooglePlay", "GPA.1")->PlayFabId, "P1"); });
}

TEST_P(EconomyStoreContract, GateRewardClaimsArePerPlayerAndGateAndOnceEach) {
    Read([](EconomyStore& s) { EXPECT_TRUE(s.ListClaimedGates("P1").empty()); });
    Write([](EconomyStore& s) {
        // P1 claims gate 7 before gate 2 and gets the list back in rising order. Gate 7 is also
        // open to P2, so the key joins player and gate.
        s.InsertGateRewardClaim({"P1", 7, "gohreward_0_1", StoreT0});
        s.InsertGateRewardClaim({"P1", 2, "gohreward_0_0", StoreT0});
        s.InsertGateRewardClaim({"P2", 7, "gohreward_0_2", StoreT0});
    });
    Read([](EconomyStore& s) {
        EXPECT_EQ(s.ListClaimedGates("P1"), (std::vector<int64_t>{2, 7}));
        EXPECT_EQ(s.ListClaimedGates("P2"), (std::vector<int64_t>{7}));
    });
    // A different reward for the same player and gate is still refused, so the item must not be
    // part of the key.
    StorageStatus twice = db->Transact(TransactionMode::ReadWrite, [](Transaction& tx) {
        tx.Economy().InsertGateRewardClaim({"P1", 7, "gohreward_0_2", StoreT0});
        return TransactionEnd::Commit;
    });
    EXPECT_FALSE(twice.Ok()) << "a gate pays one reward per player";
}

TEST_P(EconomyStoreContract, ClientAdditionsAreSummedPerPlayerAndCurrencySinceAnInstant) {
    const TimeSpan hour = TimeSpan::FromHours(1);
    Write([&](EconomyStore& s) {
        s.InsertClientAddition("P1", "GO", StoreT0, 100);
        // These two additions share player, currency and instant, and both have to count. An
        // implementation that uses those three values as a key would lose or refuse one of them.
        s.InsertClientAddition("P1", "GO", StoreT0 + hour, 20);
        s.InsertClientAddition("P1", "GO", StoreT0 + hour, 3);
        s.InsertClientAddition("P1", "MA", StoreT0 + hour, 50);
        s.InsertClientAddition("P2", "GO", StoreT0 + hour, 7);
    });
    Read([&](EconomyStore& s) {
        // The start of the range is inclusive: 100 + 20 + 3 = 123. Starting just after StoreT0
        // drops the 100 and leaves 23.
        EXPECT_EQ(s.SumClientAdditions("P1", "GO", StoreT0), 123) << "the instant itself counts";
        EXPECT_EQ(s.SumClientAdditions("P1", "GO", StoreT0 + TimeSpan(1)), 23);
        EXPECT_EQ(s.SumClientAdditions("P1", "MA", StoreT0), 50);
        EXPECT_EQ(s.SumClientAdditions("P2", "GO", StoreT0), 7);
        // A player with no additions has a sum of 0, so callers need no separate check for missing
        // records.
        EXPECT_EQ(s.SumClientAdditions("P3", "GO", StoreT0), 0);
    });
    // The limit itself is excluded: the 100 at StoreT0 goes, while the additions made exactly at
    // the given instant stay, 20 + 3 for GO and 50 for MA.
    Write([&](EconomyStore& s) { s.DeleteClientAdditionsBefore("P1", StoreT0 + hour); });
    Read([&](EconomyStore& s) {
        // A default DateTime lies before every record here, so these sums cover whatever is left
        // after the deletion.
        EXPECT_EQ(s.SumClientAdditions("P1", "GO", DateTime()), 23);
        EXPECT_EQ(s.SumClientAdditions("P1", "MA", DateTime()), 50);
        EXPECT_EQ(s.SumClientAdditions("P2", "GO", DateTime()), 7) << "other players keep theirs";
    });
}

// What a purchase does to the store: read the balance, check it, write it and an instance.
TEST_P(EconomyStoreContract, ConcurrentDebitsOfOneBalanceNeverSpendACoinTwice) {
    // Ten coins for twenty threads that take one each, so exactly half of them can be served.
    Write([](EconomyStore& s) { s.PutBalance("P1", {"GO", 10, StoreT0}); });
    // The counters are shared by the threads and therefore atomic. Their totals separate payments,
    // refusals for lack of coins, and storage errors.
    std::atomic<int> paid{0}, refused{0}, failed{0}, next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 20; ++i)
        threads.emplace_back([&] {
            bool debited = false;
            StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                // The body may run again if an implementation retries after a conflict. Without
                // this reset, a true left from an abandoned attempt would count as a payment when
                // the retry finds no coins.
                debited = false;
                // Reading and writing belong in one transaction. If two threads could both read 10
                // and both write 9, one coin would pay for two items.
                auto balance = tx.Economy().FindBalance("P1", "GO");
                // A rollback chosen by the body is a normal end and leaves the status OK, which is
                // why it is counted as refused and not as failed.
                if (!balance || balance->Balance < 1) return TransactionEnd::Rollback;
                tx.Economy().PutBalance("P1", {"GO", balance->Balance - 1, StoreT0});
                // The shared counter gives a new instance id on each attempt. A retried attempt
                // takes another number, so the ids may have gaps.
                tx.Economy().InsertItemInstance("P1", Instance("N" + std::to_string(next++), StoreT0, 0));
                debited = true;
                return TransactionEnd::Commit;
            });
            if (!status.Ok())
                ++failed;
            else if (debited)
                ++paid;
            else
                ++refused;
        });
    // The threads use local variables of this test by reference, so they have to finish before the
    // counters are read and the variables go out of scope.
    for (std::thread& t : threads) t.join();
    // Conflicts between the threads have to be resolved inside the store, by waiting or retrying.
    // One that reaches the caller as an error fails the test.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(paid, 10);
    EXPECT_EQ(refused, 10);
    Read([](EconomyStore& s) {
        // The stored state has to agree with the counters: 10 - 10 = 0 coins and one instance for
        // each payment. An extra instance would mean that an undone attempt left something behind.
        EXPECT_EQ(s.FindBalance("P1", "GO")->Balance, 0);
        EXPECT_EQ(s.ListItemInstances("P1").size(), 10u);
    });
}

// Repeats the tests above for each registered factory. The factory's name becomes part of the test
// name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Implementations, EconomyStoreContract, ::testing::ValuesIn(StorageFactories()),
                         [](const ::testing::TestParamInfo<StorageFactory>& info) { return info.param.Name; });

}  // namespace
}  // namespace Backend::Testing
