// The client's session-rejected signal over the embedded backend on a temp SQLite file, whose
// clock the test moves so a real ticket expires: raised once for a rejected session while logged
// in, ahead of the call's error callback, and never for the other ways a call fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/core/Clock.h"
#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace InGameData {
namespace {

using Testing::Outcome;
using Testing::Pump;

// The hosted service's answer to a ticket it no longer accepts.
const char* const NotAuthenticatedReply =
    R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,)"
    R"("errorMessage":"This API method does not allow anonymous callers."})";

class SessionRejectedTest : public ::testing::Test {
protected:
    // A fresh client (a new game process) on the same backend file and clock.
    void Open() {
        client.reset();
        EmbeddedBackendOptions options;
        options.DataDir = dir.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        options.ClockOverride = &clock;
        auto faulty = std::make_unique<FaultInjectingTransport>(std::make_unique<EmbeddedTransport>(options));
        faults = faulty.get();
        client = std::make_unique<BackendClient>(std::move(faulty), queue);
        client->OnSessionRejected().Add(
            [this](const BackendError& error) { seen.push_back("rejected " + std::to_string(error.Error)); });
    }

    void Login(const std::string& device) {
        Outcome<LoginResult> login;
        LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = device;
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        ASSERT_TRUE(Pump(queue, login));
        ASSERT_TRUE(login.Value) << (login.Error ? login.Error->ErrorMessage : "");
    }

    // One player call; what was heard, in order: the signal, then the call's own outcome.
    std::vector<std::string> Read() {
        seen.clear();
        Outcome<GetUserDataResult> read;
        client->GetUserData(
            {},
            [&](const GetUserDataResult& result) {
                seen.push_back("ok");
                read.OnSuccess()(result);
            },
            [&](const BackendError& error) {
                seen.push_back("error " + std::to_string(error.Error));
                read.OnError()(error);
            });
        EXPECT_TRUE(Pump(queue, read));
        return seen;
    }

    Testing::TempDirectory dir;
    Backend::ManualClock clock{Utility::DateTime::UtcNow()};
    Engine::MainThreadQueue queue;
    FaultInjectingTransport* faults = nullptr;
    std::vector<std::string> seen;
    std::unique_ptr<BackendClient> client;
};

TEST_F(SessionRejectedTest, RaisedOnlyWhenTheBackendStopsAcceptingTheSessionTheClientHolds) {
    using Heard = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void()> arrange;  // after a fresh client logged in
        Heard heard;
    };
    const Case cases[] = {
        {"expired ticket",
         [this] { clock.Advance(Utility::TimeSpan::FromHours(25)); },
         {"rejected 1100", "error 1100"}},
        {"the hosted service's answer to an expired ticket",
         [this] {
             faults->ReplyNext({true, 401, NotAuthenticatedReply, ""});
         },
         {"rejected 1074", "error 1074"}},
        {"credentials forgotten",
         [this] {
             clock.Advance(Utility::TimeSpan::FromHours(25));
             client->ForgetAllCredentials();
         },
         {"error 1074"}},
        {"backend unreachable", [this] { faults->FailNext(1); }, {"error 2"}},
        {"session still valid", [this] { clock.Advance(Utility::TimeSpan::FromHours(23)); }, {"ok"}},
    };
    int device = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Login("device-" + std::to_string(++device));
        c.arrange();
        EXPECT_EQ(Read(), c.heard);
    }
}

TEST_F(SessionRejectedTest, NeverRaisedBeforeTheFirstLogin) {
    Open();
    EXPECT_EQ(Read(), (std::vector<std::string>{"error 1074"}));
}

TEST_F(SessionRejectedTest, EachRejectedCallRaisesItAndANewLoginEndsIt) {
    Open();
    Login("device-1");
    clock.Advance(Utility::TimeSpan::FromHours(25));
    seen.clear();
    Outcome<GetUserDataResult> first, second;
    client->GetUserData({}, first.OnSuccess(), first.OnError());
    client->GetUserData({}, second.OnSuccess(), second.OnError());
    ASSERT_TRUE(Pump(queue, first, second));
    // The owner of the session decides how many logins that makes; the client reports each.
    EXPECT_EQ(seen, (std::vector<std::string>{"rejected 1100", "rejected 1100"}));

    Login("device-1");
    EXPECT_EQ(Read(), (std::vector<std::string>{"ok"})) << "the new ticket is sent from then on";
}

}  // namespace
}  // namespace InGameData
