// The silent device login at start on the embedded backend: account creation and the session
// claim, the data reads it starts, the refusal while another device holds the account, and the
// retries while the backend is unreachable.
#include <gtest/gtest.h>

#include "accounts/auth/LoadPlayfabDataWhenLoggedIn.h"
#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/localization/LocalizationReference.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "tests/accounts/auth/AccountsScene.h"

namespace AccountsTesting {
namespace {

// Plays the login a device makes at scene start against an embedded backend in a temporary
// directory, and checks it through the recorded requests, the log and the scene's own state. Each
// test builds its scene from StartUp and then advances it with RunUntil or RunFor. Faults are set
// between construction and the first run and still hit the first login. OtherDevice is a second
// client on the same backend, used to hold or contest the account the scene logs in to.
class DeviceLoginTest : public ::testing::Test {
protected:
    // The start-up objects: the login, and the reader with its loader.
    static SceneOptions StartUp(std::string deviceId = "device-A") {
        SceneOptions options;
        options.deviceId = std::move(deviceId);
        // The lambda captures nothing, so the options stay usable after StartUp has returned.
        options.build = [](Engine::Scene& s, AccountsScene&) {
            s.CreateObject("Login").AddComponent<Accounts::LoginWithDeviceIdOnStart>();
            Engine::GameObject& reader = s.CreateObject("Reader");
            reader.AddComponent<InGameData::DataReaderPlayFab>();
            reader.AddComponent<Accounts::LoadPlayfabDataWhenLoggedIn>();
        };
        return options;
    }

    // Declared before the backend, which takes its path from here: members are built in this order
    // and destroyed in reverse, so the directory outlives the backend that uses it.
    InGameData::Testing::TempDirectory dir;
    SharedBackend backend{dir.Path() / "data"};
};

TEST_F(DeviceLoginTest, FirstStartCreatesTheAccountClaimsItAndStartsTheThreeReads) {
    AccountsScene scene(backend, StartUp());
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Find<Accounts::LoadPlayfabDataWhenLoggedIn>().ReadsStarted(); }, 5));
    scene.RunFor(1);

    auto logins = scene.BodiesOf("Client/LoginWithAndroidDeviceID");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["AndroidDeviceId"], "device-A") << "the raw id goes to the device login";
    EXPECT_EQ(logins[0]["CreateAccount"], true);
    auto claims = scene.BodiesOf("Client/ExecuteCloudScript");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["FunctionName"], "SetCurrentDeviceId");
    // The claim sends the id with a prefix, unlike the login: device-A becomes Android_device-A.
    EXPECT_EQ(claims[0]["FunctionParameter"], (nlohmann::json{{"currentDeviceId", "Android_device-A"}}));
    EXPECT_TRUE(scene.Auth().IsLoggedIn());
    EXPECT_TRUE(scene.Log().Contains("Logging in with device Id."));
    EXPECT_TRUE(scene.Log().Contains("Login result: Success"));
    EXPECT_EQ(scene.Find<Accounts::LoginWithDeviceIdOnStart>().Attempts(), 1);

    // The reads went out in the frame of the login answer, beside the claim, not after it.
    double claimAt = scene.Client().TimesOf("ExecuteCloudScript").at(0);
    for (const char* read : {"GetTime", "GetTitleData", "GetUserData"}) {
        auto times = scene.Client().TimesOf(read);
        ASSERT_EQ(times.size(), 1u) << read;
        // Exact equality works because requests sent in one frame carry the same time.
        EXPECT_DOUBLE_EQ(times[0], claimAt) << read;
    }

    // The account exists and this device holds it: another device is refused, this one is not.
    OtherDevice same(backend, "device-A");
    EXPECT_FALSE(same.Login(false).NewlyCreated);
    EXPECT_EQ(same.Claim("SetCurrentDeviceId"), true);
    OtherDevice intruder(backend, "device-B");
    // The link has to come before the intruder's login: it leads device-B to this same account, so
    // the refused claim is about who holds it.
    same.LinkDevice("device-B");
    intruder.Login(false);
    EXPECT_EQ(intruder.Claim("SetCurrentDeviceId"), false);
}

TEST_F(DeviceLoginTest, ASecondDeviceIsRefusedAtStartWhileTheFirstHoldsTheAccount) {
    OtherDevice first(backend, "device-A");
    first.Login();
    ASSERT_EQ(first.Claim("SetCurrentDeviceId"), true);
    first.LinkDevice("device-B");

    AccountsScene scene(backend, StartUp("device-B"));
    ASSERT_TRUE(scene.RunUntil([&] { return !scene.Dialogs().ShownDialogs().empty(); }, 5));
    EXPECT_FALSE(scene.Auth().IsLoggedIn()) << "the session is dropped on refusal";
    EXPECT_TRUE(scene.Log().Contains(Accounts::PlayFabAuth::DuplicatedLoginLog));
    const auto& shown = scene.Dialogs().ShownDialogs().front();
    EXPECT_EQ(shown.Title, Localization::LocalizationReference::GetString("warning_duplicatedLoginTitle"));
    EXPECT_EQ(shown.Message, Localization::LocalizationReference::GetString("warning_duplicatedLoginDescription"));
    // Without this check the two comparisons above could pass with a missing text on both sides.
    EXPECT_NE(shown.Title, Localization::LocalizationManager::NotFoundText);
    EXPECT_EQ(scene.Lifecycle().Quits, 0) << "the app quits only once the player closed the message";

    // Ten seconds leave room for two retries at a four-second pace, so a count of 1 means none was
    // made.
    scene.RunFor(10);
    EXPECT_EQ(scene.Find<Accounts::LoginWithDeviceIdOnStart>().Attempts(), 1) << "a refusal is not retried";
    EXPECT_FALSE(scene.Log().Contains("Login result: Success"));

    ASSERT_TRUE(scene.Dialogs().AnswerOldest(1));
    EXPECT_EQ(scene.Lifecycle().Quits, 1);
    EXPECT_EQ(first.Claim("UpdateCurrentDeviceId"), true) << "the first device keeps the account";
}

TEST_F(DeviceLoginTest, UnreachableBackendIsRetriedEveryFourSecondsUntilItAnswers) {
    AccountsScene scene(backend, StartUp());
    // Nothing but the login goes out until one succeeds, so the three faults fall on attempts 1 to
    // 3 and the fourth gets through, after about 12 seconds of waiting.
    scene.Faults().FailNext(3);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Auth().IsLoggedIn(); }, 30));
    scene.RunFor(1);

    auto attempts = scene.Client().TimesOf("LoginWithAndroidDeviceID");
    ASSERT_EQ(attempts.size(), 4u);
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        // Time stands still while the attempt fails, so the gap is the wait, to a frame.
        EXPECT_GE(attempts[i] - attempts[i - 1], Accounts::LoginWithDeviceIdOnStart::RetrySeconds - 1e-9);
        // One frame of slack is needed since a retry can only start on a frame, the first at or
        // after the end of the wait.
        EXPECT_LE(attempts[i] - attempts[i - 1],
                  Accounts::LoginWithDeviceIdOnStart::RetrySeconds + AccountsScene::FrameSeconds + 1e-9);
    }
    EXPECT_EQ(scene.Log().CountContaining("Login result: Error 2"), 3u);
    EXPECT_EQ(scene.Log().Count("Login result: Success"), 1u);
    EXPECT_TRUE(scene.Find<Accounts::LoadPlayfabDataWhenLoggedIn>().ReadsStarted());
    EXPECT_EQ(scene.BodiesOf("Client/ExecuteCloudScript").size(), 1u) << "one claim, after the login that worked";
}

TEST_F(DeviceLoginTest, NoReadStartsBeforeTheSessionExists) {
    AccountsScene scene(backend, StartUp());
    // Far more faults than nine seconds can use up: with four seconds between tries, about three
    // logins go out and each fails.
    scene.Faults().FailNext(1000);
    scene.RunFor(9);
    EXPECT_FALSE(scene.Find<Accounts::LoadPlayfabDataWhenLoggedIn>().ReadsStarted());
    EXPECT_TRUE(scene.Client().TimesOf("GetTitleData").empty());
}

}  // namespace
}  // namespace AccountsTesting
