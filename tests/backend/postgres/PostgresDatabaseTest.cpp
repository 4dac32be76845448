// What PostgreSQL storage adds to the contract: its URL, connection failures, concurrent
// migration, races between transactions on several connections, the pool, and value encodings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "backend/storage/AccountStore.h"
#include "backend/storage/EconomyStore.h"
#include "backend/storage/SessionStore.h"
#include "backend/storage/Transaction.h"
#include "backend/storage/UserDataStore.h"
#include "backend/storage/postgres/PostgresDatabase.h"
#include "backend/storage/postgres/PostgresUrl.h"
#include "tests/backend/postgres/PostgresTestSchema.h"

namespace Backend::Testing {
namespace {

using namespace Backend::Storage;
using Utility::DateTime;

const DateTime T0(2026, 1, 5, 12, 0, 0);

// Runs `body` in a transaction that commits; the transaction's status.
template <typename F>
StorageStatus InTransaction(Database& db, TransactionMode mode, F&& body) {
    return db.Transact(mode, [&](Transaction& tx) {
        body(tx);
        return TransactionEnd::Commit;
    });
}

TEST(PostgresUrl, OurParametersAreTakenOutAndTheRestGoesToLibpq) {
    struct Case {
        const char* url;
        bool ok;
        const char* connectionUrl;  // what libpq gets
        const char* description;
        int poolSize;
        const char* schema;
    };
    const Case cases[] = {
        {"postgresql://app:s3cret@db.internal:5433/umbrak", true, "postgresql://app:s3cret@db.internal:5433/umbrak",
         "postgresql://app@db.internal:5433/umbrak", 16, ""},
        {"postgres://db/umbrak?pool_size=4&sslmode=disable&schema=game", true, "postgres://db/umbrak?sslmode=disable",
         "postgresql://db/umbrak?schema=game", 4, "game"},
        {"postgresql://db/umbrak?schema=a%20b", true, "postgresql://db/umbrak", "postgresql://db/umbrak?schema=a b", 16,
         "a b"},
        {"postgresql://db/umbrak?pool_size=0", false, "", "", 0, ""},
        {"postgresql://db/umbrak?pool_size=1001", false, "", "", 0, ""},
        {"postgresql://db/umbrak?pool_size=8x", false, "", "", 0, ""},
        {"postgresql://db/umbrak?schema=", false, "", "", 0, ""},
        {"postgresql://db/umbrak?no_such_parameter=1", false, "", "", 0, ""},
        {"postgresql://app:s3%zzcret@db/umbrak", false, "", "", 0, ""},
        {"mysql://db/umbrak", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        PostgresOptions options;
        StorageStatus status = ParsePostgresUrl(c.url, options);
        EXPECT_EQ(status.Ok(), c.ok) << c.url << ": " << status.Message();
        EXPECT_EQ(status.Message().find("s3"), std::string::npos) << c.url << ": " << status.Message();
        if (!c.ok || !status.Ok()) {
            continue;
        }
        EXPECT_EQ(options.ConnectionUrl, c.connectionUrl) << c.url;
        EXPECT_EQ(options.Description, c.description) << c.url;
        EXPECT_EQ(options.MaxConnections, c.poolSize) << c.url;
        EXPECT_EQ(options.Schema, c.schema) << c.url;
    }
}

class PostgresStorage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PostgresTestSchema::Available()) GTEST_SKIP() << "UMBRAK_TEST_POSTGRES_URL is not set (scripts/with-postgres)";
        schema = std::make_unique<PostgresTestSchema>();
        ASSERT_TRUE(schema->Ready()) << schema->Error();
    }

    // A database on the test schema, migrated unless told otherwise.
    std::unique_ptr<PostgresDatabase> Open(bool migrate = true, const std::string& parameters = "") {
        std::unique_ptr<PostgresDatabase> db;
        StorageStatus status = PostgresDatabase::Open(schema->Url(parameters), db);
        EXPECT_TRUE(status.Ok()) << status.Message();
        if (db && migrate) {
            EXPECT_TRUE(db->Migrate().Ok());
        }
        return db;
    }

    std::unique_ptr<PostgresTestSchema> schema;
};

TEST_F(PostgresStorage, AWrongPasswordIsReportedAtOpenWithoutThePassword) {
    std::string url = *PostgresTestSchema::ServerUrl();
    size_t at = url.find('@');
    size_t colon = url.rfind(':', at);
    ASSERT_NE(at, std::string::npos);
    std::string wrong = url.substr(0, colon + 1) + "Wr0ngPassw0rd" + url.substr(at);
    std::unique_ptr<PostgresDatabase> db;
    StorageStatus status = PostgresDatabase::Open(wrong, db);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Kind(), StorageErrorKind::Unavailable);
    EXPECT_EQ(status.Message().find("Wr0ngPassw0rd"), std::string::npos) << status.Message();
    EXPECT_FALSE(db);

    auto good = Open(false);
    ASSERT_TRUE(good);
    std::string password = url.substr(colon + 1, at - colon - 1);
    EXPECT_EQ(good->Describe().find(password), std::string::npos) << good->Describe();
}

TEST_F(PostgresStorage, BeforeMigrationEverythingIsPendingAndTablesAreMissing) {
    auto db = Open(false);
    ASSERT_TRUE(db);
    std::vector<MigrationInfo> pending;
    ASSERT_TRUE(db->PendingMigrations(pending).Ok());
    EXPECT_EQ(pending.size(), PostgresDatabase::Migrations().size());
    StorageStatus status = db->Transact(TransactionMode::ReadOnly, [](Transaction& tx) {
        tx.Accounts().FindAccount("A1");
        return TransactionEnd::Commit;
    });
    EXPECT_EQ(status.Kind(), StorageErrorKind::SchemaMismatch) << status.Message();
}

TEST_F(PostgresStorage, ProcessesMigratingAtOnceApplyEachStepExactlyOnce) {
    constexpr int processes = 4;
    std::vector<std::unique_ptr<PostgresDatabase>> dbs;
    for (int i = 0; i < processes; ++i) dbs.push_back(Open(false));
    std::vector<std::future<StorageStatus>> results;
    for (auto& db : dbs) results.push_back(std::async(std::launch::async, [&db] { return db->Migrate(); }));
    for (auto& r : results) {
        StorageStatus status = r.get();
        EXPECT_TRUE(status.Ok()) << status.Message();
    }
    EXPECT_EQ(schema->QueryAsAdmin("SELECT COUNT(*) FROM schema_migrations"),
              std::to_string(PostgresDatabase::Migrations().size()));
    std::vector<MigrationInfo> pending;
    ASSERT_TRUE(dbs[0]->PendingMigrations(pending).Ok());
    EXPECT_TRUE(pending.empty());
}

TEST_F(PostgresStorage, OnlyOneOfManyConcurrentClaimsOfAFreeLeaseWins) {
    auto db = Open();
    ASSERT_TRUE(db);
    constexpr int devices = 12;
    std::atomic<int> claimed{0};
    std::atomic<int> failures{0};
    std::vector<std::string> winners(devices);
    std::vector<std::thread> threads;
    for (int d = 0; d < devices; ++d) {
        threads.emplace_back([&, d] {
            std::string device = "device-" + std::to_string(d);
            bool won = false;
            StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                won = false;
                if (tx.Sessions().FindDeviceLease("A1")) return TransactionEnd::Commit;
                tx.Sessions().PutDeviceLease({"A1", device, T0});
                won = true;
                return TransactionEnd::Commit;
            });
            if (!status.Ok()) ++failures;
            if (status.Ok() && won) {
                ++claimed;
                winners[d] = device;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(claimed.load(), 1);
    db->Transact(TransactionMode::ReadOnly, [&](Transaction& tx) {
        auto lease = tx.Sessions().FindDeviceLease("A1");
        EXPECT_TRUE(lease);
        if (lease) {
            EXPECT_NE(std::find(winners.begin(), winners.end(), lease->DeviceId), winners.end());
        }
        return TransactionEnd::Commit;
    });
}

TEST_F(PostgresStorage, ConcurrentDebitsNeverOverdrawABalance) {
    auto db = Open();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Transact(TransactionMode::ReadWrite, [](Transaction& tx) {
                      tx.Economy().PutBalance("A1", {"GO", 10, T0});
                      return TransactionEnd::Commit;
                  }).Ok());
    constexpr int buyers = 40;
    std::atomic<int> debited{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int b = 0; b < buyers; ++b) {
        threads.emplace_back([&] {
            bool paid = false;
            StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                paid = false;
                auto balance = tx.Economy().FindBalance("A1", "GO");
                if (!balance || balance->Balance < 1) return TransactionEnd::Rollback;
                balance->Balance -= 1;
                tx.Economy().PutBalance("A1", *balance);
                paid = true;
                return TransactionEnd::Commit;
            });
            if (!status.Ok()) ++failures;
            if (status.Ok() && paid) ++debited;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(debited.load(), 10);
    db->Transact(TransactionMode::ReadOnly, [](Transaction& tx) {
        EXPECT_EQ(tx.Economy().FindBalance("A1", "GO")->Balance, 0);
        return TransactionEnd::Commit;
    });
}

TEST_F(PostgresStorage, TheDatabaseRefusesANegativeBalance) {
    auto db = Open();
    ASSERT_TRUE(db);
    StorageStatus status = db->Transact(TransactionMode::ReadWrite, [](Transaction& tx) {
        tx.Economy().PutBalance("A1", {"GO", -1, T0});
        return TransactionEnd::Commit;
    });
    EXPECT_FALSE(status.Ok());
}

TEST_F(PostgresStorage, ACommitAfterAFailedStatementIsAFailureAndKeepsNothing) {
    auto db = Open();
    ASSERT_TRUE(db);
    AccountRecord account{"A1", "TA1", T0, std::nullopt, "Android", "", "", "", "", false};
    ASSERT_TRUE(db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                      tx.Accounts().InsertAccount(account);
                      return TransactionEnd::Commit;
                  }).Ok());
    StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
        tx.UserData().SetUserDataVersion("A1", UserDataClass::Data, 5);
        try {
            tx.Accounts().InsertAccount(account);  // duplicate key: the transaction is now aborted
        } catch (const StorageError&) {
        }
        return TransactionEnd::Commit;
    });
    EXPECT_FALSE(status.Ok());
    db->Transact(TransactionMode::ReadOnly, [](Transaction& tx) {
        EXPECT_EQ(tx.UserData().GetUserDataVersion("A1", UserDataClass::Data), 0u);
        return TransactionEnd::Commit;
    });
}

TEST_F(PostgresStorage, AQueuedWriteThatFailsIsReportedByTheNextReadOfItsTransaction) {
    auto db = Open();
    ASSERT_TRUE(db);
    AccountRecord account{"A1", "TA1", T0, std::nullopt, "Android", "", "", "", "", false};
    ASSERT_TRUE(InTransaction(*db, TransactionMode::ReadWrite, [&](Transaction& tx) { tx.Accounts().InsertAccount(account); }).Ok());
    bool readThrew = false;
    StorageStatus status = db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
        tx.UserData().SetUserDataVersion("A1", UserDataClass::Data, 5);
        tx.Accounts().InsertAccount(account);  // duplicate key, answered with the next read
        try {
            tx.UserData().GetUserDataVersion("A1", UserDataClass::Data);
        } catch (const StorageError&) {
            readThrew = true;
            throw;
        }
        return TransactionEnd::Commit;
    });
    EXPECT_TRUE(readThrew);
    EXPECT_EQ(status.Kind(), StorageErrorKind::Conflict) << status.Message();
    InTransaction(*db, TransactionMode::ReadOnly, [](Transaction& tx) {
        EXPECT_EQ(tx.UserData().GetUserDataVersion("A1", UserDataClass::Data), 0u);
    });
}

TEST_F(PostgresStorage, ALongTransactionOfWritesIsSentInBoundedBatchesAndKeepsTheirOrder) {
    auto db = Open();
    ASSERT_TRUE(db);
    constexpr int writes = 300;
    ASSERT_TRUE(InTransaction(*db, TransactionMode::ReadWrite, [&](Transaction& tx) {
                    for (int i = 0; i < writes; ++i) {
                        // Each key is written twice: the second value must win.
                        tx.UserData().PutUserData("A1", UserDataClass::Data,
                                                  {"k" + std::to_string(i % 150), "v" + std::to_string(i),
                                                   UserDataPermission::Private, T0});
                    }
                }).Ok());
    InTransaction(*db, TransactionMode::ReadOnly, [&](Transaction& tx) {
        auto entries = tx.UserData().GetUserData("A1", UserDataClass::Data, std::nullopt);
        ASSERT_EQ(entries.size(), 150u);
        for (const auto& e : entries) EXPECT_EQ(e.Value, "v" + std::to_string(std::stoi(e.Key.substr(1)) + 150)) << e.Key;
    });
}

TEST_F(PostgresStorage, WritersOfDifferentPlayersDoNotConflictEvenOnATinyTable) {
    // PostgreSQL checks serializable transactions per table when it scans a table whole, which
    // its planner prefers for tiny ones: then two players saving at the same time would make
    // one of them retry. Both transactions read before either writes, and both must commit
    // without a retry.
    auto db = Open();
    ASSERT_TRUE(db);
    ASSERT_TRUE(InTransaction(*db, TransactionMode::ReadWrite, [](Transaction& tx) {
                    tx.UserData().SetUserDataVersion("A1", UserDataClass::Data, 1);
                    tx.UserData().SetUserDataVersion("B2", UserDataClass::Data, 1);
                }).Ok());
    ASSERT_EQ(schema->ExecuteAsAdmin("ANALYZE user_data_versions"), "");
    int64_t retriesBefore = db->Statistics().Retries;

    std::atomic<int> read{0};
    auto save = [&](const std::string& player) {
        bool first = true;
        return db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
            uint32_t version = tx.UserData().GetUserDataVersion(player, UserDataClass::Data);
            if (first) {  // only the first run waits: a rerun must not wait for a finished partner
                first = false;
                ++read;
                while (read.load() < 2) std::this_thread::yield();
            }
            tx.UserData().SetUserDataVersion(player, UserDataClass::Data, version + 1);
            return TransactionEnd::Commit;
        });
    };
    auto a = std::async(std::launch::async, save, std::string("A1"));
    auto b = std::async(std::launch::async, save, std::string("B2"));
    EXPECT_TRUE(a.get().Ok());
    EXPECT_TRUE(b.get().Ok());
    EXPECT_EQ(db->Statistics().Retries - retriesBefore, 0);
    InTransaction(*db, TransactionMode::ReadOnly, [](Transaction& tx) {
        EXPECT_EQ(tx.UserData().GetUserDataVersion("A1", UserDataClass::Data), 2u);
        EXPECT_EQ(tx.UserData().GetUserDataVersion("B2", UserDataClass::Data), 2u);
    });
}

TEST_F(PostgresStorage, TransactionsThatEachChangeWhatTheOtherReadCannotBothCommit) {
    // Both sides read before either writes, and they change different rows: on a snapshot
    // alone both would commit. A serial order keeps exactly one of the two writes.
    struct Case {
        const char* name;
        std::function<void(Transaction&)> setUp;
        std::function<bool(Transaction&, int side)> mayWrite;  // the read-check
        std::function<void(Transaction&, int side)> write;
        std::function<size_t(Transaction&)> writesKept;
    };
    auto account = [](const std::string& id) {
        return AccountRecord{id, "T" + id, T0, std::nullopt, "Android", "", "", "", "", false};
    };
    const char* keys[] = {"a", "b"};
    const char* namers[] = {"N1", "N2"};
    const Case cases[] = {
        {"a player's key written only while the other key is absent", [](Transaction&) {},
         [&](Transaction& tx, int side) {
             return tx.UserData()
                 .GetUserData("K1", UserDataClass::Data, std::vector<std::string>{keys[1 - side]})
                 .empty();
         },
         [&](Transaction& tx, int side) {
             tx.UserData().PutUserData("K1", UserDataClass::Data, {keys[side], "v", UserDataPermission::Private, T0});
         },
         [](Transaction& tx) { return tx.UserData().GetUserData("K1", UserDataClass::Data, std::nullopt).size(); }},
        {"a display name taken only while nobody has it",
         [&](Transaction& tx) {
             tx.Accounts().InsertAccount(account("N1"));
             tx.Accounts().InsertAccount(account("N2"));
         },
         [](Transaction& tx, int) { return tx.Accounts().FindAccountsByDisplayName("Neo", 1).empty(); },
         [&](Transaction& tx, int side) {
             AccountRecord mine = *tx.Accounts().FindAccount(namers[side]);
             mine.DisplayName = "Neo";
             tx.Accounts().UpdateAccount(mine);
         },
         [](Transaction& tx) { return tx.Accounts().FindAccountsByDisplayName("Neo", 10).size(); }},
        {"a stack started only while the player has none", [](Transaction&) {},
         [](Transaction& tx, int) { return tx.Economy().ListItemInstances("S1").empty(); },
         [](Transaction& tx, int side) {
             ItemInstanceRecord stack;
             stack.InstanceId = "I" + std::to_string(side);
             stack.ItemId = "potion";
             stack.CatalogVersion = "main";
             stack.PurchaseDate = T0;
             stack.RemainingUses = 1;
             tx.Economy().InsertItemInstance("S1", stack);
         },
         [](Transaction& tx) { return tx.Economy().ListItemInstances("S1").size(); }},
        {"a Facebook identity linked only while the account has none",
         [&](Transaction& tx) { tx.Accounts().InsertAccount(account("F1")); },
         [](Transaction& tx, int) {
             for (const IdentityRecord& r : tx.Accounts().ListIdentities("F1"))
                 if (r.Provider == IdentityProvider::Facebook) return false;
             return true;
         },
         [](Transaction& tx, int side) {
             tx.Accounts().PutIdentity(
                 {IdentityProvider::Facebook, "fb-" + std::to_string(side), "F1", "", "", T0, T0});
         },
         [](Transaction& tx) { return tx.Accounts().ListIdentities("F1").size(); }},
        {"a drop table naming an item only while the catalog holds it, the item removed only while no table names it",
         [](Transaction& tx) {
             tx.Economy().PutCatalogVersion("main");
             tx.Economy().PutCatalogItem("main", {"sword", 0, "{}"});
         },
         [](Transaction& tx, int side) {
             return side == 0 ? tx.Economy().FindCatalogItem("main", "sword").has_value()
                              : tx.Economy().ListDropTables("main").empty();
         },
         [](Transaction& tx, int side) {
             if (side == 0)
                 tx.Economy().PutDropTable("main", {"loot", 0, R"({"ItemId":"sword"})"});
             else
                 tx.Economy().DeleteCatalogItems("main");
         },
         [](Transaction& tx) {
             return size_t{tx.Economy().FindDropTable("main", "loot").has_value()} +
                    size_t{!tx.Economy().FindCatalogItem("main", "sword").has_value()};
         }},
    };

    auto db = Open();
    ASSERT_TRUE(db);
    for (const Case& c : cases) {
        ASSERT_TRUE(InTransaction(*db, TransactionMode::ReadWrite, c.setUp).Ok()) << c.name;
        std::atomic<int> checked{0};
        auto side = [&](int s) {
            bool first = true;
            return db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                bool may = c.mayWrite(tx, s);
                if (first) {  // only the first runs meet: a rerun must not wait for a finished partner
                    first = false;
                    ++checked;
                    while (checked.load() < 2) std::this_thread::yield();
                }
                if (may) c.write(tx, s);
                return TransactionEnd::Commit;
            });
        };
        auto a = std::async(std::launch::async, side, 0);
        auto b = std::async(std::launch::async, side, 1);
        StorageStatus statusA = a.get();
        StorageStatus statusB = b.get();
        EXPECT_TRUE(statusA.Ok()) << c.name << ": " << statusA.Message();
        EXPECT_TRUE(statusB.Ok()) << c.name << ": " << statusB.Message();
        InTransaction(*db, TransactionMode::ReadOnly,
                      [&](Transaction& tx) { EXPECT_EQ(c.writesKept(tx), 1u) << c.name; });
    }
}

TEST_F(PostgresStorage, ConnectionsEndedByTheServerAreReplacedTransparently) {
    std::string application = "umbrak_" + schema->Name();
    auto db = Open(true, "application_name=" + application);
    ASSERT_TRUE(db);
    auto write = [&](uint32_t version) {
        return db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
            tx.UserData().SetUserDataVersion("A1", UserDataClass::Data, version);
            return TransactionEnd::Commit;
        });
    };
    ASSERT_TRUE(write(1).Ok());
    EXPECT_EQ(schema->ExecuteAsAdmin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                                     application + "'"),
              "");
    StorageStatus status = write(2);
    EXPECT_TRUE(status.Ok()) << status.Message();
    db->Transact(TransactionMode::ReadOnly, [](Transaction& tx) {
        EXPECT_EQ(tx.UserData().GetUserDataVersion("A1", UserDataClass::Data), 2u);
        return TransactionEnd::Commit;
    });
}

TEST_F(PostgresStorage, AnEmptyTransactionStillAsksTheServer) {
    // The health check is an empty read-only transaction: it must notice a dead connection.
    std::string application = "umbrak_" + schema->Name();
    auto db = Open(true, "application_name=" + application);
    ASSERT_TRUE(db);
    auto empty = [&](TransactionMode mode) { return db->Transact(mode, [](Transaction&) { return TransactionEnd::Commit; }); };
    ASSERT_TRUE(empty(TransactionMode::ReadOnly).Ok());
    int64_t opened = db->Statistics().ConnectionsOpened;
    for (TransactionMode mode : {TransactionMode::ReadOnly, TransactionMode::ReadWrite}) {
        EXPECT_EQ(schema->ExecuteAsAdmin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                         "application_name = '" + application + "'"),
                  "");
        EXPECT_TRUE(empty(mode).Ok());
        EXPECT_EQ(db->Statistics().ConnectionsOpened, ++opened) << "the dead connection went unnoticed";
    }
}

TEST_F(PostgresStorage, AFullPoolMakesWaitersFailAsUnavailable) {
    PostgresOptions options;
    ASSERT_TRUE(ParsePostgresUrl(schema->Url(), options).Ok());
    options.MaxConnections = 1;
    options.PoolWaitMs = 100;
    std::unique_ptr<PostgresDatabase> db;
    ASSERT_TRUE(PostgresDatabase::Open(options, db).Ok());
    ASSERT_TRUE(db->Migrate().Ok());

    std::promise<void> holding, release;
    std::thread holder([&] {
        db->Transact(TransactionMode::ReadOnly, [&](Transaction&) {
            holding.set_value();
            release.get_future().wait();
            return TransactionEnd::Commit;
        });
    });
    holding.get_future().wait();
    StorageStatus waiting = db->Transact(TransactionMode::ReadOnly, [](Transaction&) { return TransactionEnd::Commit; });
    release.set_value();
    holder.join();
    EXPECT_EQ(waiting.Kind(), StorageErrorKind::Unavailable) << waiting.Message();
    EXPECT_TRUE(db->Transact(TransactionMode::ReadOnly, [](Transaction&) { return TransactionEnd::Commit; }).Ok());
}

TEST_F(PostgresStorage, ANestedTransactionOnOneThreadIsRefused) {
    auto db = Open();
    ASSERT_TRUE(db);
    StorageStatus inner;
    StorageStatus outer = db->Transact(TransactionMode::ReadWrite, [&](Transaction&) {
        inner = db->Transact(TransactionMode::ReadOnly, [](Transaction&) { return TransactionEnd::Commit; });
        return TransactionEnd::Commit;
    });
    EXPECT_TRUE(outer.Ok());
    EXPECT_EQ(inner.Kind(), StorageErrorKind::Internal);
}

TEST_F(PostgresStorage, KeyFiltersMatchKeysExactlyWhateverTheirCharacters) {
    auto db = Open();
    ASSERT_TRUE(db);
    const std::vector<std::string> keys = {"a,b", "q\"uote", "back\\slash", "{brace}", "NULL", " spaced ", "ü"};
    ASSERT_TRUE(db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                      for (const std::string& key : keys)
                          tx.UserData().PutUserData("A1", UserDataClass::Data, {key, "v:" + key, UserDataPermission::Private, T0});
                      tx.UserData().PutUserData("A1", UserDataClass::Data, {"a", "decoy", UserDataPermission::Private, T0});
                      tx.UserData().PutUserData("A1", UserDataClass::Data, {"b", "decoy", UserDataPermission::Private, T0});
                      return TransactionEnd::Commit;
                  }).Ok());
    InTransaction(*db, TransactionMode::ReadOnly, [&](Transaction& tx) {
        for (const std::string& key : keys) {
            auto found = tx.UserData().GetUserData("A1", UserDataClass::Data, std::vector<std::string>{key});
            ASSERT_EQ(found.size(), 1u) << key;
            EXPECT_EQ(found[0].Value, "v:" + key);
        }
        EXPECT_TRUE(tx.UserData().GetUserData("A1", UserDataClass::Data, std::vector<std::string>{"null"}).empty());
        EXPECT_TRUE(tx.UserData().GetUserData("A1", UserDataClass::Data, std::vector<std::string>{}).empty());
    });
}

TEST_F(PostgresStorage, ListingsAreInByteOrderWhateverTheServerLocale) {
    auto db = Open();
    ASSERT_TRUE(db);
    const std::vector<std::string> inByteOrder = {"B", "_x", "a", "b", "ä"};
    ASSERT_TRUE(db->Transact(TransactionMode::ReadWrite, [&](Transaction& tx) {
                      for (auto it = inByteOrder.rbegin(); it != inByteOrder.rend(); ++it)
                          tx.UserData().PutUserData("A1", UserDataClass::Data, {*it, "v", UserDataPermission::Private, T0});
                      return TransactionEnd::Commit;
                  }).Ok());
    db->Transact(TransactionMode::ReadOnly, [&](Transaction& tx) {
        std::vector<std::string> listed;
        for (const auto& e : tx.UserData().GetUserData("A1", UserDataClass::Data, std::nullopt)) listed.push_back(e.Key);
        EXPECT_EQ(listed, inByteOrder);
        return TransactionEnd::Commit;
    });
}

}  // namespace
}  // namespace Backend::Testing
