// The records' JSON mapping, the reply classification and the wire time reader: the pieces
// every operation shares, checked by tables.
#include <gtest/gtest.h>

#include "data/backend/IBackendClient.h"
#include "data/backend/ReplyReader.h"
#include "data/backend/WireTime.h"

namespace InGameData {
namespace {

using Json = nlohmann::json;

// Runs fixed inputs through the shared wire code and checks what comes out: request records to
// JSON, JSON to result records, transport replies to data or an error, and time text to a
// DateTime. The functions are called directly, with no client, transport or backend, so the tests
// share no state and may run in any order. Most tests walk a table whose rows carry a label or
// their input text, which is printed when a row fails.
TEST(WireRecordsTest, RequestsLeaveOutWhatIsUnsetAndKeepZeroesAndFalse) {
    struct Case {
        const char* Name;
        Json Written;
        Json Expected;
    };
    // Price is deliberately not assigned: the row expects it as 0, because a plain number is
    // written whatever its value.
    PurchaseItemRequest purchase;
    purchase.ItemId = "chest";
    purchase.VirtualCurrency = "DR";
    LoginWithAndroidDeviceIDRequest login;
    login.AndroidDeviceId = "d";
    // Assigned false is not the same as unset: this optional holds a value, so it has to reach the
    // JSON.
    login.CreateAccount = false;
    GetLeaderboardRequest board;
    board.StatisticName = "score";
    UpdateUserDataRequest save;
    save.Data = {{"gameDataA", ""}};
    ExecuteCloudScriptRequest script;
    script.FunctionName = "AddVirtualCurrency";
    script.FunctionParameter = {{"amount", 5}};
    // Written and Expected are compared as whole objects, so a member that should have stayed out
    // fails a row just as a missing one does. Nested braces of string-led pairs become an object
    // in nlohmann::json: {{"amount", 5}} means {"amount":5}, not an array.
    const Case cases[] = {
        {"price zero is a price", Wire::ToJson(purchase),
         {{"ItemId", "chest"}, {"Price", 0}, {"VirtualCurrency", "DR"}}},
        {"an optional false is sent", Wire::ToJson(login), {{"AndroidDeviceId", "d"}, {"CreateAccount", false}}},
        {"unset optionals stay out", Wire::ToJson(board), {{"StartPosition", 0}, {"StatisticName", "score"}}},
        {"empty request is an object", Wire::ToJson(GetTimeRequest{}), Json::object()},
        {"an empty value inside a map is kept", Wire::ToJson(save), {{"Data", {{"gameDataA", ""}}}}},
        {"JSON parameters pass through", Wire::ToJson(script),
         {{"FunctionName", "AddVirtualCurrency"}, {"FunctionParameter", {{"amount", 5}}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Written, c.Expected) << c.Name;
}

TEST(WireRecordsTest, ResultsToleratePartialNullAndMistypedMembers) {
    Json data = Json::parse(R"({
        "Inventory": [{"ItemId": "card_1", "RemainingUses": 3, "UnitPrice": 0, "CustomData": {"a": "b"}},
                      {"ItemId": null, "RemainingUses": "three"}],
        "VirtualCurrency": {"GO": 120, "RU": null},
        "VirtualCurrencyRechargeTimes": {"MA": {"RechargeMax": 100, "RechargeTime": "2026-01-01T00:00:00.000Z",
                                                "SecondsToRecharge": 30}},
        "Unknown": {"ignored": true}
    })");
    // The second inventory item has a null and a mistyped member. It must still be read as an
    // item, which the size of 2 proves, and must not make the whole result fail.
    GetUserInventoryResult inventory;
    Wire::FromJson(data, inventory);
    ASSERT_EQ(inventory.Inventory.size(), 2u);
    EXPECT_EQ(inventory.Inventory[0].ItemId, "card_1");
    EXPECT_EQ(inventory.Inventory[0].RemainingUses, 3);
    EXPECT_EQ(inventory.Inventory[0].CustomData.at("a"), "b");
    // Null leaves a plain string empty, whereas a mistyped optional, here the text "three" for a
    // number, stays unset.
    EXPECT_EQ(inventory.Inventory[1].ItemId, "");
    EXPECT_FALSE(inventory.Inventory[1].RemainingUses);
    EXPECT_EQ(inventory.VirtualCurrency.at("GO"), 120);
    // A null amount becomes 0 but its key survives; at would throw if the entry had been dropped.
    EXPECT_EQ(inventory.VirtualCurrency.at("RU"), 0);
    EXPECT_EQ(inventory.VirtualCurrencyRechargeTimes.at("MA").SecondsToRecharge, 30);

    GetStoreItemsResult store;
    Wire::FromJson(Json::parse(R"({"StoreId":"MainStore","Store":[{"ItemId":"x","CustomData":{"size":"L"},
        "VirtualCurrencyPrices":{"RU":50}}]})"),
                   store);
    ASSERT_EQ(store.Store.size(), 1u);
    // A store item's CustomData stays JSON, so it is read with value and a fallback of the
    // expected type.
    EXPECT_EQ(store.Store[0].CustomData.value("size", ""), "L");
    EXPECT_EQ(store.Store[0].VirtualCurrencyPrices.at("RU"), 50u);

    UserAccountInfo account;
    Wire::FromJson(Json::parse(R"({"TitleInfo":{"isBanned":true,"DisplayName":"Imp"},"FacebookInfo":null})"), account);
    ASSERT_TRUE(account.TitleInfo);
    EXPECT_EQ(account.TitleInfo->isBanned, true);
    // Null for a nested optional record means absent, not a record full of defaults.
    EXPECT_FALSE(account.FacebookInfo);
}

TEST(WireRecordsTest, RepliesAreClassifiedByTheirBody) {
    struct Case {
        const char* Name;
        TransportReply Reply;
        bool Success;
        const char* ErrorName;
        int Code;
        int HttpStatus;
    };
    // Success needs a data member and no error. The status is the body's own code where there is
    // one, so code 401 inside an HTTP 200 reply gives 401. Without a readable envelope the
    // transport's status stays, as with 502, and an undelivered reply with status 0 is reported as
    // 503.
    const Case cases[] = {
        {"success", {true, 200, R"({"code":200,"status":"OK","data":{}})", ""}, true, "", 0, 0},
        {"error envelope", {true, 400, R"({"code":400,"error":"AccountNotFound","errorCode":1001,"errorMessage":"x"})", ""},
         false, "AccountNotFound", 1001, 400},
        {"error with HTTP 200", {true, 200, R"({"code":401,"error":"NotAuthenticated","errorCode":1074})", ""}, false,
         "NotAuthenticated", 1074, 401},
        {"data and error together", {true, 200, R"({"code":200,"data":{},"error":"X","errorCode":7})", ""}, false, "X",
         7, 200},
        {"no data", {true, 200, R"({"code":200,"status":"OK"})", ""}, false, "InvalidResponse", 500, 200},
        {"not JSON", {true, 502, "Bad Gateway", ""}, false, "ConnectionError", 2, 502},
        {"JSON but not an object", {true, 200, "[1,2]", ""}, false, "ConnectionError", 2, 200},
        {"not delivered", {false, 0, "", "timed out"}, false, "ConnectionError", 2, 503},
    };
    for (const Case& c : cases) {
        auto outcome = ReplyReader::Read(c.Reply);
        // A success row ends here; its error name, code and status are only fillers.
        if (c.Success) {
            EXPECT_TRUE(std::holds_alternative<Json>(outcome)) << c.Name;
            continue;
        }
        // Fatal on purpose: std::get on the wrong alternative would throw. A failure here also
        // ends the test, so later rows do not run.
        ASSERT_TRUE(std::holds_alternative<BackendError>(outcome)) << c.Name;
        const BackendError& error = std::get<BackendError>(outcome);
        EXPECT_EQ(error.ErrorName, c.ErrorName) << c.Name;
        EXPECT_EQ(error.Error, c.Code) << c.Name;
        EXPECT_EQ(error.HttpStatus, c.HttpStatus) << c.Name;
        // A message is required even where the body has none, as in the NotAuthenticated row and
        // the undelivered one.
        EXPECT_FALSE(error.ErrorMessage.empty()) << c.Name;
    }
}

TEST(WireRecordsTest, CloudScriptErrorsCarryTheScriptsNameAndMessage) {
    // A result without an Error member and one with a null Error both count as a script that
    // succeeded.
    EXPECT_FALSE(ReplyReader::CloudScriptError(Json::parse(R"({"FunctionResult":{"ok":1}})")));
    EXPECT_FALSE(ReplyReader::CloudScriptError(Json::parse(R"({"FunctionResult":1,"Error":null})")));
    auto failed = ReplyReader::CloudScriptError(
        Json::parse(R"({"Error":{"Error":"JavascriptException","Message":"Not enough Mana","StackTrace":"at x"}})"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->ErrorMessage, "Not enough Mana");
    EXPECT_EQ(failed->ErrorName, "JavascriptException");
    // The reply contains no number; the reader supplies 1099 for a script failure itself.
    EXPECT_EQ(failed->Error, 1099);
    EXPECT_EQ(failed->ErrorDetails.value("StackTrace", ""), "at x");
}

TEST(WireRecordsTest, WireTimesParseToTheMillisecondAndRejectOtherShapes) {
    struct Case {
        const char* Text;
        bool Valid;
        Utility::DateTime Expected;
    };
    // A fraction is read as a decimal part of a second, so .25 is 250 ms, and digits past the
    // millisecond are cut: .1234567 gives 123. The closing Z may be missing. Rejected are a day
    // the month does not have, a space in place of T, a dot without digits, text after the Z and
    // empty text.
    const Case cases[] = {
        {"2025-01-31T08:15:00.000Z", true, Utility::DateTime(2025, 1, 31, 8, 15, 0)},
        {"2025-01-31T08:15:07.25Z", true, Utility::DateTime(2025, 1, 31, 8, 15, 7, 250)},
        {"2025-01-31T08:15:07", true, Utility::DateTime(2025, 1, 31, 8, 15, 7)},
        {"2025-01-31T08:15:07.1234567Z", true, Utility::DateTime(2025, 1, 31, 8, 15, 7, 123)},
        {"0001-01-01T00:00:00Z", true, Utility::DateTime::MinValue()},
        {"2025-02-30T00:00:00Z", false, {}},
        {"2025-01-31 08:15:00", false, {}},
        {"2025-01-31T08:15:00.Z", false, {}},
        {"2025-01-31T08:15:00Z+", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseWireTime(c.Text);
        EXPECT_EQ(parsed.has_value(), c.Valid) << c.Text;
        // Reads the value only when there is one; a mismatch in validity was already reported by
        // the line before.
        if (parsed && c.Valid) {
            EXPECT_EQ(parsed->Ticks(), c.Expected.Ticks()) << c.Text;
        }
    }
}

}  // namespace
}  // namespace InGameData
