// The client over the embedded backend (a real SQLite file under a temp data dir, the real
// content imported on first run), with the fault injector between them for failure paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <thread>

#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "data/backend/WireTime.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace InGameData {
namespace {

using Testing::Outcome;
using Testing::Pump;

// Drives the client through its public calls, with a fault injector in front of a real embedded
// backend. A call queues a request for the worker thread; the answer is posted to the queue, and
// the callbacks run once the test thread drains it through Pump. Outcome objects collect what the
// callbacks got, so they have to outlive the pending answers. Tests that depend on timing hold the
// worker at the injector, check the state while it is stuck, then release it. The parameterized
// suites reuse the same fixture for session errors, script errors and broken exchanges.
class EmbeddedClientTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // Also serves as a restart: called again in a test, it builds a new client and backend on the
    // same directory, so stored data stays while session and injected faults are gone.
    void Open(bool reportOutcomes = false) {
        // The old client has to go first, so that its backend is shut down before another one
        // opens the same SQLite file.
        client.reset();
        EmbeddedBackendOptions options;
        options.DataDir = dir.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        auto faulty = std::make_unique<FaultInjectingTransport>(std::make_unique<EmbeddedTransport>(options));
        // The raw pointer is taken before ownership moves into the client. It stays valid as long
        // as that client lives, so a test must not use it after client.reset().
        faults = faulty.get();
        BackendClientSettings settings;
        // The callback captures the fixture and runs on the worker, which is why outcomes is
        // declared before client and so is destroyed after it.
        if (reportOutcomes) settings.OnRequestOutcome = [this](bool delivered) { outcomes.push_back(delivered); };
        client = std::make_unique<BackendClient>(std::move(faulty), queue, settings);
    }

    // Sends the login and pumps until it is answered. A failure is recorded without stopping the
    // test, and an empty result is returned, so callers that need a real player should check a
    // field of it.
    LoginResult Login(const std::string& device = "device-1") {
        Outcome<LoginResult> login;
        LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = device;
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        EXPECT_TRUE(Pump(queue, login));
        EXPECT_TRUE(login.Value) << (login.Error ? login.Error->ErrorMessage : "");
        return login.Value.value_or(LoginResult{});
    }

    // Only queues the write and returns. The caller pumps, and keeps the outcome alive until then,
    // because the callbacks write into it.
    void Save(const std::string& key, const std::string& value, Outcome<UpdateUserDataResult>& outcome) {
        UpdateUserDataRequest request;
        request.Data[key] = value;
        client->UpdateUserData(request, outcome.OnSuccess(), outcome.OnError());
    }

    // Waits for its own answer. A failed call and a missing key both give "<absent>", so a
    // comparison in the test fails with readable text instead of at() throwing.
    std::string Read(const std::string& key) {
        Outcome<GetUserDataResult> read;
        GetUserDataRequest request;
        request.Keys = {key};
        client->GetUserData(request, read.OnSuccess(), read.OnError());
        EXPECT_TRUE(Pump(queue, read));
        if (!read.Value || !read.Value->Data.count(key)) return "<absent>";
        return read.Value->Data.at(key).Value;
    }

    // Members are destroyed in reverse order: first the client, which waits for the request in
    // progress, then the queue and the vector that the worker may still be using, and the
    // directory last.
    Testing::TempDirectory dir;
    Engine::MainThreadQueue queue;
    // Not owned; it points into the transport held by client and is set anew by each Open.
    FaultInjectingTransport* faults = nullptr;
    std::vector<bool> outcomes;  // written on the worker, read after the answers are drained
    std::unique_ptr<BackendClient> client;
};

TEST_F(EmbeddedClientTest, FirstRunImportsContentAndLoginOpensTheSession) {
    EXPECT_FALSE(client->IsClientLoggedIn());
    LoginResult login = Login();
    EXPECT_TRUE(login.NewlyCreated);
    EXPECT_FALSE(login.PlayFabId.empty());
    EXPECT_FALSE(login.SessionTicket.empty());
    ASSERT_TRUE(login.EntityToken);
    EXPECT_FALSE(login.EntityToken->EntityToken.empty());
    EXPECT_TRUE(client->IsClientLoggedIn());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / EmbeddedTransport::ImportMarkerFile));

    Outcome<GetTitleDataResult> title;
    Outcome<GetTimeResult> time;
    client->GetTitleData({}, title.OnSuccess(), title.OnError());
    client->GetTime({}, time.OnSuccess(), time.OnError());
    // Both requests are queued before the first wait, so one Pump covers the two answers.
    ASSERT_TRUE(Pump(queue, title, time));
    ASSERT_TRUE(title.Value);
    for (const char* key : {"globalConfig", "demons", "goh", "techs", "challenges", "localization"})
        EXPECT_TRUE(title.Value->Data.count(key)) << key;
    ASSERT_TRUE(time.Value);
    EXPECT_TRUE(ParseWireTime(time.Value->Time)) << time.Value->Time;
}

TEST_F(EmbeddedClientTest, SavedDataReadsBackAndSurvivesARestartOfTheBackend) {
    std::string playFabId = Login().PlayFabId;
    Outcome<UpdateUserDataResult> saved;
    Save("gameDataA", R"({"level":3})", saved);
    ASSERT_TRUE(Pump(queue, saved));
    ASSERT_TRUE(saved.Value);
    EXPECT_EQ(Read("gameDataA"), R"({"level":3})");

    Open();  // a new process on the same data dir: no second import, same player
    LoginResult again = Login();
    // The request still asks for an account to be created, but the device is already known, so the
    // stored player is returned instead.
    EXPECT_FALSE(again.NewlyCreated);
    EXPECT_EQ(again.PlayFabId, playFabId);
    EXPECT_EQ(Read("gameDataA"), R"({"level":3})");
}

TEST_F(EmbeddedClientTest, RequestsAreSentInOrderAndAnsweredInOrder) {
    Login();
    // With the worker stopped at the injector, all three requests are certain to be issued before
    // the first one is answered.
    faults->Hold();
    std::vector<int> answered;
    Outcome<UpdateUserDataResult> first, second;
    Save("gameDataA", "first", first);
    Save("gameDataA", "second", second);
    Outcome<GetUserDataResult> read;
    client->GetUserData({}, read.OnSuccess(), read.OnError());
    // Waits until the worker has really reached the hold. Without this, the empty drain below
    // could pass merely because the worker had not started yet.
    faults->WaitUntilHeld(1);
    EXPECT_EQ(queue.Drain(), 0u);  // nothing answered while the worker is held
    EXPECT_EQ(first.Calls + second.Calls + read.Calls, 0);
    faults->Release();
    ASSERT_TRUE(Pump(queue, first, second, read));

    ASSERT_TRUE(first.Value && second.Value && read.Value);
    // Both writes hit the same key, so a rising version shows that they were applied in the order
    // they were issued.
    EXPECT_LT(first.Value->DataVersion, second.Value->DataVersion);
    EXPECT_EQ(read.Value->Data.at("gameDataA").Value, "second");
    std::vector<std::string> sent = faults->Operations();
    // The list also holds the login, so only its last three entries are compared; the size check
    // keeps end() - 3 inside the vector.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()),
              (std::vector<std::string>{"Client/UpdateUserData", "Client/UpdateUserData", "Client/GetUserData"}));
}

TEST_F(EmbeddedClientTest, WaitUntilSentFinishesTheQueueWithinItsBoundAndNamesWhatIsLeft) {
    Login();
    EXPECT_TRUE(client->WaitUntilSent(std::chrono::milliseconds(0)));  // nothing queued
    faults->Hold();
    Outcome<UpdateUserDataResult> first, second;
    Save("gameDataA", "first", first);
    Save("gameDataA", "second", second);
    Outcome<UpdatePlayerStatisticsResult> statistics;
    client->UpdatePlayerStatistics({}, statistics.OnSuccess(), statistics.OnError());
    // From here one request is under way and two are queued behind it, which makes the list of
    // pending names below predictable.
    faults->WaitUntilHeld(1);
    // The bound holds while the worker is stuck; the one under way is named first.
    EXPECT_FALSE(client->WaitUntilSent(std::chrono::milliseconds(30)));
    // These names lack the "Client/" prefix that the transport's own Operations() carries.
    EXPECT_EQ(client->PendingOperations(),
              (std::vector<std::string>{"UpdateUserData", "UpdateUserData", "UpdatePlayerStatistics"}));
    faults->Release();
    // The long limit matters only if the worker hangs; the wait is expected to end as soon as the
    // three requests are through.
    ASSERT_TRUE(client->WaitUntilSent(std::chrono::minutes(1)));
    EXPECT_TRUE(client->PendingOperations().empty());
    // Every request reached the backend; the answers wait for the main thread's drain.
    EXPECT_EQ(static_cast<std::size_t>(faults->Completed()), faults->Operations().size());
    // Sending and answering are separate steps: the wait ran no callbacks, so the counts are still
    // 0, and the drain then runs exactly three, one for each request.
    EXPECT_EQ(first.Calls + second.Calls + statistics.Calls, 0);
    EXPECT_EQ(queue.Drain(), 3u);
    ASSERT_TRUE(second.Value);
    EXPECT_EQ(Read("gameDataA"), "second");
}

TEST_F(EmbeddedClientTest, CallbacksRunOnlyOnTheMainThreadWhenTheQueueIsDrained) {
    Outcome<LoginResult> login;
    LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = "device-1";
    request.CreateAccount = true;
    faults->Hold();
    client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
    EXPECT_EQ(login.Calls, 0);  // never inside the call
    faults->Release();
    // There was no earlier login in this test, so the first completed exchange is the login
    // itself.
    faults->WaitUntilCompleted(1);
    // The worker has its answer; it still waits for the frame loop's drain.
    EXPECT_EQ(login.Calls, 0);
    // The session changes with the drain as well, not when the reply reaches the worker, so game
    // code on the main thread never sees it switch in the middle of a frame.
    EXPECT_FALSE(client->IsClientLoggedIn());
    ASSERT_TRUE(Pump(queue, login));
    EXPECT_EQ(login.Calls, 1);
    // The outcome notes the thread its callback ran on; it has to be the one that pumped.
    EXPECT_EQ(login.Thread, std::this_thread::get_id());
    EXPECT_TRUE(client->IsClientLoggedIn());
}

// One way of having no session, with the error expected for it. ForgetFirst drops the credentials
// after the optional login.
struct ServerErrorCase {
    const char* Name;
    bool LoggedIn;
    bool ForgetFirst;
    const char* ErrorName;
    int Code;
    int HttpStatus;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ServerErrorCase& c, std::ostream* os) { *os << c.Name; }

class EmbeddedClientErrorTest : public EmbeddedClientTest, public ::testing::WithParamInterface<ServerErrorCase> {};

TEST_P(EmbeddedClientErrorTest, PlayerCallWithoutAUsableSessionGoesToTheErrorCallback) {
    const ServerErrorCase& c = GetParam();
    if (c.LoggedIn) Login();
    if (c.ForgetFirst) {
        client->ForgetAllCredentials();
        EXPECT_FALSE(client->IsClientLoggedIn());
    }
    Outcome<GetUserDataResult> read;
    client->GetUserData({}, read.OnSuccess(), read.OnError());
    ASSERT_TRUE(Pump(queue, read));
    // Exactly one callback: an error must not be followed by a success call or a second error.
    EXPECT_EQ(read.Calls, 1);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(read.Error->ErrorName, c.ErrorName);
    EXPECT_EQ(read.Error->Error, c.Code);
    EXPECT_EQ(read.Error->HttpStatus, c.HttpStatus);
    EXPECT_FALSE(read.Error->ErrorMessage.empty());
}

// The last argument makes the case name the end of the test name, so names must be unique and use
// only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Sessions, EmbeddedClientErrorTest,
                         ::testing::Values(ServerErrorCase{"NeverLoggedIn", false, false, "NotAuthenticated", 1074, 401},
                                           ServerErrorCase{"Forgotten", true, true, "NotAuthenticated", 1074, 401}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EmbeddedClientTest, AStaleTicketIsReportedAsAnInvalidSession) {
    // A login reply whose ticket the backend never issued (a session lost server-side).
    faults->ReplyNext({true, 200,
                       R"({"code":200,"status":"OK","data":{"PlayFabId":"X","SessionTicket":"not-a-ticket",)"
                       R"("NewlyCreated":false}})",
                       ""});
    // The client takes the ticket from the prepared reply as it is, so this login succeeds; the
    // bad ticket shows up only when the next call presents it.
    Login();
    Outcome<GetUserDataResult> read;
    client->GetUserData({}, read.OnSuccess(), read.OnError());
    ASSERT_TRUE(Pump(queue, read));
    ASSERT_TRUE(read.Error);
    // A ticket the backend does not know is told apart from no ticket at all, which gives
    // NotAuthenticated with 1074.
    EXPECT_EQ(read.Error->ErrorName, "InvalidSessionTicket");
    EXPECT_EQ(read.Error->Error, 1100);
}

TEST_F(EmbeddedClientTest, ALoginAnsweredAfterForgetAllCredentialsDoesNotRestoreTheSession) {
    faults->Hold();
    Outcome<LoginResult> login;
    LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = "device-1";
    request.CreateAccount = true;
    client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
    // The login is still unanswered here. Forgetting must also cover this request, not just a
    // session that already exists.
    client->ForgetAllCredentials();
    Outcome<GetUserDataResult> read;
    // Queued behind the login, so it is sent after the login reply has reached the worker.
    // NotAuthenticated below therefore shows that the new ticket was not used.
    client->GetUserData({}, read.OnSuccess(), read.OnError());
    faults->Release();
    ASSERT_TRUE(Pump(queue, login, read));
    // The caller still gets its successful answer; only the session is not restored.
    EXPECT_TRUE(login.Value);
    EXPECT_FALSE(client->IsClientLoggedIn());
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(read.Error->ErrorName, "NotAuthenticated");
}

// A script call and its expected end. Code and MessagePart are read only when ErrorName is set.
struct CloudCase {
    const char* Name;
    const char* Function;
    const char* ErrorName;  // nullptr: success
    int Code;
    const char* MessagePart;
};
void PrintTo(const CloudCase& c, std::ostream* os) { *os << c.Name; }

class EmbeddedCloudScriptTest : public EmbeddedClientTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(EmbeddedCloudScriptTest, ScriptErrorsGoToTheErrorCallbackWithTheirMessage) {
    const CloudCase& c = GetParam();
    Login();
    Outcome<ExecuteCloudScriptResult> run;
    ExecuteCloudScriptRequest request;
    request.FunctionName = c.Function;
    client->ExecuteCloudScript(request, run.OnSuccess(), run.OnError());
    ASSERT_TRUE(Pump(queue, run));
    EXPECT_EQ(run.Calls, 1);
    if (!c.ErrorName) {
        ASSERT_TRUE(run.Value);
        // A script can fail inside a call that was delivered well, so the result's own error field
        // is checked too.
        EXPECT_FALSE(run.Value->Error);
        EXPECT_TRUE(run.Value->FunctionResult.contains("Hash"));
        return;
    }
    ASSERT_TRUE(run.Error);
    EXPECT_EQ(run.Error->ErrorName, c.ErrorName);
    EXPECT_EQ(run.Error->Error, c.Code);
    // Compares a part of the message, so the wording around it may change without breaking the
    // test.
    EXPECT_NE(run.Error->ErrorMessage.find(c.MessagePart), std::string::npos) << run.Error->ErrorMessage;
}

// SetCurrentDeviceId is called without any parameters, which its script refuses; that refusal has
// to arrive as JavascriptException with the script's text. An unknown function is reported under
// its own name and code instead.
INSTANTIATE_TEST_SUITE_P(
    Functions, EmbeddedCloudScriptTest,
    ::testing::Values(CloudCase{"Returns", "GetCurrentTitleDataHash", nullptr, 0, ""},
                      CloudCase{"Unknown", "NoSuchFunction", "CloudScriptNotFound", 1136, "NoSuchFunction"},
                      CloudCase{"Fails", "SetCurrentDeviceId", "JavascriptException", 1099, "Invalid input"}),
    [](const auto& info) { return std::string(info.param.Name); });

// One broken exchange. Delivered is the value expected from OnRequestOutcome: it says whether a
// reply came back, not whether the call succeeded.
struct FaultCase {
    const char* Name;
    std::function<void(FaultInjectingTransport&)> Inject;
    const char* ErrorName;
    int Code;
    bool Delivered;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

class EmbeddedFaultTest : public EmbeddedClientTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EmbeddedFaultTest, AFailedExchangeCallsOnlyTheErrorCallbackAndTheNextCallWorks) {
    const FaultCase& c = GetParam();
    // Replaces the client from SetUp with one that reports outcomes. This has to come before the
    // login, since a new client has no session.
    Open(true);
    Login();
    // Injected after the login, so the fault hits the first GetTitleData and leaves the second one
    // untouched.
    c.Inject(*faults);
    Outcome<GetTitleDataResult> failed, next;
    client->GetTitleData({}, failed.OnSuccess(), failed.OnError());
    client->GetTitleData({}, next.OnSuccess(), next.OnError());
    ASSERT_TRUE(Pump(queue, failed, next));
    EXPECT_EQ(failed.Calls, 1);
    EXPECT_FALSE(failed.Value);
    ASSERT_TRUE(failed.Error);
    EXPECT_EQ(failed.Error->ErrorName, c.ErrorName);
    EXPECT_EQ(failed.Error->Error, c.Code);
    EXPECT_FALSE(failed.Error->ErrorMessage.empty());
    EXPECT_TRUE(next.Value);
    // Three exchanges were made: the login at index 0, the broken call at 1 and the following one
    // at 2.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[1], c.Delivered);
    EXPECT_TRUE(outcomes[2]);
}

// An HTML page with status 502 shows the difference between the two expectations: the caller sees
// ConnectionError with code 2, as for an unreachable backend, yet the exchange counts as delivered
// because a reply came.
INSTANTIATE_TEST_SUITE_P(
    Faults, EmbeddedFaultTest,
    ::testing::Values(
        FaultCase{"Unreachable", [](FaultInjectingTransport& f) { f.FailNext(1); }, "ConnectionError", 2, false},
        FaultCase{"ReplyLost", [](FaultInjectingTransport& f) { f.DropNext(1); }, "ConnectionError", 2, false},
        FaultCase{"NotJson",
                  [](FaultInjectingTransport& f) { f.ReplyNext({true, 502, "<html>Bad Gateway</html>", ""}); },
                  "ConnectionError", 2, true},
        FaultCase{"ErrorEnvelope",
                  [](FaultInjectingTransport& f) {
                      // A well-formed error body passes its own name and code on to the caller,
                      // here 1342 rather than the HTTP status 429.
                      f.ReplyNext({true, 429,
                                   R"({"code":429,"status":"TooManyRequests","error":"APIClientRequestRateLimitExceeded",)"
                                   R"("errorCode":1342,"errorMessage":"slow down"})",
                                   ""});
                  },
                  "APIClientRequestRateLimitExceeded", 1342, true},
        FaultCase{"SuccessWithoutData",
                  [](FaultInjectingTransport& f) { f.ReplyNext({true, 200, R"({"code":200,"status":"OK"})", ""}); },
                  "InvalidResponse", 500, true},
        FaultCase{"ErrorReportedAsSuccess",
                  [](FaultInjectingTransport& f) {
                      // The HTTP status says 200 while the body says 400. The body decides, so the
                      // success callback must not run.
                      f.ReplyNext({true, 200,
                                   R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,)"
                                   R"("errorMessage":"bad","errorDetails":{"Keys":["too many"]}})",
                                   ""});
                  },
                  "InvalidParams", 1000, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EmbeddedClientTest, ALoginReplyWithoutATicketIsAnError) {
    // The status and data look like a success, but without a ticket no later player call could be
    // authenticated, so the client has to refuse the reply.
    faults->ReplyNext({true, 200, R"({"code":200,"status":"OK","data":{"PlayFabId":"X"}})", ""});
    Outcome<LoginResult> login;
    client->LoginWithAndroidDeviceID({}, login.OnSuccess(), login.OnError());
    ASSERT_TRUE(Pump(queue, login));
    ASSERT_TRUE(login.Error);
    EXPECT_EQ(login.Error->ErrorName, "InvalidResponse");
    EXPECT_FALSE(client->IsClientLoggedIn());
}

TEST_F(EmbeddedClientTest, LoginsCarryTheTitleAndPlayerCallsTheTicket) {
    LoginResult login = Login();
    // Null callbacks are allowed: the request is still sent and its answer is dropped. Its body
    // takes index 1 in the list below.
    client->GetUserData({}, nullptr, nullptr);
    Outcome<GetTimeResult> time;
    client->GetTime({}, time.OnSuccess(), time.OnError());
    // Waiting for the last call is enough, because requests are sent one after another in the
    // order they were issued.
    ASSERT_TRUE(Pump(queue, time));
    std::vector<std::string> bodies = faults->Bodies();
    ASSERT_EQ(bodies.size(), 3u);
    // Index 0 is the login, which has no ticket yet and so has to name the title; the GetTime at
    // index 2 leaves it out.
    EXPECT_EQ(nlohmann::json::parse(bodies[0]).value("TitleId", ""), "UMBRAK");
    EXPECT_FALSE(nlohmann::json::parse(bodies[2]).contains("TitleId"));
    EXPECT_TRUE(time.Value);  // the server accepted the ticket
}

TEST_F(EmbeddedClientTest, DestroyingTheClientWithRequestsQueuedIsSafe) {
    Login();
    faults->Hold();
    Outcome<UpdateUserDataResult> a, b;
    Save("gameDataA", "a", a);
    Save("gameDataA", "b", b);
    faults->WaitUntilHeld(1);
    // The release must come from a second thread: client.reset() blocks until the held request
    // ends, so releasing after it on this thread would never happen.
    std::thread releaser([this] { faults->Release(); });
    client.reset();  // waits for the request in progress, drops the other
    releaser.join();
    queue.Drain();   // a posted answer touches nothing of the client
    EXPECT_LE(a.Calls + b.Calls, 1);
}

}  // namespace
}  // namespace InGameData
