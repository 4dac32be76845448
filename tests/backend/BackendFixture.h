// BackendFixture: a complete backend on a fresh SQLite file (or PostgreSQL schema, see
// TestStorage) with a manual clock, called through
// the real entry point, plus helpers to log players in and read replies.
//
// Passwords are hashed at libsodium's minimum cost so registrations stay quick; everything else
// uses the production settings unless a test changes them before Start().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/core/Clock.h"
#include "backend/core/DevelopmentIdentityVerifier.h"
#include "tests/backend/TestDirectory.h"
#include "tests/backend/postgres/TestStorage.h"

namespace Backend::Testing {

// A parsed answer from the entry point. Whether a call succeeded is read from the JSON envelope in
// Body; HttpStatus and RetryAfterSeconds are kept beside it for tests that care about them.
struct Reply {
    int HttpStatus = 0;
    nlohmann::json Body;
    std::optional<int> RetryAfterSeconds;

    // Success needs code 200, a data member and no error member together; HttpStatus plays no
    // part. The body must be a JSON object, since value() throws on any other kind.
    bool Ok() const { return Body.value("code", 0) == 200 && Body.contains("data") && !Body.contains("error"); }
    // Returns a reference into Body, so the Reply must outlive it. On a reply without data, at()
    // throws and the test ends there.
    const nlohmann::json& Data() const { return Body.at("data"); }
    // Empty when the reply names no error, so comparing it with an expected name also fails when
    // the call unexpectedly succeeds.
    std::string Error() const { return Body.value("error", std::string()); }
    int ErrorCode() const { return Body.value("errorCode", 0); }
};

// Timestamps expected by the tests are worked out from this instant: a token lasting one day from
// here expires at 2026-01-08T10:00.
inline const Utility::DateTime FixtureStart(2026, 1, 7, 10, 0, 0);  // a Wednesday
inline const char* FixtureSecret = "test-secret-key";
inline const char* FixtureIdentityKey = "test-identity-key";

class BackendFixture : public ::testing::Test {
protected:
    // Only fills in settings; Start() copies them into the host. A test that changes a setting
    // later has to call Start() again before the backend sees it.
    BackendFixture() : clock(FixtureStart) {
        settings.SecretKey = FixtureSecret;
        settings.DevelopmentIdentityKey = FixtureIdentityKey;
        settings.PasswordHashOpsLimit = 1;
        settings.PasswordHashMemLimit = 8192;
        settings.RateLimitPerMinute = 0;
    }

    void SetUp() override { Start(); }

    // (Re)opens the backend on the same database with the current settings.
    void Start() {
        // The old host goes first, so two hosts are not open on the same database during a
        // restart.
        host.reset();
        BackendHostOptions options;
        options.Settings = settings;
        // The host keeps using the fixture's clock, so advancing it in a test moves the backend's
        // time.
        options.ClockOverride = &clock;
        options.MigrateOnOpen = true;
        std::string problem;
        bool skip = false;
        std::string url = storage.Url(directory.File("backend.db"), problem, skip);
        // Both this and the assertions below leave Start() early with host still null. During
        // SetUp(), GoogleTest then does not run the test body.
        if (skip) GTEST_SKIP() << problem;
        ASSERT_FALSE(url.empty()) << problem;
        auto opened = BackendHost::Open(url, options);
        ASSERT_TRUE(opened.Ok()) << opened.Error().Message;
        host = std::move(opened).Value();
    }

    Reply Call(const std::string& path, const nlohmann::json& body, const std::string& ticket = "",
               std::vector<std::pair<std::string, std::string>> headers = {}) {
        return CallRaw(path, body.dump(), ticket, std::move(headers));
    }

    Reply CallRaw(const std::string& path, const std::string& body, const std::string& ticket = "",
                  std::vector<std::pair<std::string, std::string>> headers = {}) {
        // An empty ticket sends no header at all, which is how the tests make an unauthenticated
        // call.
        if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
        Api::ApiRequest request;
        request.Path = path;
        request.Body = body;
        request.ClientAddress = "127.0.0.1";
        for (const auto& [k, v] : headers) request.Headers.emplace_back(k, v);
        Api::ApiResponse response = host->Endpoint().Handle(request);
        Reply reply;
        reply.HttpStatus = response.HttpStatus;
        // With exceptions turned off, malformed JSON yields a discarded value instead of a throw,
        // and the expectation below reports the raw text.
        reply.Body = nlohmann::json::parse(response.Body, nullptr, false);
        reply.RetryAfterSeconds = response.RetryAfterSeconds;
        EXPECT_FALSE(reply.Body.is_discarded()) << response.Body;
        return reply;
    }

    // Authenticates by secret key instead of a session ticket, as the /Admin and /Server paths
    // need.
    Reply Admin(const std::string& path, const nlohmann::json& body) {
        return Call(path, body, "", {{"X-SecretKey", FixtureSecret}});
    }

    struct Player {
        std::string PlayFabId;
        std::string Ticket;
    };

    // With create left true, an unknown device gets a new account and a known one gets a further
    // session on its existing account. A failed login records a test failure and returns an empty
    // Player.
    Player LoginDevice(const std::string& deviceId, bool create = true) {
        Reply r = Call("/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", deviceId}, {"CreateAccount", create}});
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        if (!r.Ok()) return {};
        return {r.Data().at("PlayFabId").get<std::string>(), r.Data().at("SessionTicket").get<std::string>()};
    }

    // Expiry counts from the manual clock in whole seconds, so validSeconds of -1 gives a token
    // that ran out a second ago. Signing uses the fixture constant and not settings, so tokens can
    // still be minted after a test clears the configured key.
    std::string DevToken(Storage::IdentityProvider provider, const std::string& id, const std::string& name = "",
                         const std::string& email = "", int64_t validSeconds = 3600) {
        return DevelopmentIdentityVerifier::MintToken(FixtureIdentityKey, provider, {id, name, email},
                                                      clock.Now().ToUnixMilliseconds() / 1000 + validSeconds);
    }

    Reply Cloud(const Player& player, const std::string& function, const nlohmann::json& parameter = nullptr) {
        nlohmann::json body = {{"FunctionName", function}};
        // A null parameter is left out of the request instead of being sent as JSON null.
        if (!parameter.is_null()) body["FunctionParameter"] = parameter;
        return Call("/Client/ExecuteCloudScript", body, player.Ticket);
    }

    // Members are destroyed in reverse order, so the host closes before the clock it points to and
    // before the storage and directory beneath it.
    TestDirectory directory;
    TestStorage storage;
    ManualClock clock;
    BackendSettings settings;
    std::unique_ptr<BackendHost> host;
};

}  // namespace Backend::Testing
