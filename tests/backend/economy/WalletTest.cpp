// Balances through the entry point: initial deposits, recharge as players see it, and the
// trusted Server/Admin currency calls.
#include "tests/backend/economy/EconomyFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;
using Utility::TimeSpan;

// Adds nothing to the fixture and only gives these tests their suite name.
class WalletTest : public EconomyFixture {};

// Follows one balance through time. The player starts with 10 MA and gains one every 9 s, and the
// reported next recharge must agree with the balance at each reading.
TEST_F(WalletTest, ANewPlayerHoldsTheInitialDepositsAndTheRechargeOfRechargingCurrencies) {
    Player p = LoginDevice("dev-a");
    json inventory = Inventory(p);
    // The whole object is compared, so a missing or an extra currency fails the test too.
    EXPECT_EQ(inventory["VirtualCurrency"], json({{"GO", 100}, {"RU", 5}, {"MA", 10}, {"CO", 1}, {"RM", 0}}));
    EXPECT_TRUE(inventory["Inventory"].empty());
    // Only MA recharges, so it must be the only entry here. Its first unit is due 9 s after the
    // login.
    EXPECT_EQ(inventory["VirtualCurrencyRechargeTimes"],
              json({{"MA", {{"RechargeMax", 1000}, {"RechargeTime", "2026-01-07T10:00:09.000Z"}, {"SecondsToRecharge", 9}}}}));

    // Ten whole intervals fit into 95 s, so 10 + 10 = 20. The eleventh unit is due at 99 s, which
    // is 10:01:39, or 4 s from now.
    clock.Advance(TimeSpan(0, 0, 1, 35));
    inventory = Inventory(p);
    EXPECT_EQ(inventory["VirtualCurrency"]["MA"], 20) << "95 s at one unit per 9 s";
    EXPECT_EQ(inventory["VirtualCurrencyRechargeTimes"]["MA"]["SecondsToRecharge"], 4);
    EXPECT_EQ(inventory["VirtualCurrencyRechargeTimes"]["MA"]["RechargeTime"], "2026-01-07T10:01:39.000Z");

    // Three hours would earn 1200 units, well over the 980 still free below the cap.
    clock.Advance(TimeSpan(0, 3, 0, 0));
    EXPECT_EQ(Balance(p, "MA"), 1000) << "recharge stops at the cap";
}

// Time spent at the cap must not count towards the next unit. Otherwise a player who spends after
// a long wait would get a unit back at once, or too early.
TEST_F(WalletTest, SpendingFromAFullBalanceRestartsItsRecharge) {
    Player p = LoginDevice("dev-a");
    clock.Advance(TimeSpan(0, 3, 0, 0));
    ASSERT_EQ(Balance(p, "MA"), 1000);
    // The cloud script function answers with the signed change, so spending 30 gives -30.
    ASSERT_TRUE(Cloud(p, "SubtractVirtualCurrency", {{"Amount", 30}, {"CurrencyId", "MA"}}).Data()["FunctionResult"] == -30);
    // Eight seconds and then one more land on both sides of the 9 s interval that begins with the
    // spend.
    clock.Advance(TimeSpan(0, 0, 0, 8));
    EXPECT_EQ(Balance(p, "MA"), 970) << "no unit before a full interval after the spend";
    clock.Advance(TimeSpan(0, 0, 0, 1));
    EXPECT_EQ(Balance(p, "MA"), 971);
}

// Separates three kinds of account: one that used its wallet before the currency existed, one that
// existed but never touched it, and one created afterwards. Only the last may receive the deposit.
TEST_F(WalletTest, ACurrencyAddedLaterPaysItsDepositToNewAccountsOnly) {
    Player early = LoginDevice("dev-early");
    Player untouched = LoginDevice("dev-untouched");  // no economy call before the currency exists
    ASSERT_EQ(Balance(early, "GO"), 100);
    // The step makes both existing accounts strictly older than the currency. The next login
    // happens without another step, so an account created at the same instant as the currency
    // still counts as new.
    clock.Advance(TimeSpan(0, 0, 0, 1));
    Expect(Admin("/Admin/AddVirtualCurrencyTypes",
                 {{"VirtualCurrencies", {{{"CurrencyCode", "NW"}, {"InitialDeposit", 7}}}}}));
    Player late = LoginDevice("dev-late");
    EXPECT_EQ(Balance(early, "NW"), 0);
    // The first wallet read of this account comes after the currency was added. The deposit
    // therefore has to depend on when the account was created and not on when its wallet is first
    // used.
    EXPECT_EQ(Balance(untouched, "NW"), 0);
    EXPECT_EQ(Balance(late, "NW"), 7);
    // The currencies that existed at its login are still paid in full, even though the wallet is
    // read this late.
    EXPECT_EQ(Balance(untouched, "GO"), 100);

    // Importing the same currencies again changes nobody's deposit.
    Expect(Admin("/Admin/AddVirtualCurrencyTypes",
                 {{"VirtualCurrencies", {{{"CurrencyCode", "NW"}, {"InitialDeposit", 7}}}}}));
    // An account created after the second import gets the deposit once, 7 and not 14.
    EXPECT_EQ(Balance(LoginDevice("dev-later"), "NW"), 7);
}

// The rows share one player and build on each other, so their order matters: GO goes from 100 to
// 150, then 130, then the largest balance, where it stays for the remaining rows.
TEST_F(WalletTest, ServerCurrencyCallsReportTheAppliedChangeAndNeverGoNegative) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* what;
        const char* operation;
        json body;
        const char* error;  // "" for success
        // Checked after every row, so a refused call must leave the balance of the row before it.
        int64_t balance;    // GO afterwards
        // Compared for successful rows only, since an error reply carries no data.
        int64_t change;
    };
    const std::string id = p.PlayFabId;
    // The amounts sit on the limits. Subtracting 131 is one more than the 130 held. Adding
    // 2147483647 to 130 is cut off at 2147483647, so the reported change is 2147483517 and not the
    // amount asked for. An amount of 2147483648 is one past the 32-bit range and is refused as a
    // parameter.
    const Case cases[] = {
        {"add", "AddUserVirtualCurrency", {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", 50}}, "", 150, 50},
        {"subtract", "SubtractUserVirtualCurrency", {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", 20}}, "",
         130, -20},
        {"subtract beyond the balance", "SubtractUserVirtualCurrency",
         {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", 131}}, "InsufficientFunds", 130, 0},
        {"add up to the largest balance", "AddUserVirtualCurrency",
         {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", 2147483647}}, "", 2147483647, 2147483647 - 130},
        {"add beyond it changes nothing", "AddUserVirtualCurrency",
         {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", 1}}, "", 2147483647, 0},
        {"negative amount", "AddUserVirtualCurrency", {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", -1}},
         "InvalidParams", 2147483647, 0},
        {"amount out of range", "AddUserVirtualCurrency",
         {{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Amount", 2147483648LL}}, "InvalidParams", 2147483647, 0},
        {"unknown currency", "AddUserVirtualCurrency", {{"PlayFabId", id}, {"VirtualCurrency", "ZZ"}, {"Amount", 1}},
         "InvalidVirtualCurrency", 2147483647, 0},
        {"real money", "AddUserVirtualCurrency", {{"PlayFabId", id}, {"VirtualCurrency", "RM"}, {"Amount", 1}},
         "InvalidVirtualCurrency", 2147483647, 0},
        {"unknown player", "AddUserVirtualCurrency",
         {{"PlayFabId", "0000000000000000"}, {"VirtualCurrency", "GO"}, {"Amount", 1}}, "AccountNotFound", 2147483647, 0},
    };
    for (const Case& c : cases) {
        Reply r = Admin(std::string("/Server/") + c.operation, c.body);
        // Tests the first character, so an empty string marks a row that must succeed.
        if (*c.error) {
            EXPECT_EQ(r.Error(), c.error) << c.what << ": " << r.Body.dump();
        } else {
            // Stops the test here, because later rows expect the balance that this one should have
            // produced.
            ASSERT_TRUE(r.Ok()) << c.what << ": " << r.Body.dump();
            EXPECT_EQ(r.Data(), json({{"PlayFabId", id}, {"VirtualCurrency", "GO"}, {"Balance", c.balance},
                                      {"BalanceChange", c.change}}))
                << c.what;
        }
        // Read back through the player's own view, so the reply is checked against what was really
        // stored.
        EXPECT_EQ(Balance(p, "GO"), c.balance) << c.what;
    }
}

TEST_F(WalletTest, ServerReadsAnyPlayersInventory) {
    Player p = LoginDevice("dev-a");
    // The token costs 10 of the initial 100 GO, which leaves the 90 expected below and one item in
    // the inventory.
    ASSERT_TRUE(Buy(p, "token", "GO", 10).Ok());
    Reply r = Admin("/Server/GetUserInventory", {{"PlayFabId", p.PlayFabId}});
    ASSERT_TRUE(r.Ok()) << r.Body.dump();
    EXPECT_EQ(r.Data()["PlayFabId"], p.PlayFabId);
    EXPECT_EQ(r.Data()["VirtualCurrency"]["GO"], 90);
    ASSERT_EQ(r.Data()["Inventory"].size(), 1u);
    EXPECT_EQ(r.Data()["Inventory"][0]["ItemId"], "token");
    // Both trusted routes must return identical data for the same player.
    EXPECT_EQ(Admin("/Admin/GetUserInventory", {{"PlayFabId", p.PlayFabId}}).Data(), r.Data());

    // A well-formed id that matches nobody and a missing id are different errors, so callers can
    // tell a wrong player from a malformed request.
    EXPECT_EQ(Admin("/Server/GetUserInventory", {{"PlayFabId", "0000000000000000"}}).Error(), "AccountNotFound");
    EXPECT_EQ(Admin("/Server/GetUserInventory", json::object()).Error(), "InvalidParams");
}

}  // namespace
}  // namespace Backend::Testing
