// The whole headless game on the embedded backend (a real SQLite file, the shipped content)
// whose clock moves a day on mid-game: the game logs in again and its saves reach the backend,
// or, when another device took the account meanwhile, it ends as a refused session does.
#include <gtest/gtest.h>

#include <sstream>

#include "accounts/auth/UpdateCurrentDeviceId.h"
#include "apps/umbrak/GameScript.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "backend/core/Clock.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/apps/umbrak/GameTestSupport.h"

namespace UmbrakGame::Testing {
namespace {

using Guard = Accounts::UpdateCurrentDeviceId;

class GameSessionRenewalTest : public ::testing::Test {
protected:
    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    Backend::ManualClock clock{Utility::DateTime(2026, 12, 23, 12, 0, 0)};

    HeadlessGameOptions Options() {
        auto options = GameOptions(directory.Path(), out);
        options.Services.EmbeddedClock = &clock;
        return options;
    }
    // Another phone linked to the same account takes it over (the first one's lease lapsed).
    void AnotherDeviceTakesTheAccount() {
        auto backend = BackendView::Embedded(directory.Path(), &clock);
        backend.LinkDevice(backend.LogIn("device-a"), "device-b");
        ASSERT_TRUE(backend.ClaimOn("device-b"));
    }
};

TEST_F(GameSessionRenewalTest, ADayLaterTheGameLogsInAgainAndItsNextSaveReachesTheBackend) {
    HeadlessGame game(Options());
    ASSERT_TRUE(game.RunUntilLive());
    ASSERT_TRUE(game.RunFor(5));
    clock.Advance(Utility::TimeSpan::FromHours(25));
    const auto expired = Gameplay::GameTurnManager::CurrentDate();
    const int storedBefore = game.Parts().Status->SavesStored();

    // Two periodic saves (every 40 s of play) and a claim.
    ASSERT_TRUE(game.RunFor(90));
    auto& log = game.Services().Log();
    EXPECT_EQ(log.CountContaining(Guard::SessionExpiredLog), 1u);
    EXPECT_EQ(log.CountContaining(Guard::SessionRenewedLog), 1u);
    EXPECT_GT(game.Parts().Status->SavesStored(), storedBefore);
    auto backend = BackendView::Embedded(directory.Path(), &clock);
    const auto saved = Actions::ActionScript::ParseDate(backend.LastSaveDate(backend.LogIn("device-a")));
    ASSERT_TRUE(saved);
    EXPECT_GE(*saved,
              Utility::DateTime(expired.Year(), expired.Month(), expired.Day(), expired.Hour(), expired.Minute()))
        << "a save made after the renewal";
    EXPECT_EQ(game.Finish(), ExitCode::Ok);
}

TEST_F(GameSessionRenewalTest, AnotherDeviceHoldingTheAccountWhenTheSessionExpiredEndsTheGameAsARefusedSession) {
    HeadlessGame game(Options());
    ASSERT_TRUE(game.RunUntilLive());
    ASSERT_TRUE(game.RunFor(5));
    clock.Advance(Utility::TimeSpan::FromHours(25));
    AnotherDeviceTakesTheAccount();

    // The renewal's claim is refused: the session is dropped, the scene reloads, the start-up
    // login is refused too and the game quits.
    EXPECT_FALSE(game.RunFor(200));
    EXPECT_EQ(game.Services().Log().CountContaining(Guard::RenewalRefusedLog), 1u);
    EXPECT_EQ(game.Finish(), ExitCode::SessionRefused);
}

}  // namespace
}  // namespace UmbrakGame::Testing
