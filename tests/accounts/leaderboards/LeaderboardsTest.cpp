// The two score boards and the nickname on the embedded backend: players with scores and
// display names, the boards loaded in order and cycled, a failure at any step showing nothing,
// the top player's row, and a nickname change reaching the labels.
#include <gtest/gtest.h>

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/leaderboards/HeadlessVisualLeaderboard.h"
#include "accounts/leaderboards/LeaderboardsManager.h"
#include "accounts/leaderboards/NicknameChangeUiHandler.h"
#include "accounts/leaderboards/NicknameLabel.h"
#include "accounts/leaderboards/VisualLeaderboardsManager.h"
#include "accounts/localization/LocalizationReference.h"
#include "tests/accounts/auth/AccountsScene.h"

namespace AccountsTesting {
namespace {

// Each test gets its own data directory and backend, shared by the scene's player and by other
// players who log in from other device ids. Seed and Score write straight to the backend through
// an OtherDevice, so the scene learns of those values only when it asks for them.
class LeaderboardsTest : public ::testing::Test {
protected:
    // Another player with a display name and both scores.
    void Seed(const std::string& device, const std::string& name, int weekly, int allTime) {
        OtherDevice player(backend, device);
        player.Login();
        InGameData::UpdateUserTitleDisplayNameRequest rename;
        rename.DisplayName = name;
        player.Run<InGameData::UpdateUserTitleDisplayNameResult>(
            [&](auto& c, auto ok, auto fail) { c.UpdateUserTitleDisplayName(rename, ok, fail); });
        Score(player, weekly, allTime);
    }
    static void Score(OtherDevice& player, int weekly, int allTime) {
        InGameData::UpdatePlayerStatisticsRequest scores;
        // The names are the statistic keys the boards are read by: "score" feeds the Weekly board
        // and "scoreAllTime" the All Time one. A different spelling here would leave the expected
        // rows without their values.
        scores.Statistics = {{"score", weekly, std::nullopt}, {"scoreAllTime", allTime, std::nullopt}};
        player.Run<InGameData::UpdatePlayerStatisticsResult>(
            [&](auto& c, auto ok, auto fail) { c.UpdatePlayerStatistics(scores, ok, fail); });
    }

    std::unique_ptr<AccountsScene> Start() {
        SceneOptions options;
        options.build = [](Engine::Scene& s, AccountsScene&) {
            s.CreateObject("Login").AddComponent<Accounts::LoginWithDeviceIdOnStart>();
            Engine::GameObject& card = s.CreateObject("PlayerCard");
            card.AddComponent<Accounts::VisualLeaderboardsManager>();
            card.CreateChild("Board").AddComponent<Accounts::HeadlessVisualLeaderboard>();
            Engine::GameObject& menu = s.CreateObject("Menu");
            menu.AddComponent<Accounts::AuthMenu>();
            menu.AddComponent<Accounts::NicknameChangeUiHandler>();
        };
        auto scene = std::make_unique<AccountsScene>(backend, options);
        // A helper that returns a value cannot use ASSERT, so a login that misses the limit of 5
        // is recorded and the helper goes on.
        EXPECT_TRUE(scene->RunUntil([&] { return scene->Auth().IsLoggedIn(); }, 5));
        scene->RunFor(1);
        // Logs in as the scene's own player, which is why the boards show 50 and 500 in the
        // player's row. No display name is set, so that row's name stays empty.
        OtherDevice self(backend, "device-A");
        self.Login(false);
        Score(self, 50, 500);
        return scene;
    }

    // Declared ahead of the backend because the backend's path is built from it. Members are
    // destroyed in reverse, so the backend is gone before its directory object.
    InGameData::Testing::TempDirectory dir;
    SharedBackend backend{dir.Path() / "data"};
};

// The seeded scores rank differently on each board: weekly 900, 300, 50 and all time 9000, 500,
// 100. A board showing the other one's data would therefore be noticed.
TEST_F(LeaderboardsTest, BothBoardsLoadInOrderWithTheTopPlayerAndShowNextWraps) {
    Seed("device-top", "Topper", 900, 100);
    Seed("device-mid", "Middle", 300, 9000);
    auto scene = Start();
    auto& boards = scene->Find<Accounts::VisualLeaderboardsManager>();
    auto& view = scene->Find<Accounts::HeadlessVisualLeaderboard>();

    boards.Reload();
    EXPECT_TRUE(scene->Log().Contains("Loading leaderboards..."));
    scene->RunFor(1);
    ASSERT_NE(boards.Manager(), nullptr);
    ASSERT_EQ(boards.Manager()->Leaderboards.size(), 2u);
    EXPECT_EQ(boards.Manager()->Leaderboards[0].statName, "score");
    EXPECT_EQ(boards.Manager()->Leaderboards[1].statName, "scoreAllTime");
    // One result line for one Reload: the view is filled after both boards are in, not once per
    // board.
    EXPECT_EQ(scene->Log().CountContaining("Result: HeadlessVisualLeaderboard"), 1u);
    auto gets = scene->BodiesOf("Client/GetLeaderboard");
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(gets[0]["StartPosition"], 0) << "ranks start at 0: the leader is on the board";
    EXPECT_EQ(gets[0]["MaxResultsCount"], 30);
    // One result around the player is just the player's own row, which the view keeps apart from
    // the list.
    EXPECT_EQ(scene->BodiesOf("Client/GetLeaderboardAroundPlayer").at(0)["MaxResultsCount"], 1);

    using Row = Accounts::VisualLeaderboardRow;
    EXPECT_EQ(view.Title(), "Weekly");
    EXPECT_EQ(view.Rows(), (std::vector<Row>{{"0", "Topper", "900"}, {"1", "Middle", "300"}, {"2", "", "50"}}))
        << "the top player leads; a player without a name appears as the backend has it";
    ASSERT_TRUE(view.PlayerRow());
    EXPECT_EQ(*view.PlayerRow(), (Row{"2", "", "50"}));

    // No time runs between ShowNext and the checks, so the switch has to come from boards already
    // loaded, without a new request.
    boards.ShowNext();
    EXPECT_EQ(boards.ShownLeaderboardIndex(), 1);
    EXPECT_EQ(view.Title(), "All Time Score");
    EXPECT_EQ(view.Rows().front(), (Row{"0", "Middle", "9000"}));
    // The player is at position 1 here, behind 9000 and ahead of Topper's 100, while the weekly
    // position was 2.
    EXPECT_EQ(*view.PlayerRow(), (Row{"1", "", "500"}));

    boards.ShowNext();
    EXPECT_EQ(boards.ShownLeaderboardIndex(), 0);
    EXPECT_EQ(view.Title(), "Weekly");
}

TEST_F(LeaderboardsTest, AFailureAtAnyStepEndsTheSequenceAndShowsNothing) {
    Seed("device-top", "Topper", 900, 100);
    auto scene = Start();
    auto& boards = scene->Find<Accounts::VisualLeaderboardsManager>();
    auto& view = scene->Find<Accounts::HeadlessVisualLeaderboard>();
    boards.Reload();
    scene->RunFor(1);
    // The view must hold rows first, or the check that a failing reload clears it would prove
    // nothing.
    ASSERT_FALSE(view.Rows().empty());

    // Four calls make the two boards; the failure comes after `answered` of them worked.
    for (int answered = 0; answered < 4; ++answered) {
        SCOPED_TRACE(answered);
        std::size_t sentBefore = scene->Faults().Operations().size();
        // Lets `answered` calls through and fails the one after. With answered = 2, two calls
        // work, the third fails and exactly 3 operations are expected; a fourth would mean the
        // sequence went on after the error.
        scene->Faults().PassNext(answered);
        scene->Faults().FailNext(1);
        boards.Reload();
        EXPECT_TRUE(view.Rows().empty()) << "the view is cleared at once";
        scene->RunFor(2);
        auto sent = scene->Faults().Operations();
        std::string tail;
        for (std::size_t i = sentBefore; i < sent.size(); ++i) tail += sent[i] + " ";
        EXPECT_EQ(sent.size(), sentBefore + answered + 1) << "nothing after the failure: " << tail;
        EXPECT_TRUE(view.Rows().empty());
        EXPECT_EQ(view.Title(), "");
        // The log is never emptied between rounds, so it holds one error line per round so far: 1
        // after the first, 4 after the last.
        EXPECT_EQ(scene->Log().CountContaining("Error when loading leaderboards: "), static_cast<std::size_t>(answered + 1));
    }
}

// Follows one nickname through its whole life: none set, changed from the panel, read back by a
// new label, and kept when a second change is refused.
TEST_F(LeaderboardsTest, ANicknameChangeReachesTheLabelsAndAMissingNameShowsTheLocalizedDefault) {
    auto scene = Start();
    auto& menu = scene->Find<Accounts::AuthMenu>();
    // The label and the field are built by hand outside the scene, so the engine does not start
    // them and the test calls Start itself.
    Accounts::NicknameLabel label(menu, &scene->Client());
    Accounts::DisplayNicknameOnLoad field(menu);
    label.Start();
    field.Start();
    scene->RunFor(1);
    // Fetched by key rather than written out, so the test holds whatever the wording or language
    // of the default is.
    std::string localizedDefault = Localization::LocalizationReference::GetString("defaultNickname");
    EXPECT_EQ(label.Text(), localizedDefault);
    EXPECT_EQ(Accounts::NicknameLabel::TextFor(""), localizedDefault);
    EXPECT_EQ(Accounts::NicknameLabel::TextFor("Zed"), "Zed");

    auto& panel = scene->Find<Accounts::NicknameChangeUiHandler>();
    panel.newNicknameInputField = "Dark Lord";
    panel.HandleNicknameChange();
    // Checked before any time runs: the loading display is switched on by the call itself, not by
    // the answer.
    EXPECT_TRUE(panel.showWhileLoading);
    ASSERT_TRUE(scene->RunUntil([&] { return label.Text() == "Dark Lord"; }, 5));
    EXPECT_EQ(field.InputField(), "Dark Lord");
    EXPECT_FALSE(panel.PanelShown);
    bool confirmed = false;
    for (const auto& shown : scene->Messages().Inner().History())
        confirmed = confirmed || shown.Text == "Nickname Changed";
    EXPECT_TRUE(confirmed);

    // A fresh label reads the profile.
    Accounts::NicknameLabel later(menu, &scene->Client());
    // This label did not exist when the name changed, so it cannot have heard of the change and
    // must fetch the name.
    later.Start();
    scene->RunFor(1);
    EXPECT_EQ(later.Text(), "Dark Lord");

    // Another player's name is taken: the backend's refusal is shown, the name stays.
    Seed("device-other", "Taken", 1, 1);
    // The successful change closed the panel. It is opened again so that finding it open at the
    // end shows that a refusal does not close it.
    panel.PanelShown = true;
    panel.newNicknameInputField = "Taken";
    panel.HandleNicknameChange();
    scene->RunFor(1);
    // Exactly one error also means that the earlier, successful change raised none.
    ASSERT_EQ(scene->Messages().Errors().size(), 1u);
    // rfind with position 0 tests for a prefix. "Error: " has 7 characters, so a size above 7
    // means that the backend's own message follows it.
    EXPECT_EQ(scene->Messages().Errors()[0].Text.rfind("Error: ", 0), 0u);
    EXPECT_GT(scene->Messages().Errors()[0].Text.size(), 7u);
    EXPECT_FALSE(panel.showWhileLoading);
    EXPECT_TRUE(panel.PanelShown);
    EXPECT_EQ(label.Text(), "Dark Lord");
}

}  // namespace
}  // namespace AccountsTesting
