// The currency cloud functions the wallet calls: their results, their refusals (inside the
// result's Error record) and the client limits.
#include "tests/backend/economy/EconomyFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Players begin with the deposits of the fixture's economy: 100 GO, 5 RU, 10 MA and 1 CO. The
// expected balances in these tests are worked out from those numbers, so changing a deposit there
// changes the results here.
class CurrencyFunctionsTest : public EconomyFixture {
protected:
    // Returns the balances of all currencies together, so one comparison also notices a change in
    // a currency that the call did not name.
    json Balances(const Player& p) { return Inventory(p)["VirtualCurrency"]; }
};

TEST_F(CurrencyFunctionsTest, AddAndSubtractReturnTheSignedChange) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* function;
        json parameter;
        json result;
        int64_t gold;
    };
    // The cases build on each other and must keep their order: 100 + 25 = 125, 125 - 30 = 95, 95 -
    // 95 = 0, and then two changes of zero at an empty balance. The amount 95.0 shows that a whole
    // number written as a decimal is accepted, while 1.5 is refused in the next test.
    const Case cases[] = {
        {"AddVirtualCurrency", {{"Amount", 25}, {"CurrencyId", "GO"}}, 25, 125},
        {"SubtractVirtualCurrency", {{"Amount", 30}, {"CurrencyId", "GO"}}, -30, 95},
        {"SubtractVirtualCurrency", {{"Amount", 95.0}, {"CurrencyId", "GO"}}, -95, 0},
        {"SubtractVirtualCurrency", {{"Amount", 0}, {"CurrencyId", "GO"}}, 0, 0},
        {"AddVirtualCurrency", {{"Amount", 0}, {"CurrencyId", "GO"}}, 0, 0},
    };
    for (const Case& c : cases) {
        Reply r = Cloud(p, c.function, c.parameter);
        ASSERT_TRUE(r.Ok()) << r.Body.dump();
        // An OK reply alone proves little, since a refused function also answers OK and carries
        // its reason in the Error record.
        EXPECT_FALSE(r.Data().contains("Error")) << c.parameter.dump() << ": " << r.Body.dump();
        EXPECT_EQ(r.Data()["FunctionResult"], c.result) << c.function << " " << c.parameter.dump();
        EXPECT_EQ(Balance(p, "GO"), c.gold) << c.function << " " << c.parameter.dump();
    }
}

TEST_F(CurrencyFunctionsTest, RefusalsComeBackInTheErrorRecordAndChangeNothing) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* what;
        const char* function;
        json parameter;
        const char* message;  // a word the message must hold
    };
    // The amounts sit just past their limits: 101 against a balance of 100, and 1000001 against a
    // limit of 1000000 per call. The last case sends a null parameter and expects a message about
    // the missing Amount rather than a failed request.
    const Case cases[] = {
        {"more than the balance", "SubtractVirtualCurrency", {{"Amount", 101}, {"CurrencyId", "GO"}}, "Insufficient"},
        {"minting rubies", "AddVirtualCurrency", {{"Amount", 1}, {"CurrencyId", "RU"}}, "RU"},
        {"granting a reward coin", "AddVirtualCurrency", {{"Amount", 1}, {"CurrencyId", "CO"}}, "CO"},
        {"spending a reward coin", "SubtractVirtualCurrency", {{"Amount", 1}, {"CurrencyId", "CO"}}, "CO"},
        {"real money", "AddVirtualCurrency", {{"Amount", 1}, {"CurrencyId", "RM"}}, "RM"},
        {"above the per-call limit", "AddVirtualCurrency", {{"Amount", 1000001}, {"CurrencyId", "GO"}}, "1000000"},
        {"negative", "SubtractVirtualCurrency", {{"Amount", -5}, {"CurrencyId", "GO"}}, "negative"},
        {"a fraction", "AddVirtualCurrency", {{"Amount", 1.5}, {"CurrencyId", "GO"}}, "Amount"},
        {"no currency", "AddVirtualCurrency", {{"Amount", 1}}, "CurrencyId"},
        {"no parameter", "SubtractVirtualCurrency", nullptr, "Amount"},
    };
    // Taken once before the loop, because no case may change anything. A leak in one case would
    // therefore also show in the cases after it.
    json before = Balances(p);
    for (const Case& c : cases) {
        Reply r = Cloud(p, c.function, c.parameter);
        ASSERT_TRUE(r.Ok()) << c.what << ": " << r.Body.dump();
        // A refusal has to show in both places: no function result, and an Error record whose
        // message holds the expected word.
        EXPECT_TRUE(r.Data()["FunctionResult"].is_null()) << c.what;
        ASSERT_TRUE(r.Data().contains("Error")) << c.what << ": " << r.Body.dump();
        EXPECT_EQ(r.Data()["Error"]["Error"], "JavascriptException") << c.what;
        EXPECT_NE(r.Data()["Error"]["Message"].get<std::string>().find(c.message), std::string::npos)
            << c.what << ": " << r.Data()["Error"]["Message"];
        EXPECT_EQ(Balances(p), before) << c.what;
    }
}

TEST_F(CurrencyFunctionsTest, AddAndSubtractChangesBothBalancesOrNeither) {
    Player p = LoginDevice("dev-a");  // 100 gold, 5 rubies
    // The first argument is what the player pays in rubies, the second is the gold received. The
    // code of the added currency can be replaced to try one that the client may not add.
    auto exchange = [&](int rubies, int gold, const char* addCode = "GO") {
        return Cloud(p, "AddAndSubtractVirtualCurrency",
                     {{"Amount_add", gold}, {"Amount_subtract", rubies}, {"CurrencyId_add", addCode},
                      {"CurrencyId_subtract", "RU"}});
    };
    // From 100 gold and 5 rubies this leaves 100 + 50 = 150 and 5 - 3 = 2. The result reports the
    // change with its sign and the new balance for both sides.
    Reply done = exchange(3, 50);
    ASSERT_TRUE(done.Ok()) << done.Body.dump();
    EXPECT_EQ(done.Data()["FunctionResult"],
              json({{"CurrencyId_add", "GO"}, {"BalanceChange_add", 50}, {"Balance_add", 150},
                    {"CurrencyId_subtract", "RU"}, {"BalanceChange_subtract", -3}, {"Balance_subtract", 2}}));

    struct Case {
        const char* what;
        Reply reply;
    };
    // The three calls run while the array is being built, in the order written. With 2 rubies left
    // only the first cannot be paid for; the other two cost 1 ruby, so they are refused for the
    // reason they name and not for lack of funds.
    const Case refused[] = {
        {"the rubies do not cover it", exchange(3, 50)},
        {"the added currency is not the client's to add", exchange(1, 1, "RU")},
        {"the addition is above the limit", exchange(1, 1000001)},
    };
    for (const Case& c : refused) {
        ASSERT_TRUE(c.reply.Ok()) << c.what;
        EXPECT_TRUE(c.reply.Data().contains("Error")) << c.what << ": " << c.reply.Body.dump();
    }
    // Checked after all three refusals, so a half-applied exchange in any of them would show up
    // here.
    EXPECT_EQ(Balance(p, "GO"), 150);
    EXPECT_EQ(Balance(p, "RU"), 2);
}

// The per-call limit alone let a client call "AddVirtualCurrency" again and again (21 calls of
// a million: 21,000,350 gold). The default cap counts every addition of the last 24 hours.
TEST_F(CurrencyFunctionsTest, AdditionsAreCappedPerPlayerAndCurrencyOverARolling24Hours) {
    Player p = LoginDevice("dev-a");
    Player other = LoginDevice("dev-b");
    auto add = [&](const Player& who, const char* function, json parameter) { return Cloud(who, function, parameter); };
    // Turns a reply into its refusal message, with an empty string meaning that the call
    // succeeded. A reply that is not OK is recorded as a failure and gives a non-empty text, so it
    // cannot be mistaken for success.
    auto refusal = [](const Reply& r) {
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        if (!r.Ok()) return std::string("(error envelope)");
        return r.Data().contains("Error") ? r.Data()["Error"]["Message"].get<std::string>() : std::string();
    };
    auto gold = [](int64_t amount) { return json{{"Amount", amount}, {"CurrencyId", "GO"}}; };

    // A million is within the limit per call, so the daily cap has to be what refuses it. The
    // refused amount must not count towards the cap, or the 300,000 and 200,000 that follow would
    // not fit.
    EXPECT_TRUE(refusal(add(p, "AddVirtualCurrency", gold(1'000'000))).find("500000") != std::string::npos)
        << "a million at once is already beyond a day's cap";
    ASSERT_EQ(refusal(add(p, "AddVirtualCurrency", gold(300'000))), "");
    // The gap makes the two additions leave the 24-hour window at different times, which the end
    // of the test depends on.
    clock.Advance(Utility::TimeSpan::FromHours(6));
    ASSERT_EQ(refusal(add(p, "AddVirtualCurrency", gold(200'000))), "") << "exactly the cap is allowed";
    // The deposit of 100 does not count as an addition, so the balance here is 500,100 although
    // the cap is 500,000.
    const int64_t atCap = Balance(p, "GO");

    struct Case {
        const char* what;
        const char* function;
        json parameter;
    };
    // The second case reaches gold through the other function and can pay its one ruby, so it is
    // refused only if both functions count against the same cap.
    const Case refused[] = {
        {"one more gold", "AddVirtualCurrency", gold(1)},
        {"gold bought with rubies", "AddAndSubtractVirtualCurrency",
         {{"Amount_add", 10}, {"CurrencyId_add", "GO"}, {"Amount_subtract", 1}, {"CurrencyId_subtract", "RU"}}},
    };
    for (const Case& c : refused) {
        Reply r = add(p, c.function, c.parameter);
        const std::string message = refusal(r);
        EXPECT_NE(message.find("at most 500000 GO in 24 hours"), std::string::npos) << c.what << ": " << r.Body.dump();
        // The refusal must also leave a line containing OverLimit in the logs of the reply,
        // wherever in the line it stands.
        bool logged = false;
        for (const json& line : r.Data()["Logs"]) logged |= line.dump().find("OverLimit") != std::string::npos;
        EXPECT_TRUE(logged) << c.what << ": " << r.Body.dump();
    }
    EXPECT_EQ(Balance(p, "GO"), atCap) << "a refused call changes nothing";
    EXPECT_EQ(Balance(p, "RU"), 5) << "both or neither: the rubies stay";

    // The default cap for MA is 10,000, so this call fills it at once and the single unit after it
    // is refused.
    EXPECT_EQ(refusal(add(p, "AddVirtualCurrency", {{"Amount", 10'000}, {"CurrencyId", "MA"}})), "")
        << "each currency has its own cap";
    EXPECT_NE(refusal(add(p, "AddVirtualCurrency", {{"Amount", 1}, {"CurrencyId", "MA"}})), "");
    EXPECT_EQ(refusal(add(other, "AddVirtualCurrency", gold(500'000))), "") << "each player has their own cap";
    EXPECT_EQ(refusal(add(p, "SubtractVirtualCurrency", gold(5))), "") << "spending is not capped";

    // 24 hours after the first addition it no longer counts; the second still does.
    clock.Advance(Utility::TimeSpan::FromHours(18) + Utility::TimeSpan::FromMinutes(1));
    // The login has to lead back to the same player. A new one would have no earlier additions,
    // and 300,001 would be accepted.
    p = LoginDevice("dev-a", false);  // sessions last a day
    // One above the remaining room is refused. This also shows that the 5 gold spent earlier gave
    // no room back.
    EXPECT_NE(refusal(add(p, "AddVirtualCurrency", gold(300'001))), "");
    EXPECT_EQ(refusal(add(p, "AddVirtualCurrency", gold(300'000))), "");
    EXPECT_NE(refusal(add(p, "AddVirtualCurrency", gold(1))), "");
}

TEST_F(CurrencyFunctionsTest, TheDailyCapIsATitleSetting) {
    // The table is changed after SetUp has run with the defaults, so Start has to follow for the
    // new value to apply, and the player logs in after that.
    settings.Economy.ClientDailyAddCaps = {{"GO", 50}};
    Start();
    Player p = LoginDevice("dev-a");
    EXPECT_FALSE(Cloud(p, "AddVirtualCurrency", {{"Amount", 50}, {"CurrencyId", "GO"}}).Data().contains("Error"));
    EXPECT_TRUE(Cloud(p, "AddVirtualCurrency", {{"Amount", 1}, {"CurrencyId", "GO"}}).Data().contains("Error"));
    // This is ten times the default cap for MA, so its success shows that a configured table
    // replaces the default one instead of being merged into it.
    EXPECT_FALSE(Cloud(p, "AddVirtualCurrency", {{"Amount", 100'000}, {"CurrencyId", "MA"}}).Data().contains("Error"))
        << "a currency left out of the table has no daily cap";
}

TEST_F(CurrencyFunctionsTest, WhatTheClientMayAddIsATitleSetting) {
    // RU is refused by default and becomes addable here. The default caps name only GO and MA, so
    // the limit of 10 per call is the one that matters for it.
    settings.Economy.ClientAddableCurrencies = {"GO", "MA", "RU"};
    settings.Economy.ClientMaxAddPerCall = 10;
    Start();
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(Cloud(p, "AddVirtualCurrency", {{"Amount", 10}, {"CurrencyId", "RU"}}).Data()["FunctionResult"], 10);
    // GO may be added, so 11 is refused for its size alone, and the balance checked below stays at
    // 100.
    EXPECT_TRUE(Cloud(p, "AddVirtualCurrency", {{"Amount", 11}, {"CurrencyId", "GO"}}).Data().contains("Error"));
    EXPECT_EQ(Balance(p, "RU"), 15);
    EXPECT_EQ(Balance(p, "GO"), 100);
}

}  // namespace
}  // namespace Backend::Testing
