// The pipeline's backend view on the game's real client and the embedded backend (a real SQLite
// file under a temp data dir, the real content imported): what reaches the backend, what comes
// back, and how errors and script failures arrive.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/pipeline/BackendClientDataBackend.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace {

using InGameData::IDataBackend;
using InGameData::Testing::Outcome;
using InGameData::Testing::Pump;
using InGameData::Testing::PumpUntil;

// Drives the pipeline's adapter through a real client to an embedded backend in a temporary
// directory. SetUp logs in a new device first, because the user data and script calls need a
// session. Each test then starts adapter calls through Run, which pumps the main-thread queue
// until one of the two callbacks has been heard. What was written is checked by reading it back
// through the same adapter.
class BackendClientDataBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = dir.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        client = std::make_unique<InGameData::BackendClient>(
            std::make_unique<InGameData::EmbeddedTransport>(options), queue, InGameData::BackendClientSettings{});
        // The adapter works on the client the fixture owns, so the login made below on that client
        // also serves the adapter's calls.
        backend = std::make_unique<InGameData::BackendClientDataBackend>(*client);

        Outcome<InGameData::LoginResult> login;
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = "adapter-device";
        // The data directory is new for each test, so the device has no account yet and the login
        // has to create it.
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        ASSERT_TRUE(Pump(queue, login));
        ASSERT_TRUE(login.Value);
    }

    // Runs one adapter call to its answer; returns the error, if it failed.
    template <typename Start>
    std::optional<IDataBackend::Error> Run(Start start) {
        // The callbacks write to these locals by reference, so Run has to pump before it returns.
        // An empty result means that the failure callback was not heard.
        bool done = false;
        std::optional<IDataBackend::Error> error;
        start([&] { done = true; },
              [&](const IDataBackend::Error& e) {
                  error = e;
                  done = true;
              });
        PumpUntil(queue, [&] { return done; });
        return error;
    }

    // Members are destroyed in reverse order: the adapter goes before the client it uses, and the
    // client before the queue and the directory its transport works in.
    InGameData::Testing::TempDirectory dir;
    Engine::MainThreadQueue queue;
    std::unique_ptr<InGameData::BackendClient> client;
    std::unique_ptr<InGameData::BackendClientDataBackend> backend;
};

TEST_F(BackendClientDataBackendTest, SavedKeysComeBackAsTextAndTitleDataHoldsTheContent) {
    ASSERT_FALSE(Run([&](auto ok, auto fail) {
        backend->UpdateUserData({{"PlayerData", R"({"level":3})"}, {"Gates", "[]"}}, ok, fail);
    }));
    IDataBackend::KeyValues read;
    ASSERT_FALSE(Run([&](auto ok, auto fail) {
        // ok is a parameter of the outer lambda, which has returned by the time the answer
        // arrives, so it is captured by copy. read lives in the test body and can be a reference.
        // It is filled before ok() ends the wait.
        backend->GetUserData([&, ok](const IDataBackend::KeyValues& values) { read = values; ok(); }, fail);
    }));
    // The value looks like JSON but must come back as the same text, neither parsed nor written
    // anew.
    EXPECT_EQ(read.at("PlayerData"), R"({"level":3})");
    EXPECT_EQ(read.at("Gates"), "[]");

    IDataBackend::KeyValues title;
    ASSERT_FALSE(Run([&](auto ok, auto fail) {
        backend->GetTitleData([&, ok](const IDataBackend::KeyValues& values) { title = values; ok(); }, fail);
    }));
    EXPECT_FALSE(title.empty());

    std::optional<Utility::DateTime> now;
    ASSERT_FALSE(Run([&](auto ok, auto fail) {
        backend->GetTime([&, ok](Utility::DateTime time) { now = time; ok(); }, fail);
    }));
    ASSERT_TRUE(now);
    // A loose bound that only catches a default or badly parsed time, as the backend runs on the
    // real clock here.
    EXPECT_GT(now->Year(), 2020);
}

TEST_F(BackendClientDataBackendTest, ScriptResultsAndScriptFailures) {
    nlohmann::json hash;
    ASSERT_FALSE(Run([&](auto ok, auto fail) {
        backend->ExecuteCloudScript("GetCurrentTitleDataHash", nlohmann::json::object(),
                                    [&, ok](const nlohmann::json& value) { hash = value; ok(); }, fail);
    }));
    EXPECT_TRUE(hash.contains("Hash")) << hash.dump();

    // The call's result is kept this time, because the error itself is what the test examines.
    auto unknown = Run([&](auto ok, auto fail) {
        backend->ExecuteCloudScript("NoSuchFunction", nlohmann::json::object(),
                                    [ok](const nlohmann::json&) { ok(); }, fail);
    });
    ASSERT_TRUE(unknown) << "a script failure is an error, not a result";
    EXPECT_FALSE(unknown->ErrorMessage.empty());
    // The report must contain the error's fields as text, so that a log line made from it can
    // identify the failure.
    EXPECT_NE(unknown->Report.find("errorCode"), std::string::npos) << unknown->Report;
}

TEST_F(BackendClientDataBackendTest, BackendRefusalsArriveWithTheirCodeAndDetails) {
    // One value far beyond the per-value limit: the backend refuses the whole update.
    auto error = Run([&](auto ok, auto fail) {
        // 600 * 1024 is 614,400 characters in a single value.
        backend->UpdateUserData({{"Big", std::string(600 * 1024, 'x')}}, ok, fail);
    });
    ASSERT_TRUE(error);
    EXPECT_NE(error->ErrorCode, 0);
    // The same code must be found in the report text, which ties the number to the details.
    EXPECT_NE(error->Report.find(std::to_string(error->ErrorCode)), std::string::npos);

    IDataBackend::KeyValues read;
    ASSERT_FALSE(Run([&](auto ok, auto fail) {
        backend->GetUserData([&, ok](const IDataBackend::KeyValues& values) { read = values; ok(); }, fail);
    }));
    // Reading back after the refusal shows that the error was not merely reported while the value
    // was stored anyway.
    EXPECT_EQ(read.count("Big"), 0u) << "nothing of a refused update is stored";
}

}  // namespace
