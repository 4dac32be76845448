// ExecuteCloudScript and the native session functions, through the entry point.
#include <atomic>
#include <barrier>
#include <thread>

#include "backend/core/BackendServices.h"
#include "backend/core/CloudFunctionRegistry.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;
using Utility::TimeSpan;

// Device claims go through Claim(), and tests that need the whole reply use Cloud() or Call(). A
// function that fails still produces a successful envelope, so Ok() alone does not tell whether it
// worked.
class CloudScriptApiTest : public BackendFixture {
protected:
    // The function's result, or its Error record's name when it failed.
    json Claim(const Player& p, const std::string& function, const std::string& device) {
        Reply r = Cloud(p, function, {{"currentDeviceId", device}});
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        // A failure gives a string and a normal result a boolean, so comparing with true or false
        // also catches errors and shows their name.
        if (r.Data().contains("Error")) return r.Data()["Error"]["Error"];
        return r.Data()["FunctionResult"];
    }
};

TEST_F(CloudScriptApiTest, ResultHasTheShapeClientsRead) {
    Player p = LoginDevice("dev-a");
    Reply r = Cloud(p, "SetCurrentDeviceId", {{"currentDeviceId", "Android_dev-a"}});
    ASSERT_TRUE(r.Ok()) << r.Body.dump();
    const json& d = r.Data();
    EXPECT_EQ(d["FunctionName"], "SetCurrentDeviceId");
    EXPECT_EQ(d["FunctionResult"], true);
    EXPECT_FALSE(d.contains("Error"));
    // These values depend on the run, so only their presence as numbers is checked.
    for (const char* member : {"Revision", "APIRequestsIssued", "HttpRequestsIssued", "MemoryConsumedBytes",
                               "ExecutionTimeSeconds", "ProcessorTimeSeconds"})
        EXPECT_TRUE(d[member].is_number()) << member;
    EXPECT_TRUE(d["Logs"].is_array());
}

TEST_F(CloudScriptApiTest, FunctionFailuresAreSuccessEnvelopesWithAnErrorRecord) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* what;
        json body;
        std::string error;
    };
    // A wrong type, the number 7, is treated like a missing parameter: the function fails, not the
    // request.
    const Case cases[] = {
        {"unknown function", {{"FunctionName", "NoSuchFunction"}}, "CloudScriptNotFound"},
        {"missing device id", {{"FunctionName", "SetCurrentDeviceId"}}, "JavascriptException"},
        {"device id of the wrong type", {{"FunctionName", "UpdateCurrentDeviceId"}, {"FunctionParameter", {{"currentDeviceId", 7}}}},
         "JavascriptException"},
    };
    for (const Case& c : cases) {
        Reply r = Call("/Client/ExecuteCloudScript", c.body, p.Ticket);
        ASSERT_TRUE(r.Ok()) << c.what << ": " << r.Body.dump();
        EXPECT_EQ(r.Data()["Error"]["Error"], c.error) << c.what;
        EXPECT_TRUE(r.Data()["FunctionResult"].is_null()) << c.what;
        EXPECT_FALSE(r.Data()["Error"]["Message"].get<std::string>().empty()) << c.what;
    }
    // Without a function name or a ticket no function can run, so the error sits in the envelope
    // itself.
    EXPECT_EQ(Call("/Client/ExecuteCloudScript", json::object(), p.Ticket).Error(), "InvalidParams");
    EXPECT_EQ(Call("/Client/ExecuteCloudScript", {{"FunctionName", "GetCurrentTitleDataHash"}}).Error(), "NotAuthenticated");
}

// Plays two sessions of one account against each other on the manual clock.
TEST_F(CloudScriptApiTest, DeviceLeaseGoesToOneDeviceAtATime) {
    Player phone = LoginDevice("dev-a");
    Player tablet = LoginDevice("dev-a");  // same account, a second session (the account's device moved)
    struct Step {
        const char* what;
        const Player* who;
        const char* function;
        const char* device;
        int advanceSeconds;  // before the call
        json expected;
    };
    // The steps build on one another. The phone claims at 0 s, renews at 60 and logs in again at
    // 70, so the tablet at 249 is 179 seconds late and refused. The phone renews at 249, and 180
    // seconds later, at 429, the tablet gets the lease. Update cannot win back a lease held by
    // another device, even a lapsed one; that takes Set.
    const Step steps[] = {
        {"nobody holds it", &phone, "SetCurrentDeviceId", "Android_phone", 0, true},
        {"the holder renews", &phone, "UpdateCurrentDeviceId", "Android_phone", 60, true},
        {"the holder logs in again", &phone, "SetCurrentDeviceId", "Android_phone", 10, true},
        {"another device within the lease", &tablet, "SetCurrentDeviceId", "Android_tablet", 179, false},
        {"the holder is still the holder", &phone, "UpdateCurrentDeviceId", "Android_phone", 0, true},
        {"the lease lapses", &tablet, "SetCurrentDeviceId", "Android_tablet", 180, true},
        {"the old holder learns it lost", &phone, "UpdateCurrentDeviceId", "Android_phone", 0, false},
        {"…even after the new lease lapses", &phone, "UpdateCurrentDeviceId", "Android_phone", 1000, false},
        {"but may log in again then", &phone, "SetCurrentDeviceId", "Android_phone", 0, true},
        {"and the displaced tablet is told", &tablet, "UpdateCurrentDeviceId", "Android_tablet", 0, false},
    };
    for (const Step& s : steps) {
        clock.Advance(TimeSpan(0, 0, 0, s.advanceSeconds));
        EXPECT_EQ(Claim(*s.who, s.function, s.device), s.expected) << s.what;
    }
}

TEST_F(CloudScriptApiTest, LeaseLengthIsASetting) {
    // The host copied its settings when it opened, so the shorter lease needs a restart.
    settings.DeviceLeaseSeconds = 30;
    Start();
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(Claim(p, "SetCurrentDeviceId", "Android_1"), true);
    // At 29 seconds the lease still holds; one second more makes exactly 30 and it is free, so the
    // end point counts as lapsed. The refused attempt in between does not extend it.
    clock.Advance(TimeSpan(0, 0, 0, 29));
    EXPECT_EQ(Claim(p, "SetCurrentDeviceId", "Android_2"), false);
    clock.Advance(TimeSpan(0, 0, 0, 1));
    EXPECT_EQ(Claim(p, "SetCurrentDeviceId", "Android_2"), true);
}

TEST_F(CloudScriptApiTest, LeasesOfDifferentAccountsAreIndependent) {
    Player a = LoginDevice("dev-a");
    Player b = LoginDevice("dev-b");
    EXPECT_EQ(Claim(a, "SetCurrentDeviceId", "Android_same"), true);
    // The first account's lease is still running, yet it does not stand in the way of the second
    // account's claim.
    EXPECT_EQ(Claim(b, "SetCurrentDeviceId", "Android_other"), true);
    EXPECT_EQ(Claim(b, "UpdateCurrentDeviceId", "Android_other"), true);
}

// Repeats the race 20 times, since a single round might happen to run the two claims one after the
// other.
TEST_F(CloudScriptApiTest, TwoDevicesClaimingAtOnceGiveExactlyOneWinner) {
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        // A new account per round means nobody holds the lease when the threads start.
        Player account = LoginDevice("race-" + std::to_string(round));
        std::atomic<int> winners{0}, losers{0}, failures{0};
        std::barrier start(2);
        auto claim = [&](const std::string& device) {
            // Holds both threads until the second arrives, so that the requests overlap as far as
            // possible.
            start.arrive_and_wait();
            Reply r = Cloud(account, "SetCurrentDeviceId", {{"currentDeviceId", device}});
            // Failed calls are counted apart from refusals, so an error under contention cannot
            // pass for a lost race.
            if (!r.Ok() || r.Data().contains("Error")) ++failures;
            else if (r.Data()["FunctionResult"] == true) ++winners;
            else ++losers;
        };
        std::thread one(claim, "Android_one");
        std::thread two(claim, "Android_two");
        // Both threads must end before the counters are read and before the locals they capture by
        // reference go away.
        one.join();
        two.join();
        EXPECT_EQ(failures.load(), 0) << round;
        EXPECT_EQ(winners.load(), 1) << round;
        EXPECT_EQ(losers.load(), 1) << round;
    }
}

TEST_F(CloudScriptApiTest, FamiliesRegisterTheirOwnFunctions) {
    for (const char* name : {"SetCurrentDeviceId", "UpdateCurrentDeviceId", "GetCurrentTitleDataHash"})
        EXPECT_NE(host->Services().CloudFunctions.Find(name), nullptr) << name;
    Player p = LoginDevice("dev-a");
    // On the server path the account is named in the body and the secret key takes the place of a
    // ticket.
    Reply server = Admin("/Server/ExecuteCloudScript",
                         {{"PlayFabId", p.PlayFabId}, {"FunctionName", "SetCurrentDeviceId"},
                          {"FunctionParameter", {{"currentDeviceId", "Android_x"}}}});
    EXPECT_EQ(server.Data()["FunctionResult"], true);
    // Function "x" does not exist either, so this error shows that the account is checked first.
    EXPECT_EQ(Admin("/Server/ExecuteCloudScript", {{"PlayFabId", "0000000000000000"}, {"FunctionName", "x"}}).Error(),
              "AccountNotFound");
}

}  // namespace
}  // namespace Backend::Testing
