// The HTTP adapter against a real server on a loopback port.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "backend/http/HttpServer.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Runs a real HttpServer on top of the fixture's host. The server runs on its own thread, while
// the tests talk to it over sockets from theirs. Fixture helpers such as Call reach the backend
// without this server.
class HttpServerTest : public BackendFixture {
protected:
    // The base SetUp comes first because Serve() dereferences the host.
    void SetUp() override {
        BackendFixture::SetUp();
        Serve();
    }
    void TearDown() override { StopServing(); }

    // Port 0 lets the system pick a free port, so test runs do not collide. Binding happens before
    // the thread starts, so BoundPort() is valid as soon as this returns.
    void Serve() {
        Http::HttpServerSettings http;
        http.Port = 0;
        http.Threads = 8;
        http.AccessLog = false;
        server = std::make_unique<Http::HttpServer>(*host, http);
        ASSERT_TRUE(server->Bind());
        runner = std::thread([this] { server->Run(); });
    }
    // The order matters: Stop() makes Run() return, the join waits for that, and only then may the
    // server be destroyed, because the runner thread still uses it. A second call returns at once,
    // so a test can stop the server itself and leave TearDown with nothing to do. The joinable
    // check covers a Serve() that failed before starting the thread.
    void StopServing() {
        if (!server) return;
        server->Stop();
        if (runner.joinable()) runner.join();
        server.reset();
    }
    // Every call gives a separate client with its own connection. Tests that need one shared
    // connection keep one client and reuse it.
    httplib::Client Client() {
        httplib::Client client("127.0.0.1", server->BoundPort());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30);
        return client;
    }
    struct HttpReply {
        // Stays 0 when no reply came at all, which no real HTTP status equals.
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
        // A body that is not JSON becomes a discarded value instead of an exception, so the test
        // reports a failed expectation and carries on.
        reply.Body = json::parse(res->body, nullptr, false);
        reply.RetryAfter = res->get_header_value("Retry-After");
        // Searching backwards from position 0 is a prefix test, so a charset after the media type
        // is still accepted.
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("application/json", 0), 0u) << path;
        return reply;
    }

    std::unique_ptr<Http::HttpServer> server;
    std::thread runner;
};

// A bare TCP connection, for what an HTTP client library hides: pipelining, interim replies,
// the server closing. Reads give up after 10 s so that a missing reply fails instead of hanging.
class RawConnection {
public:
    // The constructor does not fail by itself. Tests check Connected() before they send anything.
    explicit RawConnection(int port) : sock(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval timeout{10, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(sock); }
    bool Connected() const { return connected; }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole test process. A partial send counts as a failure.
    void Send(const std::string& bytes) { ASSERT_EQ(::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }
    // Reads until `marker` has arrived; false on timeout or close.
    bool ReadUntil(const std::string& marker) {
        // Searches everything received so far, so a marker that arrives split over two reads is
        // still found. The bytes stay in the buffer, possibly with more after the marker.
        while (received.find(marker) == std::string::npos)
            if (!ReadMore()) return false;
        return true;
    }
    // The next complete response (status line, headers, Content-Length body); empty when none came.
    std::string NextResponse() {
        if (!ReadUntil("\r\n\r\n")) return "";
        size_t headerEnd = received.find("\r\n\r\n") + 4;
        size_t at = received.find("Content-Length: ");
        // The 16 is the length of the header name with its colon and space. A header that is not
        // found gives a position larger than any headerEnd, so the length becomes 0. The
        // comparison also ignores a Content-Length that belongs to a later response in the buffer.
        size_t length = at < headerEnd ? std::stoul(received.substr(at + 16)) : 0;
        while (received.size() < headerEnd + length)
            if (!ReadMore()) return "";
        std::string response = received.substr(0, headerEnd + length);
        // Only this response is removed. With pipelining, the start of the next one may already be
        // in the buffer and must be kept for the next call.
        received.erase(0, headerEnd + length);
        return response;
    }
    // True when the server closed the connection (and sent nothing more).
    bool ClosedByServer() { return !ReadMore() && received.empty(); }
    // Bytes that have arrived but were not yet consumed. It is public so that a test can drop an
    // interim reply or print what came.
    std::string received;

private:
    // Makes one blocking read and appends whatever it gets. Zero means that the peer closed the
    // connection; a negative result is an error or the receive timeout. Both end the reading
    // loops.
    bool ReadMore() {
        char buffer[65536];
        ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        received.append(buffer, static_cast<size_t>(n));
        return true;
    }
    int sock;
    bool connected = false;
};

// Builds the request as raw text. Each extra header must end with its own CRLF, because
// Content-Length follows directly after it. The body comes last, which lets a test cut the text
// into head and body by size.
std::string PostText(const std::string& path, const std::string& body, const std::string& ticket,
                     const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nX-Authorization: " +
           ticket + "\r\n" + extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// An empty response, which is what NextResponse() returns on a timeout, gives a null value.
// Lookups in it then fail the expectation instead of crashing the test.
json ResponseBody(const std::string& response) {
    size_t start = response.find("\r\n\r\n");
    return start == std::string::npos ? json() : json::parse(response.substr(start + 4), nullptr, false);
}

TEST_F(HttpServerTest, HealthAndAFullLoginRoundTrip) {
    httplib::Client client = Client();
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["status"], "ok");

    // The query string must not disturb the routing: the path before it still has to reach the
    // login operation.
    HttpReply login = Post(client, "/Client/LoginWithCustomID?sdk=JavaScriptSDK-2.187",
                           R"({"CustomId":"http-1","CreateAccount":true,"TitleId":"UMBRAK"})");
    ASSERT_EQ(login.Status, 200);
    std::string ticket = login.Body["data"]["SessionTicket"];
    // The ticket from the login reply is sent back in a header, so the trip also covers how the
    // server passes headers to the backend.
    HttpReply time = Post(client, "/Client/GetTime", "{}", {{"X-Authorization", ticket}});
    EXPECT_EQ(time.Status, 200);
    EXPECT_EQ(time.Body["data"]["Time"], "2026-01-07T10:00:00.000Z");
}

// Sends failures from different layers, such as routing, the size limit, JSON parsing and
// authentication, and expects the same envelope from all of them.
TEST_F(HttpServerTest, EveryFailureIsAPlayFabEnvelopeAndTheServerKeepsServing) {
    settings.MaxRequestBodyBytes = 4096;
    // The server was built from the current host, so it is stopped before Start() applies the new
    // limit and a new server is put on top.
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
    // The oversized bodies are 8192 bytes against a limit of 4096. Rows with
    // X-ReportErrorAsSuccess expect HTTP status 200 while the code inside the envelope still
    // reports the failure.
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
        // Ends the test when there is no reply, because the next lines dereference it.
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        json body = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.what << ": " << res->body;
        EXPECT_EQ(body["error"], c.error) << c.what;
        EXPECT_TRUE(body["errorCode"].is_number()) << c.what;
        EXPECT_NE(body["code"], 200) << c.what;
        EXPECT_FALSE(body.contains("data")) << c.what;
    }
    // After all the failures an ordinary login must still work, which shows that none of them took
    // the server down.
    EXPECT_EQ(Post(client, "/Client/LoginWithCustomID", R"({"CustomId":"after","CreateAccount":true})").Status, 200);
}

// At two requests a minute, the third one is refused. The wait of 30 s is 60 s / 2, and it must
// appear both as a header string and as a number in the body.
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

// The player starts without data, so write number i must answer with version i + 1. A request that
// was lost, repeated or answered with another one's reply would break the count.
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

// Two connections claim the same account at the same moment. Each round logs in to a new account,
// so no claim from an earlier round can influence it.
TEST_F(HttpServerTest, TwoDevicesClaimingOverHttpGiveExactlyOneWinner) {
    for (int round = 0; round < 10; ++round) {
        Player account = LoginDevice("race-" + std::to_string(round));
        std::atomic<int> winners{0}, answers{0};
        // Both clients exist before the threads meet at the barrier, so hardly anything but the
        // request itself lies between the release and the race.
        std::barrier start(2);
        auto claim = [&](const std::string& device) {
            httplib::Client client = Client();
            start.arrive_and_wait();
            HttpReply r = Post(client, "/Client/ExecuteCloudScript",
                               json{{"FunctionName", "SetCurrentDeviceId"}, {"FunctionParameter", {{"currentDeviceId", device}}}}
                                   .dump(),
                               {{"X-Authorization", account.Ticket}});
            // Answers are counted apart from wins, so a loser that got a proper reply can be told
            // from a request that failed.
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

// Stops the server while six clients are writing. Each request must then either be answered in
// full or get no answer, and the stored version must match the number of successes that the
// clients saw.
TEST_F(HttpServerTest, StopLetsInFlightRequestsFinish) {
    Player p = LoginDevice("dev-a");
    constexpr int clients = 6;
    std::atomic<int> started{0}, complete{0}, broken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // The thread number is captured by value because the loop goes on changing it. Each thread
        // writes its own key, but all of them raise the same player's version.
        threads.emplace_back([&, t] {
            httplib::Client client = Client();
            for (int i = 0;; ++i) {
                // The loop has no end of its own. It runs until a request gets no reply, which
                // happens once the server has stopped.
                auto res = client.Post("/Client/UpdateUserData", {{"X-Authorization", p.Ticket}},
                                       json{{"Data", {{"t" + std::to_string(t), std::to_string(i)}}}}.dump(),
                                       "application/json");
                if (!res) return;  // the server is gone: no reply, not a half reply
                json body = json::parse(res->body, nullptr, false);
                if (body.is_discarded() || body["code"] != 200) ++broken;
                else ++complete;
                // Raised only after a reply has been counted. The main thread therefore stops the
                // server once 100 replies are in, while the clients are still sending.
                ++started;
            }
        });
    }
    while (started.load() < 100) std::this_thread::yield();
    // Done step by step here instead of through StopServing(), because the clients can finish only
    // after the server has stopped. Resetting the pointer afterwards makes the call in TearDown
    // return at once.
    server->Stop();
    runner.join();
    for (auto& t : threads) t.join();
    server.reset();
    EXPECT_EQ(broken.load(), 0);
    // Every acknowledged write is in the database.
    Reply data = Call("/Client/GetUserData", json::object(), p.Ticket);
    // Each successful write raises the version by one. A lower value would mean that an
    // acknowledged write was lost, a higher one that a write was stored but its client never got
    // the reply.
    EXPECT_EQ(data.Data()["DataVersion"], complete.load());
}

TEST_F(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
    Player p = LoginDevice("dev-a");
    RawConnection connection(server->BoundPort());
    ASSERT_TRUE(connection.Connected());
    // Three requests in one segment: the second and third are already buffered when the first
    // is answered.
    connection.Send(PostText("/Client/UpdateUserData", R"({"Data":{"k":"1"}})", p.Ticket) +
                    PostText("/Client/GetTime", "{}", p.Ticket) +
                    PostText("/Client/GetUserData", R"({"Keys":["k"]})", p.Ticket));
    // Each call takes exactly one response from the front of the buffer, so the order of these
    // three lines is the order in which the replies arrived.
    json first = ResponseBody(connection.NextResponse());
    json second = ResponseBody(connection.NextResponse());
    json third = ResponseBody(connection.NextResponse());
    EXPECT_EQ(first["data"]["DataVersion"], 1) << first.dump();
    EXPECT_TRUE(second["data"].contains("Time")) << second.dump();
    // The third request reads what the first one wrote, so this also shows that the requests were
    // carried out in order and not just answered in order.
    EXPECT_EQ(third["data"]["Data"]["k"]["Value"], "1") << third.dump();
}

TEST_F(HttpServerTest, InterimContinueReachesAClientWaitingToSendItsBody) {
    Player p = LoginDevice("dev-a");
    RawConnection connection(server->BoundPort());
    ASSERT_TRUE(connection.Connected());
    std::string body = R"({"Data":{"k":")" + std::string(2000, 'x') + R"("}})";
    std::string request = PostText("/Client/UpdateUserData", body, p.Ticket, "Expect: 100-continue\r\n");
    // The body is the tail of the text, so cutting off its size leaves the head with its closing
    // blank line. The body is held back until the server asks for it.
    connection.Send(request.substr(0, request.size() - body.size()));
    // curl waits for this before it sends the body; a reply held back would stall every save.
    ASSERT_TRUE(connection.ReadUntil("HTTP/1.1 100 Continue\r\n\r\n")) << connection.received;
    // The interim reply has to be removed. It has no Content-Length, so NextResponse() would take
    // it for a complete empty response and the real reply would be missed.
    connection.received.erase(0, connection.received.find("\r\n\r\n") + 4);
    connection.Send(body);
    json reply = ResponseBody(connection.NextResponse());
    EXPECT_EQ(reply["data"]["DataVersion"], 1) << reply.dump();
}

// The order is the point: the reply must arrive whole and announce the close, and only then may
// the connection end, with no bytes after it.
TEST_F(HttpServerTest, ConnectionCloseIsHonouredAfterTheReply) {
    Player p = LoginDevice("dev-a");
    RawConnection connection(server->BoundPort());
    ASSERT_TRUE(connection.Connected());
    connection.Send(PostText("/Client/GetTime", "{}", p.Ticket, "Connection: close\r\n"));
    std::string response = connection.NextResponse();
    EXPECT_NE(response.find("Connection: close"), std::string::npos) << response;
    EXPECT_EQ(ResponseBody(response)["code"], 200);
    EXPECT_TRUE(connection.ClosedByServer());
}

TEST_F(HttpServerTest, LargeSavesAndRepliesArriveWhole) {
    // Bodies and replies larger than the connection's read buffer and its write threshold.
    Player p = LoginDevice("dev-a");
    httplib::Client client = Client();
    json data = json::object();
    for (int k = 0; k < 6; ++k) {
        std::string value;
        // The letters repeat with a period of 26 and k shifts where each value starts: a, h, o, v,
        // c for the first and b, i, p, w, d for the second. A lost, swapped or mixed-up chunk
        // therefore changes the text, which a run of one letter would hide.
        for (int i = 0; i < 100 * 1024; ++i) value += static_cast<char>('a' + (i * 7 + k) % 26);
        data["save_" + std::to_string(k)] = value;
    }
    // Six values of 100 KiB make a body of about 600 KiB, and reading them back gives a reply at
    // least as large.
    HttpReply saved = Post(client, "/Client/UpdateUserData", json{{"Data", data}}.dump(), {{"X-Authorization", p.Ticket}});
    // The message is cut to 300 characters so that a failure does not print the whole reply.
    ASSERT_EQ(saved.Status, 200) << saved.Body.dump().substr(0, 300);
    HttpReply read = Post(client, "/Client/GetUserData", "{}", {{"X-Authorization", p.Ticket}});
    ASSERT_EQ(read.Status, 200);
    for (const auto& [key, value] : data.items())
        EXPECT_EQ(read.Body["data"]["Data"][key]["Value"], value) << key;
}

// Two players take turns on one connection, then a made-up ticket and expired ones are tried. A
// cached session must stay tied to the complete ticket and to its expiry time.
TEST_F(HttpServerTest, CachedSessionsStayWithTheirPlayerAndStillExpire) {
    Player a = LoginDevice("dev-a"), b = LoginDevice("dev-b");
    httplib::Client client = Client();
    ASSERT_EQ(Post(client, "/Client/UpdateUserData", R"({"Data":{"who":"a"}})", {{"X-Authorization", a.Ticket}}).Status, 200);
    ASSERT_EQ(Post(client, "/Client/UpdateUserData", R"({"Data":{"who":"b"}})", {{"X-Authorization", b.Ticket}}).Status, 200);
    // Odd rounds call as b and even rounds as a. The connection stays the same, so the player has
    // to come from each request's ticket and not from whoever called before.
    for (int i = 0; i < 20; ++i) {
        const Player& caller = i % 2 ? b : a;
        HttpReply r = Post(client, "/Client/GetUserData", "{}", {{"X-Authorization", caller.Ticket}});
        ASSERT_EQ(r.Body["data"]["Data"]["who"]["Value"], i % 2 ? "b" : "a") << i;
    }
    // A ticket that only shares the cached one's player prefix is still refused.
    std::string forged = a.PlayFabId + "-" + std::string(64, '0');
    EXPECT_EQ(Post(client, "/Client/GetTime", "{}", {{"X-Authorization", forged}}).Body["errorCode"], 1100);
    // One second past a full day. Both tickets were in use just before, so a cache that did not
    // check the expiry would still accept them.
    clock.Advance(Utility::TimeSpan(1, 0, 0, 1));
    for (const Player& expired : {a, b})
        EXPECT_EQ(Post(client, "/Client/GetTime", "{}", {{"X-Authorization", expired.Ticket}}).Body["errorCode"], 1100);
    // A new login on the same device gives a working ticket again, so only the old session ended
    // and not the account's access.
    Player again = LoginDevice("dev-a");
    EXPECT_EQ(Post(client, "/Client/GetTime", "{}", {{"X-Authorization", again.Ticket}}).Status, 200);
}

}  // namespace
}  // namespace Backend::Testing
