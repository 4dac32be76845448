// Purchases through a real HTTP server on loopback: concurrent clients, each on its own
// connection, against one balance.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "backend/http/HttpServer.h"
#include "tests/backend/economy/EconomyFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Serves the fixture's host over HTTP from a background thread. SetUp binds before that thread
// starts, so the port is known when Post first connects, and TearDown stops the server before it
// joins.
class HttpPurchaseTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Http::HttpServerSettings options;
        // Port 0 lets the system pick a free port; Post asks BoundPort() for the real one.
        options.Port = 0;
        options.AccessLog = false;
        server = std::make_unique<Http::HttpServer>(*host, options);
        Status bound = server->Bind();
        ASSERT_TRUE(bound.Ok()) << bound.Error().Message;
        serving = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        // Both checks matter when SetUp ended early: a failed bind leaves a server but no joinable
        // thread.
        if (server) server->Stop();
        if (serving.joinable()) serving.join();
    }

    // Opens a new client per call, so parallel callers share no connection. A transport failure
    // comes back as an object without "code" or "error", which the test then records as an
    // unexpected reply.
    json Post(const std::string& path, const json& body, const std::string& ticket) {
        httplib::Client client("127.0.0.1", server->BoundPort());
        httplib::Headers headers = {{"X-Authorization", ticket}};
        auto response = client.Post(path, headers, body.dump(), "application/json");
        if (!response) return json{{"transport", httplib::to_string(response.error())}};
        return json::parse(response->body, nullptr, false);
    }

    std::unique_ptr<Http::HttpServer> server;
    std::thread serving;
};

TEST_F(HttpPurchaseTest, FiftyConcurrentClientsWithFundsForTenBuyExactlyTen) {
    Player p = LoginDevice("dev-a");  // 100 gold, the token costs 10
    std::atomic<int> sold{0}, refused{0};
    // Each thread writes only its own slot, so the strings need no lock; the slots are read after
    // the joins.
    std::vector<std::string> other(50);
    std::vector<std::thread> clients;
    for (int i = 0; i < 50; ++i)
        clients.emplace_back([&, i] {
            json reply = Post("/Client/PurchaseItem",
                              {{"ItemId", "token"}, {"VirtualCurrency", "GO"}, {"Price", 10}, {"StoreId", "MainStore"}},
                              p.Ticket);
            if (reply.value("code", 0) == 200)
                ++sold;
            else if (reply.value("error", "") == "InsufficientFunds")
                ++refused;
            else
                other[i] = reply.dump();
        });
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(sold, 10);
    EXPECT_EQ(refused, 40);
    for (const std::string& unexpected : other) EXPECT_EQ(unexpected, "");

    json inventory = Post("/Client/GetUserInventory", json::object(), p.Ticket);
    EXPECT_EQ(inventory["data"]["VirtualCurrency"]["GO"], 0);
    int tokens = 0;
    // The comparison adds 1 or 0, so ten sales must appear as ten separate inventory entries.
    for (const json& item : inventory["data"]["Inventory"]) tokens += item["ItemId"] == "token";
    EXPECT_EQ(tokens, 10);
}

}  // namespace
}  // namespace Backend::Testing
