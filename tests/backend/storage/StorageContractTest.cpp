// The storage contract: every Database implementation must pass these cases unchanged.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "backend/storage/AccountStore.h"
#include "backend/storage/Database.h"
#include "backend/storage/SessionStore.h"
#include "backend/storage/StatisticStore.h"
#include "backend/storage/TitleDataStore.h"
#include "backend/storage/Transaction.h"
#include "backend/storage/UserDataStore.h"
#include "tests/backend/storage/StorageContract.h"

namespace Backend::Testing {
namespace {

using namespace Backend::Storage;
using Utility::DateTime;
using Utility::TimeSpan;

// Runs each case against each registered database factory, using only Database and the stores
// reached through a Transaction. The fixture obtains a database in SetUp, and its Write and Read
// helpers wrap a case's steps in committed transactions. Cases usually write in one transaction
// and check in a later one, so what they see has been committed and not just buffered. Cases that
// expect a failure or a rollback call Transact directly, because the helpers treat a failed status
// as a test failure. Times are fixed offsets from T0, which keeps the results independent of the
// clock.
const DateTime T0(2026, 1, 5, 12, 0, 0);

// GoogleTest builds a new fixture for each case and factory, so cases share no data as long as the
// factory returns an empty database.
class StorageContract : public ::testing::TestWithParam<StorageFactory> {
protected:
    void SetUp() override {
        db = GetParam().Create();
        // A skip in SetUp also keeps the test body from running, so the cases can use db without
        // checking it for null.
        if (!db) GTEST_SKIP() << GetParam().Name << " is not available here";
    }

    // Runs `body` in a read-write transaction that commits; fails the test on a storage error.
    template <typename F>
    void Write(F&& body) {
        // The body returns nothing and the wrapper supplies the Commit. A failed ASSERT inside the
        // body leaves only the body, so the transaction still commits.
        StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
            body(tx);
            return TransactionEnd::Commit;
        });
        // ASSERT_TRUE returns from Write, not from the case that called it; the case is marked as
        // failed but continues with its next statement.
        ASSERT_TRUE(status.Ok()) << status.Message();
    }
    // The read-only counterpart of Write, with the same handling of errors and of assertions
    // inside the body.
    template <typename F>
    void Read(F&& body) {
        StorageStatus status = db->Transact(TransactionMode::ReadOnly, [&](Transaction& tx) {
            body(tx);
            return TransactionEnd::Commit;
        });
        ASSERT_TRUE(status.Ok()) << status.Message();
    }

    // Builds a minimal account whose second id is derived from the first, so "A1" gets "TA1" and
    // two accounts never clash there. Display name, username, email and last login keep their
    // defaults, which lets cases check how unset fields are stored.
    static AccountRecord Account(const std::string& id) {
        AccountRecord a;
        a.PlayFabId = id;
        a.TitlePlayerAccountId = "T" + id;
        a.Created = T0;
        a.Origination = "Android";
        return a;
    }

    std::unique_ptr<Database> db;
};

TEST_P(StorageContract, MigrationsAreIdempotentAndLeaveNothingPending) {
    ASSERT_TRUE(db->Migrate().Ok());
    // The list starts with a bogus entry, so the call must replace the contents of the vector;
    // appending nothing would leave it non-empty.
    std::vector<MigrationInfo> pending{{99, "x"}};
    ASSERT_TRUE(db->PendingMigrations(pending).Ok());
    EXPECT_TRUE(pending.empty());
}

TEST_P(StorageContract, AccountsRoundTripAndAreFoundByEachKey) {
    AccountRecord a = Account("A1");
    a.LastLogin = T0 + TimeSpan(0, 1, 0, 0);
    a.DisplayName = "Ann";
    a.Username = "ann";
    a.Email = "ann@example.com";
    a.PasswordHash = "$argon2id$…";
    a.Banned = true;
    Write([&](Transaction& tx) {
        tx.Accounts().InsertAccount(a);
        // B2 is stored with no username or email. It checks that unset fields come back unset, and
        // it is the account that a lookup by empty username could wrongly match.
        tx.Accounts().InsertAccount(Account("B2"));
    });
    Read([&](Transaction& tx) {
        auto byId = tx.Accounts().FindAccount("A1");
        ASSERT_TRUE(byId);
        EXPECT_EQ(byId->TitlePlayerAccountId, "TA1");
        EXPECT_EQ(byId->Created, T0);
        EXPECT_EQ(byId->LastLogin, a.LastLogin);
        EXPECT_EQ(byId->Origination, "Android");
        EXPECT_EQ(byId->DisplayName, "Ann");
        EXPECT_EQ(byId->PasswordHash, a.PasswordHash);
        EXPECT_TRUE(byId->Banned);
        EXPECT_EQ(tx.Accounts().FindAccountByUsername("ann")->PlayFabId, "A1");
        EXPECT_EQ(tx.Accounts().FindAccountByEmail("ann@example.com")->PlayFabId, "A1");
        ASSERT_EQ(tx.Accounts().FindAccountsByDisplayName("Ann", 5).size(), 1u);
        auto plain = tx.Accounts().FindAccount("B2");
        ASSERT_TRUE(plain);
        EXPECT_FALSE(plain->LastLogin);
        EXPECT_EQ(plain->Username, "");
        EXPECT_FALSE(tx.Accounts().FindAccount("nobody"));
        // B2 does have an empty username, but empty means "none" here and must not work as a
        // lookup key.
        EXPECT_FALSE(tx.Accounts().FindAccountByUsername(""));
    });
}

TEST_P(StorageContract, UpdateAccountReplacesEveryField) {
    Write([&](Transaction& tx) { tx.Accounts().InsertAccount(Account("A1")); });
    AccountRecord changed = Account("A1");
    changed.DisplayName = "New";
    changed.Username = "user";
    changed.LastLogin = T0;
    Write([&](Transaction& tx) { tx.Accounts().UpdateAccount(changed); });
    // The second update clears the display name and keeps the username. An empty string must
    // therefore overwrite "New" and not be taken as "leave unchanged".
    changed.DisplayName = "";
    Write([&](Transaction& tx) { tx.Accounts().UpdateAccount(changed); });
    Read([&](Transaction& tx) {
        auto a = tx.Accounts().FindAccount("A1");
        EXPECT_EQ(a->DisplayName, "");
        EXPECT_EQ(a->Username, "user");
        // The lookup by name has to follow the update as well, so the old name no longer finds the
        // account.
        EXPECT_TRUE(tx.Accounts().FindAccountsByDisplayName("New", 5).empty());
    });
}

TEST_P(StorageContract, DuplicateUsernameFailsTheTransactionAndKeepsNothingOfIt) {
    AccountRecord first = Account("A1");
    first.Username = "same";
    Write([&](Transaction& tx) { tx.Accounts().InsertAccount(first); });
    AccountRecord second = Account("B2");
    second.Username = "same";
    StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
        // This write is valid by itself and comes before the failing insert. It must disappear
        // too, which shows that the whole transaction is discarded and not just the statement that
        // failed.
        tx.TitleData().SetTitleData(TitleDataScope::Public, "k", std::string("v"));
        tx.Accounts().InsertAccount(second);
        return TransactionEnd::Commit;
    });
    // Only the status of Transact is checked, so an implementation may detect the duplicate at the
    // insert or at the commit.
    EXPECT_FALSE(status.Ok());
    Read([&](Transaction& tx) {
        EXPECT_FALSE(tx.Accounts().FindAccount("B2"));
        EXPECT_TRUE(tx.TitleData().GetTitleData(TitleDataScope::Public, std::nullopt).empty());
    });
}

TEST_P(StorageContract, IdentitiesMoveBetweenAccountsAndAreListedPerAccount) {
    Write([&](Transaction& tx) {
        tx.Accounts().InsertAccount(Account("A1"));
        tx.Accounts().InsertAccount(Account("B2"));
        // An identity is keyed by provider and external id together. A1 gets two Android devices,
        // while B2 reuses "dev-1" under Facebook without replacing A1's entry.
        tx.Accounts().PutIdentity({IdentityProvider::AndroidDevice, "dev-1", "A1", "", "", T0, T0});
        tx.Accounts().PutIdentity({IdentityProvider::AndroidDevice, "dev-2", "A1", "", "", T0, T0});
        tx.Accounts().PutIdentity({IdentityProvider::Facebook, "dev-1", "B2", "Bo", "bo@x", T0, T0});
    });
    Read([&](Transaction& tx) {
        EXPECT_EQ(tx.Accounts().ListIdentities("A1").size(), 2u);
        auto fb = tx.Accounts().FindIdentity(IdentityProvider::Facebook, "dev-1");
        ASSERT_TRUE(fb);  // same external id, other provider: a different identity
        EXPECT_EQ(fb->PlayFabId, "B2");
        EXPECT_EQ(fb->Name, "Bo");
        EXPECT_EQ(fb->Email, "bo@x");
    });
    Write([&](Transaction& tx) {
        // Putting an existing key again replaces its record, owner included. "dev-2" moves from A1
        // to B2, so A1's list shrinks from 2 to 1.
        tx.Accounts().PutIdentity({IdentityProvider::AndroidDevice, "dev-2", "B2", "", "", T0, T0 + TimeSpan(1, 0, 0, 0)});
    });
    Read([&](Transaction& tx) {
        EXPECT_EQ(tx.Accounts().ListIdentities("A1").size(), 1u);
        auto moved = tx.Accounts().FindIdentity(IdentityProvider::AndroidDevice, "dev-2");
        EXPECT_EQ(moved->PlayFabId, "B2");
        EXPECT_EQ(moved->LastUsed, T0 + TimeSpan(1, 0, 0, 0));
    });
    // Both flags start at the opposite of the expected result, so a callback that never ran could
    // not pass the checks.
    bool removed = false, removedAgain = true;
    Write([&](Transaction& tx) {
        removed = tx.Accounts().DeleteIdentity(IdentityProvider::AndroidDevice, "dev-2");
        removedAgain = tx.Accounts().DeleteIdentity(IdentityProvider::AndroidDevice, "dev-2");
    });
    EXPECT_TRUE(removed);
    EXPECT_FALSE(removedAgain);
}

TEST_P(StorageContract, OutboxListsNewestFirst) {
    Write([&](Transaction& tx) {
        // All three mails carry the same time T0, so the order can only come from the order of
        // insertion, not from the timestamp.
        for (int i = 0; i < 3; ++i)
            tx.Accounts().AppendOutboxMail({0, "p@x", "s" + std::to_string(i), "body", "A1", T0});
    });
    Read([&](Transaction& tx) {
        // With s0, s1 and s2 stored, a limit of 2 must keep the newest two, s2 and s1, and drop
        // the oldest.
        auto mails = tx.Accounts().ListOutboxMail(2);
        ASSERT_EQ(mails.size(), 2u);
        EXPECT_EQ(mails[0].Subject, "s2");
        EXPECT_EQ(mails[1].Subject, "s1");
        EXPECT_GT(mails[0].Id, mails[1].Id);
    });
}

TEST_P(StorageContract, SessionsAreFoundByHashAndExpiredOnesPurgedUpToTheLimit) {
    Write([&](Transaction& tx) {
        // Session h0 expires at T0, h1 one hour later, h2 after two hours and h3 after three,
        // which gives the purge below a cutoff that falls exactly on h2.
        for (int i = 0; i < 4; ++i) {
            SessionRecord s{"h" + std::to_string(i), "e", "A1", IdentityProvider::CustomId, "c1", T0,
                            T0 + TimeSpan(0, i, 0, 0)};
            tx.Sessions().InsertSession(s);
        }
    });
    Read([&](Transaction& tx) {
        auto s = tx.Sessions().FindSession("h2");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->LoginProvider, IdentityProvider::CustomId);
        EXPECT_EQ(s->LoginExternalId, "c1");
        EXPECT_EQ(s->Expires, T0 + TimeSpan(0, 2, 0, 0));
        EXPECT_FALSE(tx.Sessions().FindSession("nope"));
    });
    int removed = 0;
    // Expired at T0+2h: h0, h1, h2 (expiry is inclusive); the limit leaves one of them.
    Write([&](Transaction& tx) { removed = tx.Sessions().DeleteExpiredSessions(T0 + TimeSpan(0, 2, 0, 0), 2); });
    // Three sessions qualify but the limit is 2. Which of them remains is left open; only the
    // count is part of the contract.
    EXPECT_EQ(removed, 2);
    Write([&](Transaction& tx) { removed = tx.Sessions().DeleteExpiredSessions(T0 + TimeSpan(0, 2, 0, 0), 10); });
    // The repeated call picks up the one left over, so a caller can purge in batches until fewer
    // rows than the limit are removed.
    EXPECT_EQ(removed, 1);
    // h3 expires an hour after the cutoff and must survive both purges.
    Read([&](Transaction& tx) { EXPECT_TRUE(tx.Sessions().FindSession("h3")); });
}

TEST_P(StorageContract, DeviceLeaseIsReplacedInPlace) {
    Write([&](Transaction& tx) { tx.Sessions().PutDeviceLease({"A1", "Android_one", T0}); });
    // The lease is keyed by player, not by device. A claim from a second device five minutes later
    // overwrites the first one, so a single lease remains.
    Write([&](Transaction& tx) { tx.Sessions().PutDeviceLease({"A1", "Android_two", T0 + TimeSpan(0, 0, 5, 0)}); });
    Read([&](Transaction& tx) {
        auto lease = tx.Sessions().FindDeviceLease("A1");
        ASSERT_TRUE(lease);
        EXPECT_EQ(lease->DeviceId, "Android_two");
        EXPECT_EQ(lease->ClaimedAt, T0 + TimeSpan(0, 0, 5, 0));
        EXPECT_FALSE(tx.Sessions().FindDeviceLease("B2"));
    });
}

TEST_P(StorageContract, TitleDataRevisionGrowsExactlyWhenDataChanges) {
    struct Step {
        const char* what;
        std::optional<std::string> value;
        bool changed;
    };
    // The steps build on each other and must stay in this order. Starting at 0, the revision goes
    // 1, 1, 2, 3, 4, 4. An empty string is a stored value and counts as a change from "2", whereas
    // nullopt deletes the key.
    const Step steps[] = {
        {"new key", "1", true},        {"same value", "1", false},       {"other value", "2", true},
        {"empty value", "", true},     {"delete", std::nullopt, true},   {"delete missing", std::nullopt, false},
    };
    int64_t revision = 0;
    Read([&](Transaction& tx) { revision = tx.TitleData().GetTitleDataRevision(TitleDataScope::Public); });
    EXPECT_EQ(revision, 0);
    for (const Step& step : steps) {
        bool changed = false;
        int64_t after = 0;
        Write([&](Transaction& tx) {
            changed = tx.TitleData().SetTitleData(TitleDataScope::Public, "k", step.value);
            // The revision is read in the transaction that made the change, so a transaction must
            // see its own writes.
            after = tx.TitleData().GetTitleDataRevision(TitleDataScope::Public);
        });
        EXPECT_EQ(changed, step.changed) << step.what;
        // A change adds exactly 1; repeating a value or deleting a missing key adds nothing.
        EXPECT_EQ(after - revision, step.changed ? 1 : 0) << step.what;
        revision = after;
    }
    // Each scope counts its own revisions, so the changes to Public leave Internal at 0.
    Read([&](Transaction& tx) { EXPECT_EQ(tx.TitleData().GetTitleDataRevision(TitleDataScope::Internal), 0); });
}

TEST_P(StorageContract, TitleDataScopesAreSeparateAndKeyFiltersSkipUnknownKeys) {
    Write([&](Transaction& tx) {
        tx.TitleData().SetTitleData(TitleDataScope::Public, "a", std::string("pa"));
        tx.TitleData().SetTitleData(TitleDataScope::Public, "b", std::string("pb"));
        // The key "a" exists in both scopes with different values, so a query that ignored the
        // scope would return the wrong value or overwrite one.
        tx.TitleData().SetTitleData(TitleDataScope::Internal, "a", std::string("ia"));
    });
    Read([&](Transaction& tx) {
        auto all = tx.TitleData().GetTitleData(TitleDataScope::Public, std::nullopt);
        EXPECT_EQ(all, (std::map<std::string, std::string>{{"a", "pa"}, {"b", "pb"}}));
        // nullopt means no filter. With a filter, an unknown key such as "zz" is left out of the
        // result; it is neither an error nor an empty entry.
        auto some = tx.TitleData().GetTitleData(TitleDataScope::Public, std::vector<std::string>{"b", "zz"});
        EXPECT_EQ(some, (std::map<std::string, std::string>{{"b", "pb"}}));
        auto internal = tx.TitleData().GetTitleData(TitleDataScope::Internal, std::nullopt);
        EXPECT_EQ(internal, (std::map<std::string, std::string>{{"a", "ia"}}));
    });
}

TEST_P(StorageContract, ValuesRoundTripByteForByte) {
    // The explicit length 29 keeps the embedded nul and the text after it; without it the string
    // would end after 24 characters. The other values cover multi-byte UTF-8, a large value of
    // 307200 bytes and the empty string.
    const std::string values[] = {
        std::string("quote \" backslash \\ nul \0 end", 29), "ünïcödé ✓ 😈", std::string(300 * 1024, 'x'), "",
    };
    Write([&](Transaction& tx) {
        // The keys k0 to k3 sort in the same order as the array, which is why the check below can
        // compare user[i] with values[i].
        for (size_t i = 0; i < std::size(values); ++i) {
            tx.TitleData().SetTitleData(TitleDataScope::Public, "k" + std::to_string(i), values[i]);
            tx.UserData().PutUserData("A1", UserDataClass::Data,
                                      {"k" + std::to_string(i), values[i], UserDataPermission::Private, T0});
        }
    });
    Read([&](Transaction& tx) {
        auto title = tx.TitleData().GetTitleData(TitleDataScope::Public, std::nullopt);
        auto user = tx.UserData().GetUserData("A1", UserDataClass::Data, std::nullopt);
        ASSERT_EQ(user.size(), std::size(values));
        for (size_t i = 0; i < std::size(values); ++i) {
            EXPECT_EQ(title["k" + std::to_string(i)], values[i]) << i;
            EXPECT_EQ(user[i].Value, values[i]) << i;
        }
    });
}

TEST_P(StorageContract, UserDataIsPerPlayerAndClassWithItsOwnVersion) {
    Write([&](Transaction& tx) {
        auto& ud = tx.UserData();
        // "b" is written before "a" so that the check on entry order below proves sorting by key
        // and not by insertion.
        ud.PutUserData("A1", UserDataClass::Data, {"b", "1", UserDataPermission::Public, T0});
        ud.PutUserData("A1", UserDataClass::Data, {"a", "2", UserDataPermission::Private, T0});
        ud.PutUserData("A1", UserDataClass::ReadOnly, {"a", "ro", UserDataPermission::Private, T0});
        ud.PutUserData("B2", UserDataClass::Data, {"a", "other", UserDataPermission::Private, T0});
        ud.SetUserDataVersion("A1", UserDataClass::Data, 7);
    });
    Write([&](Transaction& tx) {
        // Overwriting "b" must replace value, permission and time together. It must also leave the
        // version at 7, because the version changes only through SetUserDataVersion.
        tx.UserData().PutUserData("A1", UserDataClass::Data, {"b", "3", UserDataPermission::Private, T0 + TimeSpan(0, 0, 1, 0)});
    });
    Read([&](Transaction& tx) {
        auto& ud = tx.UserData();
        auto entries = ud.GetUserData("A1", UserDataClass::Data, std::nullopt);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Key, "a");
        EXPECT_EQ(entries[1].Key, "b");
        EXPECT_EQ(entries[1].Value, "3");
        EXPECT_EQ(entries[1].Permission, UserDataPermission::Private);
        EXPECT_EQ(entries[1].LastUpdated, T0 + TimeSpan(0, 0, 1, 0));
        // The filter names "b" twice and one unknown key, yet the result holds "b" once:
        // duplicates collapse and missing keys are skipped.
        auto filtered = ud.GetUserData("A1", UserDataClass::Data, std::vector<std::string>{"b", "missing", "b"});
        ASSERT_EQ(filtered.size(), 1u);
        EXPECT_EQ(filtered[0].Key, "b");
        EXPECT_EQ(ud.GetUserData("A1", UserDataClass::ReadOnly, std::nullopt)[0].Value, "ro");
        EXPECT_TRUE(ud.GetUserData("A1", UserDataClass::Internal, std::nullopt).empty());
        EXPECT_EQ(ud.GetUserDataVersion("A1", UserDataClass::Data), 7u);
        // A version that was never set reads as 0, even where entries exist, as they do for A1's
        // ReadOnly class and for B2.
        EXPECT_EQ(ud.GetUserDataVersion("A1", UserDataClass::ReadOnly), 0u);
        EXPECT_EQ(ud.GetUserDataVersion("B2", UserDataClass::Data), 0u);
    });
    bool removed = false, removedAgain = true;
    Write([&](Transaction& tx) {
        removed = tx.UserData().DeleteUserData("A1", UserDataClass::Data, "a");
        removedAgain = tx.UserData().DeleteUserData("A1", UserDataClass::Data, "a");
    });
    EXPECT_TRUE(removed);
    EXPECT_FALSE(removedAgain);
    // B2 has its own entry "a", which must survive the deletion of A1's entry with the same key
    // and class.
    Read([&](Transaction& tx) { EXPECT_EQ(tx.UserData().GetUserData("B2", UserDataClass::Data, std::nullopt).size(), 1u); });
}

TEST_P(StorageContract, StatisticDefinitionsRoundTrip) {
    Write([&](Transaction& tx) {
        tx.Statistics().PutDefinition({"score", StatisticAggregation::Max, StatisticResetInterval::Week, 0, T0});
        tx.Statistics().PutDefinition({"all", StatisticAggregation::Sum, StatisticResetInterval::Never, 0, T0});
        // A second put under the same name replaces the definition, so the list has 2 entries and
        // not 3, and "score" reports version 3 with its new start time.
        tx.Statistics().PutDefinition({"score", StatisticAggregation::Max, StatisticResetInterval::Week, 3, T0 + TimeSpan(7, 0, 0, 0)});
    });
    Read([&](Transaction& tx) {
        auto list = tx.Statistics().ListDefinitions();
        ASSERT_EQ(list.size(), 2u);
        // "all" was stored after "score" but is listed first, since definitions are ordered by
        // name.
        EXPECT_EQ(list[0].Name, "all");
        EXPECT_EQ(list[0].Aggregation, StatisticAggregation::Sum);
        auto score = tx.Statistics().FindDefinition("score");
        ASSERT_TRUE(score);
        EXPECT_EQ(score->ResetInterval, StatisticResetInterval::Week);
        EXPECT_EQ(score->CurrentVersion, 3u);
        EXPECT_EQ(score->VersionStarted, T0 + TimeSpan(7, 0, 0, 0));
        EXPECT_FALSE(tx.Statistics().FindDefinition("none"));
    });
}

TEST_P(StorageContract, LeaderboardRanksByValueThenEarliestThenIdAndPagesFromZero) {
    // (player, value, minutes after T0). Expected order: D(90) C(50,+1) A(50,+2) E(50,+2) B(10).
    struct Entry {
        const char* id;
        int32_t value;
        int minutes;
    };
    // A and E tie on both value and time, so only the id separates them, while C beats both by
    // reaching 50 a minute earlier.
    const Entry entries[] = {{"A", 50, 2}, {"B", 10, 0}, {"C", 50, 1}, {"D", 90, 5}, {"E", 50, 2}};
    Write([&](Transaction& tx) {
        for (const Entry& e : entries) {
            AccountRecord a = Account(e.id);
            a.DisplayName = std::string("name-") + e.id;
            tx.Accounts().InsertAccount(a);
            tx.Statistics().PutValue({e.id, "score", 1, e.value, T0 + TimeSpan(0, 0, e.minutes, 0)});
        }
        // Either 999 would put A ahead of D's 90 if the board mixed versions or statistics.
        tx.Statistics().PutValue({"A", "score", 0, 999, T0});   // another version
        tx.Statistics().PutValue({"A", "other", 1, 999, T0});   // another statistic
    });
    Read([&](Transaction& tx) {
        auto& st = tx.Statistics();
        auto all = st.GetLeaderboard("score", 1, 0, 100);
        std::vector<std::string> ids;
        for (const auto& row : all) ids.push_back(row.PlayFabId);
        EXPECT_EQ(ids, (std::vector<std::string>{"D", "C", "A", "E", "B"}));
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].Position, static_cast<int64_t>(i));
        EXPECT_EQ(all[0].DisplayName, "name-D");
        EXPECT_EQ(all[0].Value, 90);

        // Skipping 2 and taking 2 gives A and E. Their positions are 2 and 3, counted from the top
        // of the board and not from the start of the page.
        auto page = st.GetLeaderboard("score", 1, 2, 2);
        ASSERT_EQ(page.size(), 2u);
        EXPECT_EQ(page[0].PlayFabId, "A");
        EXPECT_EQ(page[0].Position, 2);
        EXPECT_EQ(page[1].Position, 3);
        // Five entries occupy positions 0 to 4, so a start of 5 is just past the end and gives an
        // empty page, as does a version without values.
        EXPECT_TRUE(st.GetLeaderboard("score", 1, 5, 10).empty());
        EXPECT_TRUE(st.GetLeaderboard("score", 7, 0, 10).empty());

        for (size_t i = 0; i < all.size(); ++i) {
            auto value = st.FindValue(all[i].PlayFabId, "score", 1);
            ASSERT_TRUE(value);
            // The count must use the same tie-breaks as the board, or a player's own rank would
            // disagree with the list. For E it is 3: D, C and A.
            EXPECT_EQ(st.CountRankedBefore(*value), static_cast<int64_t>(i)) << all[i].PlayFabId;
        }
        EXPECT_EQ(st.CountValues("score", 1), 5);
        EXPECT_EQ(st.CountValues("score", 0), 1);
        // A has three values in total: "score" in versions 0 and 1, and "other" in version 1.
        EXPECT_EQ(st.ListValues("A").size(), 3u);
    });
}

TEST_P(StorageContract, LeaderboardShowsPlayersWithoutAccountWithEmptyName) {
    // No account is inserted for "ghost". The board must keep the row and leave the name empty, so
    // a lookup of names that drops unmatched players would fail here.
    Write([&](Transaction& tx) { tx.Statistics().PutValue({"ghost", "score", 0, 5, T0}); });
    Read([&](Transaction& tx) {
        auto rows = tx.Statistics().GetLeaderboard("score", 0, 0, 10);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].DisplayName, "");
    });
}

TEST_P(StorageContract, RollbackAndFailuresDiscardTheTransaction) {
    StorageStatus rolledBack = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
        tx.TitleData().SetTitleData(TitleDataScope::Public, "rolled", std::string("back"));
        return TransactionEnd::Rollback;
    });
    // A rollback the callback asks for is a normal outcome, so the status is still Ok although
    // nothing is kept.
    EXPECT_TRUE(rolledBack.Ok());
    StorageStatus failed = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) -> TransactionEnd {
        tx.TitleData().SetTitleData(TitleDataScope::Public, "failed", std::string("x"));
        // A StorageError thrown by the callback does not escape; Transact turns it into a failed
        // status of the same kind.
        throw StorageError(StorageErrorKind::Internal, "boom");
    });
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Kind(), StorageErrorKind::Internal);
    // Any exception other than a StorageError has to pass through Transact unchanged, so that
    // programming errors are not reported as storage failures.
    EXPECT_THROW(db->Transact(TransactionMode::ReadWrite,
                              [&](Transaction& tx) -> TransactionEnd {
                                  tx.TitleData().SetTitleData(TitleDataScope::Public, "thrown", std::string("x"));
                                  throw std::logic_error("not storage");
                              }),
                 std::logic_error);
    // One check covers all three keys, and it also shows that the database still accepts
    // transactions after each of these exits.
    Read([&](Transaction& tx) { EXPECT_TRUE(tx.TitleData().GetTitleData(TitleDataScope::Public, std::nullopt).empty()); });
}

TEST_P(StorageContract, ConcurrentReadModifyWriteTransactionsLoseNoUpdate) {
    constexpr int threads = 8;
    constexpr int increments = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < increments; ++i) {
                StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                    // The new value depends on the one just read, so transactions must behave as
                    // if they ran one after another. Two that both read 7 would both store 8.
                    uint32_t v = tx.UserData().GetUserDataVersion("A1", UserDataClass::Data);
                    tx.UserData().SetUserDataVersion("A1", UserDataClass::Data, v + 1);
                    return TransactionEnd::Commit;
                });
                // The loop does not retry, so an implementation that detects conflicts must
                // resolve them inside Transact; a conflict returned as an error fails the case.
                if (!status.Ok()) ++failures;
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(failures.load(), 0);
    Read([&](Transaction& tx) {
        // Eight threads with 25 increments each must end at exactly 200; anything lower means lost
        // updates.
        EXPECT_EQ(tx.UserData().GetUserDataVersion("A1", UserDataClass::Data), uint32_t{threads * increments});
    });
}

// Each factory name becomes the suffix of its test names, so it must be unique and consist of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Implementations, StorageContract, ::testing::ValuesIn(StorageFactories()),
                         [](const ::testing::TestParamInfo<StorageFactory>& info) { return info.param.Name; });

}  // namespace
}  // namespace Backend::Testing
