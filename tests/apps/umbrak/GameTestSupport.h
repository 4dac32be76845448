// Helpers of the game's end-to-end suites: a fresh data directory per test, a network fault
// between the game and a real backend (unplugged / plugged back), and a plain reader of what a
// backend holds for a device's player, over the same transports the game uses.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/umbrak/HeadlessGame.h"
#include "backend/core/Clock.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/HttpTransport.h"
#include "data/backend/IBackendTransport.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace UmbrakGame::Testing {

using nlohmann::json;

// A cable that can be pulled: while unplugged, every request goes unanswered, as when the
// backend is unreachable.
class Cable {
public:
    void Unplug() { down->store(true); }
    void Plug() { down->store(false); }

    // Wraps the game's real transport.
    std::function<std::unique_ptr<InGameData::IBackendTransport>(std::unique_ptr<InGameData::IBackendTransport>)>
    Wrapper() {
        return [flag = down](std::unique_ptr<InGameData::IBackendTransport> inner) {
            return std::unique_ptr<InGameData::IBackendTransport>(std::make_unique<Switch>(std::move(inner), flag));
        };
    }

private:
    class Switch final : public InGameData::IBackendTransport {
    public:
        Switch(std::unique_ptr<InGameData::IBackendTransport> inner, std::shared_ptr<std::atomic<bool>> down)
            : inner(std::move(inner)), down(std::move(down)) {}
        InGameData::TransportReply Send(const InGameData::TransportRequest& request) override {
            if (down->load()) return {false, 0, {}, "unplugged"};
            return inner->Send(request);
        }

    private:
        std::unique_ptr<InGameData::IBackendTransport> inner;
        std::shared_ptr<std::atomic<bool>> down;
    };

    std::shared_ptr<std::atomic<bool>> down = std::make_shared<std::atomic<bool>>(false);
};

// What a backend holds for one device's player, read with plain requests.
class BackendView {
public:
    explicit BackendView(std::unique_ptr<InGameData::IBackendTransport> transport) : transport(std::move(transport)) {}

    static BackendView Embedded(const std::filesystem::path& dataDir, const Backend::Clock* clock = nullptr) {
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = dataDir / "backend";
        options.ContentDir = "content";
        options.Settings.RateLimitPerMinute = 0;
        options.ClockOverride = clock;
        return BackendView(std::make_unique<InGameData::EmbeddedTransport>(std::move(options)));
    }
    static BackendView Http(const std::string& baseUrl) {
        InGameData::HttpTransportSettings settings;
        settings.BaseUrl = baseUrl;
        return BackendView(std::make_unique<InGameData::HttpTransport>(std::move(settings)));
    }

    json Call(const std::string& operation, const json& body, const std::string& ticket = {},
              const std::string& secret = {}) {
        InGameData::TransportRequest request;
        request.Operation = operation;
        request.Body = body.dump();
        request.Headers.emplace_back("Content-Type", "application/json");
        if (!ticket.empty()) request.Headers.emplace_back("X-Authorization", ticket);
        if (!secret.empty()) request.Headers.emplace_back("X-SecretKey", secret);
        const auto reply = transport->Send(request);
        EXPECT_TRUE(reply.Delivered) << operation << ": " << reply.FailureMessage;
        const json parsed = json::parse(reply.Body, nullptr, false);
        return parsed.is_discarded() ? json::object() : parsed;
    }

    // Logs the device's player in (never creating one); empty when there is no such player.
    std::string LogIn(const std::string& deviceId) {
        const json reply = Call("Client/LoginWithAndroidDeviceID",
                                {{"AndroidDeviceId", deviceId}, {"CreateAccount", false}, {"TitleId", "UMBRAK"}});
        if (reply.value("code", 0) != 200) return {};
        return reply["data"]["SessionTicket"].get<std::string>();
    }

    // Links `secondDevice` to the account `ticket` is signed in to, as a second phone would.
    void LinkDevice(const std::string& ticket, const std::string& secondDevice) {
        const json linked =
            Call("Client/LinkAndroidDeviceID", {{"AndroidDeviceId", secondDevice}, {"ForceLink", true}}, ticket);
        ASSERT_EQ(linked.value("code", 0), 200) << linked.dump();
    }
    // Logs `device` in and claims the account for it, as the game does at start; false when the
    // lease is held elsewhere.
    bool ClaimOn(const std::string& device) {
        const std::string ticket = LogIn(device);
        const json claimed = Call("Client/ExecuteCloudScript",
                                  {{"FunctionName", "SetCurrentDeviceId"},
                                   {"FunctionParameter", {{"currentDeviceId", "Android_" + device}}}},
                                  ticket);
        return claimed.value("data", json::object()).value("FunctionResult", false);
    }

    std::map<std::string, std::string> UserData(const std::string& ticket) {
        const json reply = Call("Client/GetUserData", json::object(), ticket);
        std::map<std::string, std::string> values;
        if (reply.contains("data"))
            for (const auto& [key, record] : reply["data"]["Data"].items())
                values[key] = record["Value"].get<std::string>();
        return values;
    }

    std::map<std::string, int> Statistics(const std::string& ticket) {
        const json reply = Call("Client/GetPlayerStatistics", json::object(), ticket);
        std::map<std::string, int> values;
        if (reply.contains("data"))
            for (const auto& s : reply["data"]["Statistics"]) values[s["StatisticName"]] = s["Value"].get<int>();
        return values;
    }

    // Virtual currency code → balance, and item id → how many instances.
    std::map<std::string, int> Currencies(const std::string& ticket) {
        const json reply = Call("Client/GetUserInventory", json::object(), ticket);
        std::map<std::string, int> values;
        if (reply.contains("data"))
            for (const auto& [code, amount] : reply["data"]["VirtualCurrency"].items())
                values[code] = amount.get<int>();
        return values;
    }
    std::map<std::string, int> Items(const std::string& ticket) {
        const json reply = Call("Client/GetUserInventory", json::object(), ticket);
        std::map<std::string, int> counts;
        if (reply.contains("data"))
            for (const auto& item : reply["data"]["Inventory"]) {
                const auto id = item.find("ItemId");
                if (id != item.end() && id->is_string()) ++counts[id->get<std::string>()];
            }
        return counts;
    }

    // The saved record's date ("yyyyMMddHHmm"), empty without a save.
    std::string LastSaveDate(const std::string& ticket) {
        const auto data = UserData(ticket);
        const auto it = data.find("gameDataA");
        if (it == data.end()) return {};
        return json::parse(it->second).value("lastSaveDate", "");
    }

private:
    std::unique_ptr<InGameData::IBackendTransport> transport;
};

inline HeadlessGameOptions GameOptions(const std::filesystem::path& dataDir, std::ostream& out,
                                       const std::string& backend = "embedded") {
    HeadlessGameOptions options;
    options.Services.Backend = backend;
    options.Services.DataDir = dataDir;
    options.Services.DeviceId = "device-a";
    options.Services.ContentDir = "content";
    options.Services.Out = &out;
    options.Services.EchoWarnings = false;
    options.TurnSeconds = 1;
    return options;
}

}  // namespace UmbrakGame::Testing
