// A session that expires while the game runs, on the embedded backend whose clock the test moves
// a day on: the device logs in again, once however many calls were rejected, at the start
// login's pace while the backend is down, and loses the account exactly as the periodic claim
// does when another device took it meanwhile. The save that failed is not sent again; the next
// one carries the player's data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/auth/UpdateCurrentDeviceId.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/records/PlayerGameData.h"
#include "data/records/UserDataLayout.h"
#include "tests/accounts/auth/AccountsScene.h"

namespace AccountsTesting {
namespace {

constexpr int GuardInterval = 60;
using Guard = Accounts::UpdateCurrentDeviceId;

SceneOptions Playing() {
    SceneOptions options;
    options.build = [](Engine::Scene& s, AccountsScene&) {
        s.CreateObject("Login").AddComponent<Accounts::LoginWithDeviceIdOnStart>();
        s.CreateObject("Guard").AddComponent<Guard>(GuardInterval);
        s.CreateObject("GameData").AddComponent<InGameData::DataWriterPlayFab>();
    };
    return options;
}

InGameData::PlayerGameData Player(int level) {
    InGameData::PlayerGameData record;
    record.playerStats.playerLevel = level;
    record.playerStats.scoreAllTime = 100 * level;
    InGameData::GoHData gate;
    gate.metaGohId = 100 + level;
    record.goh.push_back(gate);
    return record;
}

class SessionRenewalTest : public ::testing::Test {
protected:
    void Start(AccountsScene& scene) {
        ASSERT_TRUE(scene.RunUntil([&] { return scene.Auth().IsLoggedIn(); }, 5));
        scene.RunFor(1);  // the login claim and the guard's first round answered
        ASSERT_EQ(DeviceLogins(scene), 1u);
    }
    // A day later for the backend: the ticket is no longer accepted, the lease has lapsed.
    void ExpireSession() { clock.Advance(Utility::TimeSpan::FromHours(25)); }

    static std::size_t DeviceLogins(AccountsScene& scene) {
        return scene.BodiesOf("Client/LoginWithAndroidDeviceID").size();
    }
    static void Save(AccountsScene& scene, int level) {
        scene.Find<InGameData::DataWriterPlayFab>().WritePlayerGameData(Player(level));
    }
    // What the backend holds for the device's account, read by a client of its own.
    std::string StoredGameData(SharedBackend& backend) {
        OtherDevice reader(backend, "device-A");
        reader.Login(false);
        InGameData::GetUserDataRequest request;
        request.Keys = {std::string(InGameData::UserDataLayout::GameDataKeyA)};
        auto data = reader.Run<InGameData::GetUserDataResult>(
            [&](auto& c, auto ok, auto fail) { c.GetUserData(request, ok, fail); });
        auto found = data.Data.find(std::string(InGameData::UserDataLayout::GameDataKeyA));
        return found == data.Data.end() ? "<absent>" : found->second.Value;
    }
    static std::string GameDataOf(int level) { return InGameData::UserDataLayout::Split(Player(level)).front().second; }

    InGameData::Testing::TempDirectory dir;
    Backend::ManualClock clock{Utility::DateTime::UtcNow()};
};

TEST_F(SessionRenewalTest, AfterTheRenewalTheNextSaveReachesTheBackendWithThePlayersData) {
    SharedBackend backend(dir.Path() / "data", 180, &clock);
    AccountsScene scene(backend, Playing());
    Start(scene);
    Save(scene, 3);
    scene.RunFor(10);  // the save and its statistics
    ASSERT_EQ(StoredGameData(backend), GameDataOf(3));

    ExpireSession();
    Save(scene, 4);
    scene.RunFor(1);
    auto& guard = scene.Find<Guard>();
    EXPECT_EQ(guard.RenewalLogins(), 1);
    EXPECT_FALSE(guard.Renewing());
    EXPECT_EQ(DeviceLogins(scene), 2u);
    EXPECT_EQ(scene.Log().CountContaining(Guard::SessionExpiredLog), 1u);
    EXPECT_EQ(scene.Log().Count(Guard::SessionRenewedLog), 1u);
    EXPECT_TRUE(scene.Auth().IsLoggedIn());
    auto claims = scene.BodiesOf("Client/ExecuteCloudScript");
    ASSERT_FALSE(claims.empty());
    EXPECT_EQ(claims.back()["FunctionName"], "SetCurrentDeviceId") << "the renewal claims the account as a login";
    EXPECT_EQ(claims.back()["FunctionParameter"]["currentDeviceId"], "Android_device-A");
    EXPECT_EQ(scene.BodiesOf("Client/UpdateUserData").size(), 2u) << "the rejected save is not sent again";
    EXPECT_EQ(StoredGameData(backend), GameDataOf(3));

    Save(scene, 5);
    scene.RunFor(10);
    EXPECT_EQ(StoredGameData(backend), GameDataOf(5));
    scene.RunFor(2 * GuardInterval);  // the periodic claim goes on with the new session
    EXPECT_EQ(guard.RenewalLogins(), 1);
    EXPECT_TRUE(scene.Messages().Errors().empty());
    EXPECT_EQ(scene.Lifecycle().Reloads, 0);
    EXPECT_EQ(scene.Lifecycle().Quits, 0);
}

TEST_F(SessionRenewalTest, CallsRejectedTogetherGiveOneLogin) {
    SharedBackend backend(dir.Path() / "data", 180, &clock);
    AccountsScene scene(backend, Playing());
    Start(scene);
    ExpireSession();
    // All sent with the old ticket before the renewal's login, which the first answer starts.
    Save(scene, 2);
    Save(scene, 3);
    scene.Client().GetUserData({}, nullptr, nullptr);
    scene.RunFor(1);
    EXPECT_EQ(scene.Find<Guard>().RenewalLogins(), 1);
    EXPECT_EQ(DeviceLogins(scene), 2u);
    EXPECT_EQ(scene.Log().CountContaining(Guard::SessionExpiredLog), 1u);
    EXPECT_TRUE(scene.Auth().IsLoggedIn());

    Save(scene, 4);
    scene.RunFor(10);
    EXPECT_EQ(StoredGameData(backend), GameDataOf(4));
}

TEST_F(SessionRenewalTest, WhileTheBackendIsUnreachableTheRenewalIsRetriedEveryFourSecondsUntilItReturns) {
    struct Case {
        const char* name;
        int passed;  // requests through before the outage: the rejected save, then the renewal's
        int lost;    // requests unanswered
        int renewalLogins;
    };
    const Case cases[] = {
        {"the login is lost three times", 1, 3, 4},
        // The session is open once the login answered; the next periodic claim checks the lease.
        {"the claim after the login is lost", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InGameData::Testing::TempDirectory caseDir;
        SharedBackend backend(caseDir.Path() / "data", 180, &clock);
        AccountsScene scene(backend, Playing());
        Start(scene);
        ExpireSession();
        scene.Faults().PassNext(c.passed);
        scene.Faults().FailNext(c.lost);
        Save(scene, 2);
        auto& guard = scene.Find<Guard>();
        ASSERT_TRUE(scene.RunUntil([&] { return !guard.Renewing(); }, 30));
        EXPECT_EQ(guard.RenewalLogins(), c.renewalLogins);
        EXPECT_EQ(scene.Log().CountContaining(Guard::RenewalFailedLog), static_cast<std::size_t>(c.renewalLogins - 1));
        EXPECT_EQ(scene.Log().Count(Guard::SessionRenewedLog), 1u);

        auto logins = scene.Client().TimesOf("LoginWithAndroidDeviceID");
        ASSERT_EQ(logins.size(), static_cast<std::size_t>(c.renewalLogins + 1));  // the start's, the renewal's
        // A wait ends in the first frame at or past its deadline.
        for (std::size_t i = 2; i < logins.size(); ++i)
            EXPECT_NEAR(logins[i] - logins[i - 1], Guard::RenewalRetrySeconds, AccountsScene::FrameSeconds + 1e-6);

        Save(scene, 3);
        scene.RunFor(GuardInterval + 1);
        EXPECT_EQ(StoredGameData(backend), GameDataOf(3));
        EXPECT_TRUE(scene.Messages().Errors().empty());
        EXPECT_EQ(guard.RenewalLogins(), c.renewalLogins) << "the periodic claim is granted with the new session";
    }
}

TEST_F(SessionRenewalTest, AnAccountSignedInByUserNameComesBackThroughTheDeviceLinkThatSignInMade) {
    SharedBackend backend(dir.Path() / "data", 180, &clock);
    OtherDevice owner(backend, "device-Y");
    const std::string account = owner.Login().PlayFabId;
    InGameData::AddUsernamePasswordRequest credentials{"p1@example.com", "secret-pass", "playerone"};
    owner.Run<InGameData::AddUsernamePasswordResult>(
        [&](auto& c, auto ok, auto fail) { c.AddUsernamePassword(credentials, ok, fail); });

    AccountsScene scene(backend, Playing());
    Start(scene);
    // What the user-name panel does before its reload: sign in (with the claim), link the device.
    bool signedIn = false;
    scene.Auth().LoginWithPlayFab(
        "playerone", "secret-pass", [&](const InGameData::LoginResult&) { signedIn = true; },
        [](const InGameData::BackendError& error) { ADD_FAILURE() << error.ErrorMessage; });
    scene.RunFor(1);
    ASSERT_TRUE(signedIn);
    bool linked = false;
    scene.Auth().LinkDeviceId([&](const Accounts::PlayFabAuthResult& result) { linked = result.Success(); });
    scene.RunFor(1);
    ASSERT_TRUE(linked);

    ExpireSession();
    Save(scene, 6);
    scene.RunFor(1);
    ASSERT_EQ(scene.Find<Guard>().RenewalLogins(), 1);
    EXPECT_EQ(scene.BodiesOf("Client/LoginWithPlayFab").size(), 1u) << "no password is kept to sign in again";
    Save(scene, 7);
    scene.RunFor(10);

    OtherDevice reader(backend, "device-A");
    EXPECT_EQ(reader.Login(false).PlayFabId, account);
    EXPECT_EQ(StoredGameData(backend), GameDataOf(7)) << "the save went to the signed-in account";
    EXPECT_TRUE(scene.Messages().Errors().empty());
}

// How the game reacted to losing the account to another device.
struct Loss {
    std::vector<std::string> Popups;
    bool LoggedInAtPopup = true;
    double ReloadAfter = -1;
    int Reloads = 0;
    int Quits = 0;
    bool operator==(const Loss&) const = default;
};

TEST_F(SessionRenewalTest, AnotherDeviceHoldingTheAccountAtRenewalIsTheSameLossAsARefusedPeriodicClaim) {
    struct Case {
        const char* name;
        Utility::TimeSpan backendTimePassed;  // the lease lapses in both; the ticket only in the second
        int renewalLogins;
    };
    const Case cases[] = {
        {"periodic claim refused", Utility::TimeSpan::FromSeconds(181), 0},
        {"renewal claim refused", Utility::TimeSpan::FromHours(25), 1},
    };
    std::vector<Loss> seen;
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InGameData::Testing::TempDirectory caseDir;
        SharedBackend backend(caseDir.Path() / "data", 180, &clock);
        AccountsScene scene(backend, Playing());
        Start(scene);

        clock.Advance(c.backendTimePassed);
        const std::string clone = "device-A-clone-" + std::to_string(++run);
        OtherDevice owner(backend, "device-A");
        owner.Login(false);
        owner.LinkDevice(clone);
        OtherDevice thief(backend, clone);
        thief.Login(false);
        ASSERT_EQ(thief.Claim("SetCurrentDeviceId"), true);

        ASSERT_TRUE(scene.RunUntil([&] { return !scene.Messages().Errors().empty(); }, GuardInterval + 1));
        Loss loss;
        const auto& popup = scene.Messages().Errors().front();
        loss.LoggedInAtPopup = popup.LoggedIn;
        ASSERT_TRUE(scene.RunUntil([&] { return scene.Lifecycle().Reloads > 0; }, 5));
        loss.ReloadAfter = scene.Now() - popup.At;
        scene.RunFor(2 * GuardInterval);
        for (const auto& shown : scene.Messages().Errors()) loss.Popups.push_back(shown.Text);
        loss.Reloads = scene.Lifecycle().Reloads;
        loss.Quits = scene.Lifecycle().Quits;
        seen.push_back(loss);

        EXPECT_EQ(scene.Find<Guard>().RenewalLogins(), c.renewalLogins);
        EXPECT_EQ(scene.Log().Count(Guard::RenewalRefusedLog), static_cast<std::size_t>(c.renewalLogins));
        EXPECT_FALSE(scene.Auth().IsLoggedIn());
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Popups, std::vector<std::string>{Guard::LostSessionMessageKey});
    EXPECT_FALSE(seen[0].LoggedInAtPopup);
    EXPECT_NEAR(seen[0].ReloadAfter, Guard::LossReloadSeconds, AccountsScene::FrameSeconds + 1e-9);
    EXPECT_EQ(seen[0].Reloads, 1);
    EXPECT_EQ(seen[0].Quits, 0);
    EXPECT_EQ(seen[1], seen[0]) << "the renewal's refusal must look exactly like the periodic one";
}

TEST_F(SessionRenewalTest, ADisabledGuardRenewsNothingAndEnablingListensAgain) {
    SharedBackend backend(dir.Path() / "data", 180, &clock);
    AccountsScene scene(backend, Playing());
    Start(scene);
    auto& guard = scene.Find<Guard>();
    guard.SetEnabled(false);
    ExpireSession();
    Save(scene, 2);
    scene.RunFor(1);
    EXPECT_EQ(guard.RenewalLogins(), 0);
    EXPECT_EQ(DeviceLogins(scene), 1u);

    guard.SetEnabled(true);  // claims at once: rejected, so renewed
    scene.RunFor(1);
    EXPECT_EQ(guard.RenewalLogins(), 1);
    EXPECT_TRUE(scene.Auth().IsLoggedIn());
    Save(scene, 3);
    scene.RunFor(10);
    EXPECT_EQ(StoredGameData(backend), GameDataOf(3));
}

}  // namespace
}  // namespace AccountsTesting
