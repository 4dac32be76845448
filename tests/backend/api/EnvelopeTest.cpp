// The envelope, authentication and request parsing, through the entry point.
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Checks what surrounds each operation: the HTTP status, the code, status and data or error in the
// body, the credentials, and how a request body is read. Call sends a json value, while CallRaw
// sends text untouched, which is how broken bodies get through. Tests that change a setting call
// Start() afterwards and before their first request, so that the host runs with the new value.
class EnvelopeTest : public BackendFixture {};

TEST_F(EnvelopeTest, SuccessHasCodeStatusAndDataEvenWhenEmpty) {
    Player p = LoginDevice("dev-a");
    Reply time = Call("/Client/GetTime", json::object(), p.Ticket);
    EXPECT_EQ(time.HttpStatus, 200);
    EXPECT_EQ(time.Body["code"], 200);
    EXPECT_EQ(time.Body["status"], "OK");
    EXPECT_EQ(time.Data()["Time"], "2026-01-07T10:00:00.000Z");
    EXPECT_FALSE(time.Body.contains("error"));

    // This operation has nothing to return, and data is then an empty object, not null and not
    // absent.
    Reply empty = Call("/Client/UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "s"}, {"Value", 1}}}}},
                       p.Ticket);
    ASSERT_TRUE(empty.Ok()) << empty.Body.dump();
    EXPECT_TRUE(empty.Data().is_object());
    EXPECT_TRUE(empty.Data().empty());
}

TEST_F(EnvelopeTest, CredentialFailuresAreErrorEnvelopesWithoutData) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string error;
        int code;
        int http;
    };
    // A missing credential, or one of the wrong kind such as a session ticket on an admin path,
    // gives 401 NotAuthenticated; a key that does not match gives 403. The forged ticket begins
    // with the player's real id, so knowing the id is not enough. The last row sends the secret
    // plus one character, which catches a comparison that ends where the secret ends.
    const Case cases[] = {
        {"no ticket", "/Client/GetTime", {}, "NotAuthenticated", 1074, 401},
        {"empty ticket", "/Client/GetTime", {{"X-Authorization", ""}}, "NotAuthenticated", 1074, 401},
        {"forged ticket", "/Client/GetTime", {{"X-Authorization", p.PlayFabId + "-0000"}}, "InvalidSessionTicket", 1100, 401},
        {"admin without key", "/Admin/SetTitleData", {}, "NotAuthenticated", 1074, 401},
        {"admin with wrong key", "/Admin/SetTitleData", {{"X-SecretKey", "nope"}}, "NotAuthorized", 1089, 403},
        {"admin with a session ticket", "/Admin/SetTitleData", {{"X-Authorization", p.Ticket}}, "NotAuthenticated", 1074, 401},
        {"server with a key prefix", "/Server/GetTitleData", {{"X-SecretKey", std::string(FixtureSecret) + "x"}},
         "NotAuthorized", 1089, 403},
    };
    for (const Case& c : cases) {
        // The body is a complete SetTitleData request in each row, so a call that got past the
        // credential check would leave "k" behind for the check after the loop to find.
        Reply r = Call(c.path, {{"Key", "k"}, {"Value", "v"}}, "", c.headers);
        EXPECT_EQ(r.Error(), c.error) << c.what;
        EXPECT_EQ(r.ErrorCode(), c.code) << c.what;
        EXPECT_EQ(r.HttpStatus, c.http) << c.what;
        EXPECT_EQ(r.Body["code"], c.http) << c.what;
        EXPECT_FALSE(r.Body.contains("data")) << c.what;
        EXPECT_TRUE(r.Body["errorMessage"].is_string()) << c.what;
    }
    Reply stillUnset = Admin("/Admin/GetTitleData", json::object());
    EXPECT_TRUE(stillUnset.Data()["Data"].empty());
}

// The ticket works at 23 h 59 min and fails at exactly 24 h, so the end of the day is already
// outside its life. The successful call in between does not extend it.
TEST_F(EnvelopeTest, TicketsExpireAfterADay) {
    Player p = LoginDevice("dev-a");
    clock.Advance(Utility::TimeSpan(0, 23, 59, 0));
    EXPECT_TRUE(Call("/Client/GetTime", json::object(), p.Ticket).Ok());
    clock.Advance(Utility::TimeSpan(0, 0, 1, 0));
    EXPECT_EQ(Call("/Client/GetTime", json::object(), p.Ticket).ErrorCode(), 1100);
}

TEST_F(EnvelopeTest, AdminCallsAreRefusedWhenTheServerHasNoSecret) {
    settings.SecretKey.clear();
    Start();
    // The empty header equals the empty secret. It must be refused all the same, or a server
    // without a secret would open its admin calls to anyone sending an empty key.
    Reply r = Call("/Admin/GetTitleData", json::object(), "", {{"X-SecretKey", ""}});
    EXPECT_EQ(r.Error(), "NotAuthorized");
    r = Call("/Admin/GetTitleData", json::object(), "", {{"X-SecretKey", "anything"}});
    EXPECT_EQ(r.Error(), "NotAuthorized");
}

TEST_F(EnvelopeTest, ReportErrorAsSuccessKeepsTheLogicalCodeInTheBody) {
    // The header changes only the HTTP status; the body still tells the caller that the request
    // failed with 401.
    Reply r = Call("/Client/GetTime", json::object(), "", {{"X-ReportErrorAsSuccess", "true"}});
    EXPECT_EQ(r.HttpStatus, 200);
    EXPECT_EQ(r.Body["code"], 401);
    EXPECT_EQ(r.Error(), "NotAuthenticated");
    // The value counts, not the mere presence of the header: "false" leaves the HTTP status at
    // 401.
    Reply off = Call("/Client/GetTime", json::object(), "", {{"x-reporterrorassuccess", "false"}});
    EXPECT_EQ(off.HttpStatus, 401);
}

TEST_F(EnvelopeTest, RequestsAreParsedTolerantlyAndRejectedCleanly) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        std::string error;  // empty: success
    };
    // The error tells which stage refused. InvalidRequest means the body is not a JSON object or
    // nests too deeply; the 100 brackets are well formed, so depth alone is the reason.
    // InvalidParams means a member has the wrong type or range, and InvalidAPIEndpoint means the
    // path matches no operation, letter case included. Unknown members, null members and an empty
    // body are accepted, and a query string does not disturb the path.
    const Case cases[] = {
        {"query string and unknown members", "/Client/GetTitleData?sdk=XPlatCppSdk-3.171", R"({"Stray":1,"titleId":"x"})", ""},
        {"C++ style nulls, pretty-printed", "/Client/GetUserData",
         "{\n  \"IfChangedFromDataVersion\": null,\n  \"Keys\": null,\n  \"PlayFabId\": null\n}", ""},
        {"empty body", "/Client/GetTitleData", "", ""},
        {"whitespace body", "/Client/GetTitleData", " \n", ""},
        {"malformed JSON", "/Client/GetTitleData", R"({"Keys": [)", "InvalidRequest"},
        {"not an object", "/Client/GetTitleData", "[1,2]", "InvalidRequest"},
        {"a bare string", "/Client/GetTitleData", "\"x\"", "InvalidRequest"},
        {"nested too deeply", "/Client/GetTitleData",
         "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", "InvalidRequest"},
        {"wrong member type", "/Client/GetTitleData", R"({"Keys":"notalist"})", "InvalidParams"},
        {"wrong element type", "/Client/GetTitleData", R"({"Keys":[1]})", "InvalidParams"},
        {"integer out of range", "/Client/GetUserData", R"({"IfChangedFromDataVersion":-1})", "InvalidParams"},
        {"fraction for an integer", "/Client/GetLeaderboard", R"({"StatisticName":"s","MaxResultsCount":2.5})",
         "InvalidParams"},
        {"unknown operation", "/Client/NoSuchCall", "{}", "InvalidAPIEndpoint"},
        {"unknown family", "/Nope/GetTime", "{}", "InvalidAPIEndpoint"},
        {"operation case differs", "/Client/gettime", "{}", "InvalidAPIEndpoint"},
        {"no operation", "/Client/", "{}", "InvalidAPIEndpoint"},
    };
    for (const Case& c : cases) {
        // The ticket is valid throughout, so no row can fail for lack of a login.
        Reply r = CallRaw(c.path, c.body, p.Ticket);
        if (c.error.empty()) {
            EXPECT_TRUE(r.Ok()) << c.what << ": " << r.Body.dump();
        } else {
            EXPECT_EQ(r.Error(), c.error) << c.what << ": " << r.Body.dump();
            EXPECT_FALSE(r.Body.contains("data")) << c.what;
        }
    }
    // errorDetails maps the name of the offending member to a list of messages.
    Reply typed = CallRaw("/Client/GetTitleData", R"({"Keys":"notalist"})", p.Ticket);
    EXPECT_EQ(typed.Body["errorDetails"]["Keys"][0], "must be an array of strings");
}

TEST_F(EnvelopeTest, OversizedBodiesAreRefusedBeforeParsing) {
    settings.MaxRequestBodyBytes = 1024;
    Start();
    Player p = LoginDevice("dev-a");
    // The body is valid JSON of 2008 bytes against a limit of 1024, so only its size can be the
    // reason for the refusal.
    Reply r = CallRaw("/Client/GetTitleData", "{\"x\":\"" + std::string(2000, 'a') + "\"}", p.Ticket);
    EXPECT_EQ(r.Error(), "BodyTooLarge");
    EXPECT_EQ(r.ErrorCode(), 1068);
    EXPECT_TRUE(Call("/Client/GetTitleData", json::object(), p.Ticket).Ok());
}

TEST_F(EnvelopeTest, RateLimitAnswersWithRetryAfterAndRefills) {
    settings.RateLimitPerMinute = 3;
    Start();
    Player p = LoginDevice("dev-a");  // logins count against the client address, not the player
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Call("/Client/GetTime", json::object(), p.Ticket).Ok()) << i;
    // Three calls a minute means one is regained every 60 / 3 = 20 seconds. The three calls above
    // used up the allowance with the clock standing still, so the full 20 seconds remain.
    Reply limited = Call("/Client/GetTime", json::object(), p.Ticket);
    EXPECT_EQ(limited.Error(), "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(limited.ErrorCode(), 1199);
    EXPECT_EQ(limited.HttpStatus, 429);
    EXPECT_EQ(limited.Body["retryAfterSeconds"], 20);
    EXPECT_EQ(limited.RetryAfterSeconds, 20);

    Player other = LoginDevice("dev-b");
    EXPECT_TRUE(Call("/Client/GetTime", json::object(), other.Ticket).Ok()) << "limits are per player";

    // Exactly one call has been regained after 20 seconds: the first passes and the second is
    // refused. The refused attempt earlier did not push the refill back.
    clock.Advance(Utility::TimeSpan(0, 0, 0, 20));
    EXPECT_TRUE(Call("/Client/GetTime", json::object(), p.Ticket).Ok());
    EXPECT_FALSE(Call("/Client/GetTime", json::object(), p.Ticket).Ok());
}

}  // namespace
}  // namespace Backend::Testing
