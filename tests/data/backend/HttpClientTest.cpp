// The client over HTTP against a real umbrak-server child process on a loopback port.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "data/backend/BackendClient.h"
#include "data/backend/HttpTransport.h"
#include "tests/data/backend/ClientTestSupport.h"
#include "tests/data/backend/ServerProcess.h"

namespace InGameData {
namespace {

using Testing::Outcome;
using Testing::Pump;

// Checks the client and its HTTP transport against a real server process. The suite starts one
// server and shares it between its tests, while each test gets its own client and queue. Calls are
// answered through the queue, so a test issues requests, pumps until their outcomes are filled,
// and then looks at them. Since the server's database lives as long as the suite, tests that log
// in use different device ids. One test points a client at a closed port, and one skips the client
// and uses the transport directly.
class HttpClientTest : public ::testing::Test {
protected:
    // Starting the server includes migrating and importing, so it is done once for the suite
    // rather than for each test.
    static void SetUpTestSuite() {
        dir = new Testing::TempDirectory();
        server = new Testing::ServerProcess();
        // Kept rather than checked here, so that SetUp can fail each test with the reason.
        startError = server->Start(dir->Path());
    }
    static void TearDownTestSuite() {
        // The server goes first: its destructor stops the child, which still has its database and
        // log open in the directory.
        delete server;
        delete dir;
        server = nullptr;
        dir = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null client.
        ASSERT_TRUE(startError.empty()) << startError;
        client = MakeClient(server->BaseUrl());
    }

    // Takes the address as a parameter so that a test can build a second client for another port;
    // both post their answers to the fixture's queue.
    std::unique_ptr<BackendClient> MakeClient(const std::string& baseUrl) {
        HttpTransportSettings settings;
        settings.BaseUrl = baseUrl;
        settings.ConnectTimeoutMilliseconds = 5'000;
        return std::make_unique<BackendClient>(std::make_unique<HttpTransport>(settings), queue);
    }

    // There is no default device, because a device used by an earlier test would no longer count
    // as newly created.
    LoginResult Login(const std::string& device) {
        Outcome<LoginResult> login;
        LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = device;
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        EXPECT_TRUE(Pump(queue, login));
        EXPECT_TRUE(login.Value) << (login.Error ? login.Error->ErrorMessage : "");
        return login.Value.value_or(LoginResult{});
    }

    static Testing::TempDirectory* dir;
    static Testing::ServerProcess* server;
    static std::string startError;
    // Declared before client so that it outlives it; the worker may post an answer while the
    // client is being destroyed.
    Engine::MainThreadQueue queue;
    std::unique_ptr<BackendClient> client;
};

Testing::TempDirectory* HttpClientTest::dir = nullptr;
Testing::ServerProcess* HttpClientTest::server = nullptr;
std::string HttpClientTest::startError;

TEST_F(HttpClientTest, LoginTitleDataAndASaveReadBack) {
    LoginResult login = Login("http-device-1");
    EXPECT_TRUE(login.NewlyCreated);
    EXPECT_TRUE(client->IsClientLoggedIn());

    Outcome<GetTitleDataResult> title;
    GetTitleDataRequest titleRequest;
    // An unknown key is no error. It is simply missing from the answer, which is why one entry is
    // expected for two keys.
    titleRequest.Keys = {"globalConfig", "noSuchKey"};
    client->GetTitleData(titleRequest, title.OnSuccess(), title.OnError());
    Outcome<UpdateUserDataResult> first, second;
    UpdateUserDataRequest save;
    save.Data = {{"gameDataA", "one"}, {"gohData_0", "[]"}};
    client->UpdateUserData(save, first.OnSuccess(), first.OnError());
    // This save names only one of the two keys. The other must keep its "[]" from the first save,
    // which shows that an update merges by key and does not replace the whole set.
    save.Data = {{"gameDataA", "two"}};
    client->UpdateUserData(save, second.OnSuccess(), second.OnError());
    Outcome<GetUserDataResult> read;
    client->GetUserData({}, read.OnSuccess(), read.OnError());
    ASSERT_TRUE(Pump(queue, title, first, second, read));

    ASSERT_TRUE(title.Value);
    EXPECT_EQ(title.Value->Data.size(), 1u);
    EXPECT_TRUE(title.Value->Data.count("globalConfig"));
    ASSERT_TRUE(first.Value && second.Value && read.Value) << (read.Error ? read.Error->ErrorMessage : "");
    EXPECT_LT(first.Value->DataVersion, second.Value->DataVersion);
    EXPECT_EQ(read.Value->Data.at("gameDataA").Value, "two");
    EXPECT_EQ(read.Value->Data.at("gohData_0").Value, "[]");
    // Nothing was written after the second save, so the read reports that save's version.
    EXPECT_EQ(read.Value->DataVersion, second.Value->DataVersion);
}

TEST_F(HttpClientTest, ServerErrorsArriveWithTheirNameCodeStatusAndDetails) {
    Outcome<GetUserDataResult> anonymous;
    // Sent before the login below, so this client has no session yet.
    client->GetUserData({}, anonymous.OnSuccess(), anonymous.OnError());
    ASSERT_TRUE(Pump(queue, anonymous));
    ASSERT_TRUE(anonymous.Error);
    EXPECT_EQ(anonymous.Error->ErrorName, "NotAuthenticated");
    EXPECT_EQ(anonymous.Error->Error, 1074);
    EXPECT_EQ(anonymous.Error->HttpStatus, 401);

    Login("http-device-2");
    Outcome<PurchaseItemResult> purchase;
    PurchaseItemRequest request;
    request.ItemId = "no-such-item";
    request.VirtualCurrency = "GO";
    request.StoreId = "MainStore";
    client->PurchaseItem(request, purchase.OnSuccess(), purchase.OnError());
    Outcome<ExecuteCloudScriptResult> script;
    ExecuteCloudScriptRequest run;
    run.FunctionName = "NoSuchFunction";
    client->ExecuteCloudScript(run, script.OnSuccess(), script.OnError());
    // Two failures in a row, each with its own error: the first must not disturb the second.
    ASSERT_TRUE(Pump(queue, purchase, script));
    ASSERT_TRUE(purchase.Error);
    EXPECT_EQ(purchase.Error->ErrorName, "ItemNotFound");
    EXPECT_EQ(purchase.Error->Error, 1047);
    ASSERT_TRUE(script.Error);
    EXPECT_EQ(script.Error->ErrorName, "CloudScriptNotFound");
}

TEST_F(HttpClientTest, AnUnreachableBackendIsAnErrorCallbackNotACrash) {
    // A port that was free a moment ago and has nobody listening.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the zero-initialized struct, which lets the system pick a free one;
    // getsockname then reads which one it was.
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // Closed without ever listening, so a connection to this port is refused.
    close(probe);
    auto offline = MakeClient("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));

    Outcome<LoginResult> login;
    offline->LoginWithAndroidDeviceID({}, login.OnSuccess(), login.OnError());
    Outcome<GetTimeResult> time;
    offline->GetTime({}, time.OnSuccess(), time.OnError());
    ASSERT_TRUE(Pump(queue, login, time));
    // Login and player call have to fail alike: with no reply there is no server error to pass on,
    // so the client's own connection code is used.
    for (const auto& error : {login.Error, time.Error}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ErrorName, "ConnectionError");
        EXPECT_EQ(error->Error, BackendError::ConnectionErrorCode);
        EXPECT_FALSE(error->ErrorMessage.empty());
    }
    EXPECT_FALSE(offline->IsClientLoggedIn());
}

TEST_F(HttpClientTest, TheTransportSpeaksTheWireFormat) {
    HttpTransportSettings settings;
    // The extra slash checks that the address and the operation are joined properly either way.
    settings.BaseUrl = server->BaseUrl() + "/";
    HttpTransport transport(settings);
    TransportRequest request;
    request.Operation = "Client/GetTime";
    request.Body = "{}";
    request.Headers = {{"Content-Type", "application/json"}};
    for (int i = 0; i < 3; ++i) {  // the same handle, request after request
        TransportReply reply = transport.Send(request);
        // A 401 still counts as delivered. The transport hands over status and body as they came,
        // and turning them into an error is the client's part.
        ASSERT_TRUE(reply.Delivered) << reply.FailureMessage;
        EXPECT_EQ(reply.HttpStatus, 401);
        auto body = nlohmann::json::parse(reply.Body);
        EXPECT_EQ(body.value("error", ""), "NotAuthenticated");
    }
    // Only builds the address text; nothing is sent to it.
    EXPECT_EQ(HttpTransport::HostedBaseUrl("ABC12"), "https://ABC12.playfabapi.com");
}

}  // namespace
}  // namespace InGameData
