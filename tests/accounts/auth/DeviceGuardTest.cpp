// The single-device guard and the account reset on the embedded backend: the periodic claim
// while this device holds the account, the loss to another device (session dropped before the
// popup, reload 3 seconds later), and the reset that leaves this device on a new account.
#include <gtest/gtest.h>

#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/auth/Logout.h"
#include "accounts/auth/UpdateCurrentDeviceId.h"
#include "engine/core/IDeviceSettings.h"
#include "tests/accounts/auth/AccountsScene.h"

namespace AccountsTesting {
namespace {

// Seconds between two rounds of the guard; the tests measure their virtual running time in
// multiples of it.
constexpr int Interval = 60;

// Components for the scene under test. AccountsScene calls the build function after creating its
// auth object and before the injector object, so these three are there when injection runs.
SceneOptions Guarded() {
    SceneOptions options;
    options.build = [](Engine::Scene& s, AccountsScene&) {
        s.CreateObject("Login").AddComponent<Accounts::LoginWithDeviceIdOnStart>();
        s.CreateObject("Guard").AddComponent<Accounts::UpdateCurrentDeviceId>(Interval);
        s.CreateObject("Menu").AddComponent<Accounts::Logout>();
    };
    return options;
}

class DeviceGuardTest : public ::testing::Test {
protected:
    // A fixture member outlives the backend and scene, which are locals of each test, so the
    // database directory is still there when they shut down.
    InGameData::Testing::TempDirectory dir;
};

TEST_F(DeviceGuardTest, TheClaimIsRenewedEveryIntervalWhileThisDeviceHoldsTheAccount) {
    SharedBackend backend(dir.Path() / "data");
    AccountsScene scene(backend, Guarded());
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Auth().IsLoggedIn(); }, 5));
    // Runs 181 s: renewals about 60 s apart fit three times, with a second to spare for frame
    // rounding. Together with the login's claim that makes the four calls expected below.
    scene.RunFor(3 * Interval + 1);

    auto renewals = scene.BodiesOf("Client/ExecuteCloudScript");
    ASSERT_GE(renewals.size(), 4u);  // the login claim, then one renewal per interval
    EXPECT_EQ(renewals.back()["FunctionName"], "UpdateCurrentDeviceId");
    EXPECT_EQ(renewals.back()["FunctionParameter"]["currentDeviceId"], "Android_device-A");
    // The gap between the login's claim and the first renewal is not set by the guard's interval,
    // so the comparison starts with the gap between the first two renewals.
    auto sent = scene.Client().TimesOf("ExecuteCloudScript");
    // A wait ends in the first frame at or past its deadline.
    for (std::size_t i = 2; i < sent.size(); ++i)
        EXPECT_NEAR(sent[i] - sent[i - 1], Interval, AccountsScene::FrameSeconds + 1e-6);
    EXPECT_TRUE(scene.Auth().IsLoggedIn()) << "a true answer keeps the game running";
    EXPECT_TRUE(scene.Messages().Errors().empty());
    EXPECT_EQ(scene.Lifecycle().Reloads, 0);
}

TEST_F(DeviceGuardTest, WithoutASessionTheRoundIsSkippedAndAFailedClaimOnlyLogs) {
    SharedBackend backend(dir.Path() / "data");
    AccountsScene scene(backend, Guarded());
    scene.Faults().FailNext(2);  // the first login attempt, and the one 4 s later
    // Stops at 2 s, before the retry at 4 s, so the guard is observed while there is still no
    // session.
    scene.RunFor(2);
    EXPECT_EQ(scene.Find<Accounts::UpdateCurrentDeviceId>().ClaimsSent(), 0) << "no session, no claim";
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Auth().IsLoggedIn(); }, 15));
    scene.RunFor(Interval);
    // Baseline for the counts below; each further run of one interval holds exactly one round.
    int sent = scene.Find<Accounts::UpdateCurrentDeviceId>().ClaimsSent();
    ASSERT_GE(sent, 1);
    // Armed between two rounds, so the failure falls on the guard's next claim. That claim still
    // counts as sent, and neither the session nor the scene may suffer from it.
    scene.Faults().FailNext(1);
    scene.RunFor(Interval);
    EXPECT_EQ(scene.Find<Accounts::UpdateCurrentDeviceId>().ClaimsSent(), sent + 1);
    EXPECT_TRUE(scene.Auth().IsLoggedIn());
    EXPECT_EQ(scene.Lifecycle().Reloads, 0);
    scene.RunFor(Interval);
    EXPECT_EQ(scene.Find<Accounts::UpdateCurrentDeviceId>().ClaimsSent(), sent + 2) << "the loop goes on";

    auto& guard = scene.Find<Accounts::UpdateCurrentDeviceId>();
    guard.SetEnabled(false);
    // Long enough for three rounds, so an unchanged count shows that the loop has stopped and not
    // merely that no round was due.
    scene.RunFor(3 * Interval);
    EXPECT_EQ(guard.ClaimsSent(), sent + 2) << "a disabled guard claims nothing";
    guard.SetEnabled(true);
    // One second is far less than an interval, so the extra claim can only come from enabling the
    // guard.
    scene.RunFor(1);
    EXPECT_EQ(guard.ClaimsSent(), sent + 3) << "enabling claims at once";
}

TEST_F(DeviceGuardTest, AnotherDeviceTakingTheAccountDropsTheSessionBeforeThePopupAndReloadsThreeSecondsLater) {
    // A lease that lapses at once lets the other device take the account without waiting.
    SharedBackend backend(dir.Path() / "data", 0);
    AccountsScene scene(backend, Guarded());
    // The guard's first round came before the login answered; its second is a real renewal.
    ASSERT_TRUE(
        scene.RunUntil([&] { return scene.Find<Accounts::UpdateCurrentDeviceId>().ClaimsSent() >= 1; }, Interval + 1));
    scene.RunFor(1);
    EXPECT_TRUE(scene.Messages().Errors().empty());

    OtherDevice thief(backend, "device-A-clone");
    OtherDevice owner(backend, "device-A");
    // Signs in to the scene's own account through a separate client. Device login alone makes no
    // claim, so the guard notices nothing yet.
    owner.Login(false);
    // Must come before the clone's login, which may not create an account and so needs this link
    // to reach the shared one.
    owner.LinkDevice("device-A-clone");
    thief.Login(false);
    ASSERT_EQ(thief.Claim("SetCurrentDeviceId"), true);

    // 61 s covers the next renewal wherever the guard is in its interval; that renewal is what
    // discovers the loss.
    ASSERT_TRUE(scene.RunUntil([&] { return !scene.Messages().Errors().empty(); }, Interval + 1));
    const auto& popup = scene.Messages().Errors().front();
    EXPECT_EQ(popup.Text, "msg_errorLoggedOtherDevice");
    EXPECT_TRUE(popup.IsKey);
    // The probe stored this flag at the moment the popup was requested, so it proves the order of
    // the two steps, not just the final state.
    EXPECT_FALSE(popup.LoggedIn) << "the session is gone before the player is told";
    EXPECT_EQ(scene.Lifecycle().Reloads, 0);

    ASSERT_TRUE(scene.RunUntil([&] { return scene.Lifecycle().Reloads > 0; }, 5));
    // Both times are virtual and the run stops at the first frame that shows the reload, so one
    // frame is the largest error.
    EXPECT_NEAR(scene.Now() - popup.At, Accounts::UpdateCurrentDeviceId::LossReloadSeconds,
                AccountsScene::FrameSeconds + 1e-9);
    // Two more intervals would bring a second popup or reload if the guard went on claiming after
    // the loss.
    scene.RunFor(2 * Interval);
    EXPECT_EQ(scene.Lifecycle().Reloads, 1);
    EXPECT_EQ(scene.Messages().Errors().size(), 1u);
}

TEST_F(DeviceGuardTest, ResetLeavesTheOldAccountAndTheNextDeviceLoginMakesANewOne) {
    SharedBackend backend(dir.Path() / "data");
    AccountsScene scene(backend, Guarded());
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Auth().IsLoggedIn(); }, 5));
    scene.RunFor(1);
    OtherDevice probe(backend, "device-A");
    // With creation off, the login can only return the account the scene already uses for this
    // device id.
    std::string oldAccount = probe.Login(false).PlayFabId;

    // Both keys get values that differ from what the reset writes, so the checks below cannot pass
    // on untouched settings.
    scene.App().Settings().SetInt(Accounts::Logout::CompletedKey, 1);
    scene.App().Settings().SetInt(Accounts::Logout::CheckpointKey, 7);
    double pressedAt = scene.Now();
    scene.Find<Accounts::Logout>().UnlinkAll();
    // No frame has run since the call, so the stored progress must be reset within UnlinkAll
    // itself and not at the later reload.
    EXPECT_EQ(scene.App().Settings().GetInt(Accounts::Logout::CheckpointKey), -1);
    EXPECT_EQ(scene.App().Settings().GetInt(Accounts::Logout::CompletedKey), 0);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Lifecycle().Reloads > 0; }, 3));
    EXPECT_NEAR(scene.Now() - pressedAt, Accounts::Logout::ReloadSeconds, AccountsScene::FrameSeconds + 1e-9);
    EXPECT_FALSE(scene.Auth().IsLoggedIn());

    // Creation is allowed this time. Were the device still linked, the login would return the old
    // account and NewlyCreated would be false.
    InGameData::LoginResult again = probe.Login(true);
    EXPECT_TRUE(again.NewlyCreated) << "the device left the old account";
    EXPECT_NE(again.PlayFabId, oldAccount);
}

TEST_F(DeviceGuardTest, ResetReloadsAfterOneSecondEvenWhenTheBackendIsUnreachable) {
    SharedBackend backend(dir.Path() / "data");
    AccountsScene scene(backend, Guarded());
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Auth().IsLoggedIn(); }, 5));
    scene.RunFor(1);
    // Armed only after the login has succeeded, so there is a session to drop and the failures hit
    // requests sent from here on.
    scene.Faults().FailNext(2);
    double pressedAt = scene.Now();
    scene.Find<Accounts::Logout>().UnlinkAll();
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Lifecycle().Reloads > 0; }, 3));
    // The same bound as with a working backend: the reload delay counts from the press and does
    // not depend on an answer.
    EXPECT_NEAR(scene.Now() - pressedAt, Accounts::Logout::ReloadSeconds, AccountsScene::FrameSeconds + 1e-9);
    // The session ends on this device even though the backend requests fail.
    EXPECT_FALSE(scene.Auth().IsLoggedIn());
}

}  // namespace
}  // namespace AccountsTesting
