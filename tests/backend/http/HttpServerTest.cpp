// The HTTP adapter against a real server on a loopback port.
#include <httplib.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "backend/http/HttpServer.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

class HttpServerTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        Serve();
    }
    void TearDown() override { StopServing(); }

    void Serve() {
        Http::HttpServerSettings http;
        http.Port = 0;
        http.Threads = 8;
        http.AccessLog = false;
        server = std::make_unique<Http::HttpServer>(*host, http);
        ASSERT_TRUE(server->Bind());
        runner = std::thread([this] { server->Run(); });
    }
    void StopServing() {
        if (!server) return;
        server->Stop();
        if (runner.joinable()) runner.join();
        server.reset();
    }
    httplib::Client Client() {
        httplib::Client client("127.0.0.1", server->BoundPort());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30);
        return client;
    }
    struct HttpReply {
        int Status = 0;
        json Body;
        std::string RetryAfter;
    };
    HttpReply Post(httplib::Client& client, const std::string& path, const std::string& body,
                   httplib::Headers headers = {}) {
        auto res = client.Post(path.c_str(), headers, body, "application/json");
        HttpReply reply;
        if (!res) return reply;
        reply.Status = res->status;
        reply.Body = json::parse(res->body, nullptr, false);
        reply.RetryAfter = res->get_header_value("Retry-After");
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("application/json", 0), 0u) << path;
        return reply;
    }

    std::unique_ptr<Http::HttpServer> server;
    std::thread runner;
};

TEST_F(HttpServerTest, HealthAndAFullLoginRoundTrip) {
    httplib::Client client = Client();
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["status"], "ok");

    HttpReply login = Post(client, "/Client/LoginWithCustomID?sdk=JavaScriptSDK-2.187",
                           R"({"CustomId":"http-1","CreateAccount":true,"TitleId":"UMBRAK"})");
    ASSERT_EQ(login.Status, 200);
    std::string ticket = login.Body["data"]["SessionTicket"];
    HttpReply time = Post(client, "/Client/GetTime", "{}", {{"X-Authorization", ticket}});
    EXPECT_EQ(time.Status, 200);
    EXPECT_EQ(time.Body["data"]["Time"], "2026-01-07T10:00:00.000Z");
}

TEST_F(HttpServerTest, EveryFailureIsAPlayFabEnvelopeAndTheServerKeepsServing) {
    settings.MaxRequestBodyBytes = 4096;
    StopServing();
    Start();
    Serve();
    httplib::Client client = Client();
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        std::string body;
        httplib::Headers headers;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"no ticket", "POST", "/Client/GetTime", "{}", {}, 401, "NotAuthenticated"},
        {"no ticket, C++ SDK", "POST", "/Client/GetTime", "{}", {{"X-ReportErrorAsSuccess", "true"}}, 200, "NotAuthenticated"},
        {"unknown operation", "POST", "/Client/Teleport", "{}", {}, 404, "InvalidAPIEndpoint"},
        {"unknown path", "GET", "/index.html", "", {}, 404, "InvalidAPIEndpoint"},
        {"malformed JSON", "POST", "/Client/LoginWithCustomID", "{\"CustomId\":", {}, 400, "InvalidRequest"},
        {"wrong type", "POST", "/Client/LoginWithCustomID", R"({"CustomId":5})", {}, 400, "InvalidParams"},
        {"oversized body", "POST", "/Client/LoginWithCustomID", std::string(8192, ' '), {}, 413, "BodyTooLarge"},
        {"oversized, C++ SDK", "POST", "/Client/LoginWithCustomID", std::string(8192, ' '),
         {{"X-ReportErrorAsSuccess", "true"}}, 200, "BodyTooLarge"},
    };
    for (const Case& c : cases) {
        httplib::Client fresh = Client();  // an oversized body may cost its connection
        auto res = c.method == "GET" ? fresh.Get(c.path.c_str(), c.headers)
                                     : fresh.Post(c.path.c_str(), c.headers, c.body, "application/json");
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        json body = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.what << ": " << res->body;
        EXPECT_EQ(body["error"], c.error) << c.what;
        EXPECT_TRUE(body["errorCode"].is_number()) << c.what;
        EXPECT_NE(body["code"], 200) << c.what;
        EXPECT_FALSE(body.contains("data")) << c.what;
    }
    EXPECT_EQ(Post(client, "/Client/LoginWithCustomID", R"({"CustomId":"after","CreateAccount":true})").Status, 200);
}

TEST_F(HttpServerTest, RateLimitedRepliesCarryRetryAfter) {
    settings.RateLimitPerMinute = 2;
    StopServing();
    Start();
    Serve();
    httplib::Client client = Client();
    Player p = LoginDevice("dev-a");
    httplib::Headers auth{{"X-Authorization", p.Ticket}};
    EXPECT_EQ(Post(client, "/Client/GetTime", "{}", auth).Status, 200);
    EXPECT_EQ(Post(client, "/Client/GetTime", "{}", auth).Status, 200);
    HttpReply limited = Post(client, "/Client/GetTime", "{}", auth);
    EXPECT_EQ(limited.Status, 429);
    EXPECT_EQ(limited.Body["error"], "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(limited.RetryAfter, "30");
    EXPECT_EQ(limited.Body["retryAfterSeconds"], 30);
}

TEST_F(HttpServerTest, ManyRequestsShareOneKeptAliveConnection) {
    Player p = LoginDevice("dev-a");
    httplib::Client client = Client();
    for (int i = 0; i < 200; ++i) {
        HttpReply r = Post(client, "/Client/UpdateUserData", json{{"Data", {{"k", std::to_string(i)}}}}.dump(),
                           {{"X-Authorization", p.Ticket}});
        ASSERT_EQ(r.Status, 200) << i;
        ASSERT_EQ(r.Body["data"]["DataVersion"], i + 1);
    }
}

TEST_F(HttpServerTest, TwoDevicesClaimingOverHttpGiveExactlyOneWinner) {
    for (int round = 0; round < 10; ++round) {
        Player account = LoginDevice("race-" + std::to_string(round));
        std::atomic<int> winners{0}, answers{0};
        std::barrier start(2);
        auto claim = [&](const std::string& device) {
            httplib::Client client = Client();
            start.arrive_and_wait();
            HttpReply r = Post(client, "/Client/ExecuteCloudScript",
                               json{{"FunctionName", "SetCurrentDeviceId"}, {"FunctionParameter", {{"currentDeviceId", device}}}}
                                   .dump(),
                               {{"X-Authorization", account.Ticket}});
            if (r.Status == 200) ++answers;
            if (r.Status == 200 && r.Body["data"]["FunctionResult"] == true) ++winners;
        };
        std::thread a(claim, "Android_a"), b(claim, "Android_b");
        a.join();
        b.join();
        EXPECT_EQ(answers.load(), 2) << round;
        EXPECT_EQ(winners.load(), 1) << round;
    }
}

TEST_F(HttpServerTest, StopLetsInFlightRequestsFinish) {
    Player p = LoginDevice("dev-a");
    constexpr int clients = 6;
    std::atomic<int> started{0}, complete{0}, broken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client = Client();
            for (int i = 0;; ++i) {
                auto res = client.Post("/Client/UpdateUserData", {{"X-Authorization", p.Ticket}},
                                       json{{"Data", {{"t" + std::to_string(t), std::to_string(i)}}}}.dump(),
                                       "application/json");
                if (!res) return;  // the server is gone: no reply, not a half reply
                json body = json::parse(res->body, nullptr, false);
                if (body.is_discarded() || body["code"] != 200) ++broken;
                else ++complete;
                ++started;
            }
        });
    }
    while (started.load() < 100) std::this_thread::yield();
    server->Stop();
    runner.join();
    for (auto& t : threads) t.join();
    server.reset();
    EXPECT_EQ(broken.load(), 0);
    // Every acknowledged write is in the database.
    Reply data = Call("/Client/GetUserData", json::object(), p.Ticket);
    EXPECT_EQ(data.Data()["DataVersion"], complete.load());
}

}  // namespace
}  // namespace Backend::Testing
