// The account screens on the whole game: the leaderboards (ranks, the player's own row, the
// two boards), the nickname panel's refusals, user-name registration and login (and the
// restart on the account logged in to), and a linked service — driven by taps, answered by the
// embedded backend. The other players are made through a second client of the same backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/AuthServiceConnectButton.h"
#include "accounts/auth/LoggerStandard.h"
#include "apps/umbrak/EmbeddedKeys.h"
#include "platform/DevelopmentIdentityProvider.h"
#include "accounts/localization/LocalizationReference.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/ui/progression/ScreensGameFixture.h"
#include "ui/account/AccountConnectButton.h"
#include "ui/account/AccountPanels.h"
#include "ui/account/InputFieldLook.h"
#include "ui/account/LeaderboardView.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIMessageManager.h"

namespace {

using nlohmann::json;

// Two clients work on one backend directory: the game, driven by taps, and a second client that
// plays the other accounts. The helpers cover both sides, and anything that waits for the backend
// runs game frames until the result shows.
class AccountScreensTest : public ScreensGameTesting::ScreensGameFixture {
protected:
    // Made on first use and kept for the test. A test that needs other backend options fills the
    // member itself before the first call, as the identity linking test does.
    UmbrakGame::Testing::BackendView& Backend() {
        if (backend == nullptr)
            backend = std::make_unique<UmbrakGame::Testing::BackendView>(
                UmbrakGame::Testing::BackendView::Embedded(directory.Path()));
        return *backend;
    }
    // Another player on the same backend; its session ticket.
    std::string OtherPlayer(const std::string& device, const std::string& name, int score) {
        // CreateAccount makes the account on the device's first login. The ticket returned here is
        // what later calls use to act as this player.
        const json login = Backend().Call("Client/LoginWithAndroidDeviceID",
                                          {{"AndroidDeviceId", device}, {"CreateAccount", true}, {"TitleId", "UMBRAK"}});
        const std::string ticket = login["data"]["SessionTicket"].get<std::string>();
        if (!name.empty()) Backend().Call("Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket);
        // A negative score posts nothing, which leaves the player off the boards; zero would be
        // posted.
        if (score >= 0) PostScore(ticket, score);
        return ticket;
    }
    // Writes both boards' statistics at once, the all-time one ten times the weekly, so a test can
    // tell from the number which board it is looking at. It returns void because ASSERT needs
    // that, and a failure here ends only this helper, not the calling test.
    void PostScore(const std::string& ticket, int score) {
        const json posted = Backend().Call(
            "Client/UpdatePlayerStatistics",
            {{"Statistics", json::array({{{"StatisticName", "score"}, {"Value", score}},
                                          {{"StatisticName", "scoreAllTime"}, {"Value", score * 10}}})}},
            ticket);
        // An answer without a code counts as 0 and fails too, with the whole answer printed.
        ASSERT_EQ(posted.value("code", 0), 200) << posted.dump();
    }
    std::string PlayerId(const std::string& ticket) {
        return Backend().Call("Client/GetAccountInfo", json::object(), ticket)["data"]["AccountInfo"]["PlayFabId"];
    }

    // Types into the field named `name` as the keyboard would leave it.
    void Type(const char* name, const std::string& text) {
        auto* field = Find<Engine::UI::InputField>(name);
        ASSERT_NE(field, nullptr) << name;
        field->SetText(text);
    }
    template <typename P>
    P& Panel(const char* name) {
        auto* panel = Find<P>(name);
        EXPECT_NE(panel, nullptr) << name;
        return *panel;
    }
    // The panel's explanation once the backend has answered.
    std::string ExplanationAfter(UI::AccountPanel& panel) {
        // Waits for any explanation, so it depends on the panel clearing the previous one when a
        // new attempt starts; otherwise the old text would end the wait at once. If nothing
        // appears in 10 seconds the result is empty, and the caller's comparison fails.
        game->RunUntil([&] { return !panel.ShownError().empty(); }, 10);
        return panel.ShownError();
    }
    // Does nothing when no popup is open, so the refusal loops can call it after every attempt and
    // start the next one with the panel uncovered.
    void CloseErrorPopup() {
        if (screens.messages->errorMessagePopup->Object().ActiveSelf()) {
            ASSERT_TRUE(Tap("ButtonCloseError"));
        }
    }
    // Looked up on every call because a restart replaces the scenes and the menu with them; do not
    // keep the reference across one.
    Accounts::AuthMenu& Menu() { return *game->App().Scenes().FindObjectOfType<Accounts::AuthMenu>(true); }
    // Expected texts go through the same localization lookup as the game, so the tests check which
    // key was chosen, not its wording.
    static std::string Text(const char* key) { return Localization::LocalizationReference::GetString(key); }

    std::unique_ptr<UmbrakGame::Testing::BackendView> backend;
};

TEST_F(AccountScreensTest, BoardsRankTheLeaderFirstAndKeepThePlayersOwnRow) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // Scores far above the player's fix the order: Zed, Ann, then the player.
    OtherPlayer("device-zed", "Zed", 900000);
    OtherPlayer("device-ann", "Ann", 800000);
    // The game posts its own score with every save; a small one of ours makes sure it has one.
    PostScore(Backend().LogIn("device-a"), 5);

    // Opened only after all three scores are posted, so the board can load them together.
    ASSERT_TRUE(Tap("ButtonLeaderboards"));
    auto* view = game->App().Scenes().FindObjectOfType<UI::LeaderboardView>();
    ASSERT_NE(view, nullptr);
    // Three rows are Zed, Ann and the player; the board fills only when the backend has answered.
    ASSERT_TRUE(game->RunUntil([&] { return view->ShownRows() == 3; }, 10)) << view->ShownRows();
    EXPECT_EQ(view->titleText->GetText(), Text("leaderboard_weekly"));
    // A null score is not compared. The player's row uses it because the game posts its own score
    // too, so the exact number is not fixed here.
    struct Row {
        const char* rank;
        const char* player;
        const char* score;
    };
    // The player has no display name: the board shows it as the backend keeps it.
    const Row rows[] = {{"1st", "Zed", "900\u2009000"}, {"2nd", "Ann", "800\u2009000"}, {"3rd", "", nullptr}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(view->rows[i].rank->GetText(), rows[i].rank) << i;
        EXPECT_EQ(view->rows[i].player->GetText(), rows[i].player) << i;
        if (rows[i].score != nullptr) {
            EXPECT_EQ(view->rows[i].score->GetText(), rows[i].score) << i;
        }
    }
    // Rows are counted from zero, so this is the fourth one, unused with three players.
    EXPECT_FALSE(view->rows[3].object->ActiveSelf());
    // The player's own row, below the board, and highlighted on it.
    EXPECT_TRUE(view->playerRow.object->ActiveSelf());
    // The separate row must repeat what the board says at index 2, both rank and score.
    EXPECT_EQ(view->playerRow.rank->GetText(), "3rd");
    EXPECT_EQ(view->playerRow.score->GetText(), view->rows[2].score->GetText());
    // The highlight is a background colour: the player's row differs from the first, while the
    // second row, another player's, matches it.
    EXPECT_NE(view->rows[2].background->GetColor(), view->rows[0].background->GetColor());
    EXPECT_EQ(view->rows[1].background->GetColor(), view->rows[0].background->GetColor());
    // The nickname label shows the localized default for a player without a name.
    auto* nickname = Find<Engine::UI::Text>("MyNickname");
    ASSERT_TRUE(game->RunUntil([&] { return !nickname->GetText().empty(); }, 5));
    EXPECT_EQ(nickname->GetText(), Text("defaultNickname"));

    // The other board, and back to the first after the last.
    ASSERT_TRUE(Tap("ButtonNextLeaderboard"));
    EXPECT_EQ(view->titleText->GetText(), Text("leaderboard_allTime"));
    // Zed's weekly 900000 was posted as 900000 * 10 = 9000000 for all time, grouped in threes by
    // thin spaces.
    EXPECT_EQ(view->rows[0].score->GetText(), "9\u2009000\u2009000");
    // There are two boards, so the second tap wraps round to the weekly one.
    ASSERT_TRUE(Tap("ButtonNextLeaderboard"));
    EXPECT_EQ(view->titleText->GetText(), Text("leaderboard_weekly"));
}

TEST_F(AccountScreensTest, TheNicknamePanelSaysWhyANameIsRefused) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // The name has to belong to someone before the panel can report it as taken; -1 keeps this
    // player off the boards.
    OtherPlayer("device-zed", "Zed the Great", -1);
    ASSERT_TRUE(Tap("ButtonLeaderboards"));
    ASSERT_TRUE(Tap("ButtonChangeNickname"));
    auto& panel = Panel<UI::NicknamePanel>("NicknamePanel");
    ASSERT_TRUE(panel.Object().ActiveSelf());

    struct Case {
        const char* nickname;
        const char* key;
    };
    // The first three names break the rules for length or characters. The last is well formed at
    // 13 characters, so it can be refused only because another player has it.
    const Case refused[] = {{"ab", "nickname_length"},
                            {"abcdefghijklmnopqrstuvwxyz", "nickname_length"},
                            {"tab\there", "nickname_badCharacters"},
                            {"Zed the Great", "nickname_taken"}};
    for (const Case& c : refused) {
        Type("NicknameField", c.nickname);
        ASSERT_TRUE(Tap("ButtonConfirmNickname"));
        EXPECT_EQ(ExplanationAfter(panel), Text(c.key)) << c.nickname;
        // A refusal leaves the panel open, which lets the next name be typed without opening it
        // again.
        EXPECT_TRUE(panel.Object().ActiveSelf());
        CloseErrorPopup();
    }

    // An accepted name closes the panel by itself, brings up the message popup and reaches the
    // label on the leaderboards screen, which may take some more frames.
    Type("NicknameField", "Hero of Ash");
    ASSERT_TRUE(Tap("ButtonConfirmNickname"));
    ASSERT_TRUE(game->RunUntil([&] { return !panel.Object().ActiveSelf(); }, 10));
    EXPECT_TRUE(screens.messages->messagePopup->Object().ActiveSelf());
    auto* nickname = Find<Engine::UI::Text>("MyNickname");
    ASSERT_TRUE(game->RunUntil([&] { return nickname->GetText() == "Hero of Ash"; }, 10)) << nickname->GetText();
}

TEST_F(AccountScreensTest, RegistrationTakesAFreeUserNameAndThenTheLoginButtonIsDone) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // This account takes a user name and an e-mail, so the two "taken" refusals below have
    // something to collide with.
    const std::string other = OtherPlayer("device-other", "", -1);
    Backend().Call("Client/AddUsernamePassword",
                   {{"Username", "taken"}, {"Email", "taken@example.org"}, {"Password", "secret123"}}, other);

    ASSERT_TRUE(Tap("ButtonSettings"));
    auto* userName = Find<UI::AccountConnectButton>("ButtonUserName");
    ASSERT_NE(userName, nullptr);
    // State is null until the account's information has arrived, so it must not be read before
    // this wait succeeds.
    ASSERT_TRUE(game->RunUntil([&] { return userName->State() != nullptr && userName->IsInteractable(); }, 10));
    EXPECT_FALSE(userName->State()->IsConnected());
    EXPECT_EQ(userName->statusText->GetText(), Text(UI::AccountConnectButton::DisconnectedKey));

    ASSERT_TRUE(Tap("ButtonUserName"));
    ASSERT_TRUE(Tap("ButtonOpenRegister"));
    auto& panel = Panel<UI::RegisterPanel>("RegisterPanel");
    ASSERT_TRUE(panel.Object().ActiveSelf());
    struct Case {
        const char* user;
        const char* email;
        const char* password;
        const char* key;
    };
    // Each row has one bad field and good values in the others, so the explanation can only come
    // from that field. "hero1" is refused twice and still free afterwards: a failed attempt must
    // not reserve the name.
    const Case refused[] = {{"taken", "new@example.org", "secret123", "register_usernameTaken"},
                            {"hero1", "taken@example.org", "secret123", "register_emailTaken"},
                            {"hero1", "new@example.org", "123", "register_badPassword"},
                            {"no spaces", "new@example.org", "secret123", "register_badUsername"}};
    for (const Case& c : refused) {
        Type("RegisterUsernameField", c.user);
        Type("RegisterEmailField", c.email);
        Type("RegisterPasswordField", c.password);
        ASSERT_TRUE(Tap("ButtonRegister"));
        EXPECT_EQ(ExplanationAfter(panel), Text(c.key)) << c.user << " " << c.email;
        CloseErrorPopup();
    }

    Type("RegisterUsernameField", "hero1");
    Type("RegisterEmailField", "hero1@example.org");
    Type("RegisterPasswordField", "secret123");
    ASSERT_TRUE(Tap("ButtonRegister"));
    ASSERT_TRUE(game->RunUntil([&] { return !panel.Object().ActiveSelf(); }, 10));
    // The panel closing and the button learning of the new account are separate events, so each
    // has its own wait.
    ASSERT_TRUE(game->RunUntil([&] { return userName->State()->IsConnected(); }, 10));
    EXPECT_EQ(userName->informationText->GetText(), "hero1");
    EXPECT_EQ(userName->statusText->GetText(), Text(UI::AccountConnectButton::ConnectedKey));
    // A user name cannot be unlinked from here, so the button goes dead once connected, unlike the
    // service buttons, which stay tappable.
    EXPECT_FALSE(userName->IsInteractable());
    // The password left the field when the panel closed.
    EXPECT_TRUE(Find<Engine::UI::InputField>("RegisterPasswordField")->GetText().empty());
}

TEST_F(AccountScreensTest, LoggingInWithAUserNameRestartsTheGameOnThatAccount) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::string other = OtherPlayer("device-other", "Other", -1);
    Backend().Call("Client/AddUsernamePassword",
                   {{"Username", "wanderer"}, {"Email", "w@example.org"}, {"Password", "ashen-secret-77"}}, other);
    const std::string otherId = PlayerId(other);
    // The information is an optional that stays empty until the login is complete; reading the id
    // earlier would fail.
    ASSERT_TRUE(game->RunUntil([&] { return Menu().AccountInformation().has_value(); }, 10));
    const std::string ownId = Menu().AccountInformation()->PlayFabId;
    // With equal ids the check after the restart would pass without any change of account.
    ASSERT_NE(ownId, otherId);

    ASSERT_TRUE(Tap("ButtonSettings"));
    ASSERT_TRUE(Tap("ButtonUserName"));
    auto& panel = Panel<UI::LoginPanel>("LoginPanel");
    struct Case {
        const char* user;
        const char* password;
    };
    // First a known name with a wrong password, then an unknown name with the right one. Both must
    // read the same.
    const Case wrong[] = {{"wanderer", "not-the-password"}, {"nobody", "ashen-secret-77"}};
    for (const Case& c : wrong) {
        Type("UsernameField", c.user);
        Type("PasswordField", c.password);
        ASSERT_TRUE(Tap("ButtonLogin"));
        EXPECT_EQ(ExplanationAfter(panel), Text("login_wrongCredentials")) << c.user;
        CloseErrorPopup();
    }
    // The password field shows dots only.
    EXPECT_EQ(Find<Engine::UI::Text>("Masked")->GetText(), UI::InputFieldLook::MaskFor("ashen-secret-77"));

    // Capitals are the same user name; the game comes back playing that account.
    const Engine::Ref<Accounts::AuthMenu> before(&Menu());
    Type("UsernameField", "WANDERER");
    Type("PasswordField", "ashen-secret-77");
    // The Ref taken above gives null once the old menu is destroyed, which is how the first wait
    // below notices that the restart has begun.
    ASSERT_TRUE(Tap("ButtonLogin"));
    // The scenes go and come back; the new start-up's device login finds the other account.
    ASSERT_TRUE(game->RunUntil([&] { return before.Get() == nullptr; }, 30));
    ASSERT_TRUE(game->RunUntil(
        [&] {
            // During the restart there may be no menu, or one without account information yet, so
            // both are checked before the id is read. The lookup is repeated every time because
            // the menu is a new object.
            auto* menu = game->App().Scenes().FindObjectOfType<Accounts::AuthMenu>(true);
            return menu != nullptr && menu->AccountInformation().has_value() &&
                   menu->AccountInformation()->PlayFabId == otherId;
        },
        60));
    // The account is known before the UI is back, so the screens get their own wait.
    ASSERT_TRUE(WaitForScreens());

    // Nothing the game wrote holds the password.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.Path())) {
        // The walk covers the whole directory, including what the second client's registration
        // made the backend store.
        if (!entry.is_regular_file()) continue;
        // Binary mode keeps the bytes as they are on disk, since database files are searched as
        // well as text.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator stop the line from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("ashen-secret-77"), std::string::npos) << entry.path();
    }
    // The game's text output is checked as well as its files.
    EXPECT_EQ(out.str().find("ashen-secret-77"), std::string::npos);
}

TEST_F(AccountScreensTest, TheRecoveryMailGoesOnlyToAnAddressAnAccountHas) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::string other = OtherPlayer("device-other", "", -1);
    Backend().Call("Client/AddUsernamePassword",
                   {{"Username", "keeper"}, {"Email", "keeper@example.org"}, {"Password", "secret123"}}, other);
    ASSERT_TRUE(Tap("ButtonSettings"));
    // The button cannot be tapped until the account's state is known, so opening the login panel
    // waits for it.
    ASSERT_TRUE(game->RunUntil([&] { return CanTap("ButtonUserName"); }, 10));
    ASSERT_TRUE(Tap("ButtonUserName"));
    auto& panel = Panel<UI::LoginPanel>("LoginPanel");

    // No account has this address: the panel explains it and stays open for another try.
    Type("EmailField", "nobody@example.org");
    ASSERT_TRUE(Tap("ButtonSendRecovery"));
    EXPECT_EQ(ExplanationAfter(panel), Text("login_unknownEmail"));
    CloseErrorPopup();
    EXPECT_TRUE(panel.Object().ActiveSelf());

    // The address registered above is accepted, which shows as the panel closing and the message
    // popup opening.
    Type("EmailField", "keeper@example.org");
    ASSERT_TRUE(Tap("ButtonSendRecovery"));
    ASSERT_TRUE(game->RunUntil([&] { return !panel.Object().ActiveSelf(); }, 10));
    EXPECT_TRUE(screens.messages->messagePopup->Object().ActiveSelf());
}

// The development identity of this device: "Umbrak player", without an e-mail. Facebook shows
// the full name, Google the e-mail.
TEST_F(AccountScreensTest, AServiceButtonLinksWhenUnlinkedAndUnlinksWhenLinked) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Tap("ButtonSettings"));
    // shownName is the text expected next to the button while the service is linked.
    struct Case {
        const char* button;
        const char* shownName;
    };
    // Google shows the e-mail, which this identity lacks, so its label stays empty even when
    // linked. For that row the connection itself is proved by State, not by the label.
    const Case services[] = {{"ButtonFacebook", "Umbrak player"}, {"ButtonGoogle", ""}};
    for (const Case& c : services) {
        auto* button = Find<UI::AccountConnectButton>(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(game->RunUntil([&] { return button->State() != nullptr && button->IsInteractable(); }, 10));
        EXPECT_FALSE(button->State()->IsConnected()) << c.button;

        ASSERT_TRUE(Tap(c.button));
        ASSERT_TRUE(game->RunUntil([&] { return button->State()->IsConnected(); }, 10)) << c.button;
        EXPECT_EQ(button->informationText->GetText(), c.shownName);
        EXPECT_EQ(button->statusText->GetText(), Text(UI::AccountConnectButton::ConnectedKey));
        // The button is blocked while a request runs; the tap that unlinks has to wait until it is
        // free again.
        ASSERT_TRUE(game->RunUntil([&] { return button->IsInteractable(); }, 10));

        // The same button now does the opposite, because the service is linked.
        ASSERT_TRUE(Tap(c.button));
        ASSERT_TRUE(game->RunUntil([&] { return !button->State()->IsConnected(); }, 10)) << c.button;
        EXPECT_EQ(button->statusText->GetText(), Text(UI::AccountConnectButton::DisconnectedKey));
        EXPECT_TRUE(button->informationText->GetText().empty());
    }
}

TEST_F(AccountScreensTest, LinkingAnIdentityOfAnotherAccountRestartsTheGameOnThatAccount) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // Another account holds this device's Facebook identity already.
    Accounts::LoggerStandard logger;
    // Loaded after StartGame and from the game's own backend directory, so this is the key the
    // running game uses. The token minted below is accepted only if both sides share it.
    const auto keys = UmbrakGame::EmbeddedKeys::LoadOrCreate(directory.Path() / "backend", logger);
    ASSERT_FALSE(keys.IdentityKey.empty());
    // This client checks outside identities with the game's own development key.
    InGameData::EmbeddedBackendOptions options;
    options.DataDir = directory.Path() / "backend";
    options.ContentDir = "content";
    options.Settings.RateLimitPerMinute = 0;
    options.Settings.DevelopmentIdentityKey = keys.IdentityKey;
    // Fills the member before the first Backend() call, which would otherwise create a client
    // without the identity key. The options are moved away here, while keys is still needed for
    // the token.
    backend = std::make_unique<UmbrakGame::Testing::BackendView>(
        std::make_unique<InGameData::EmbeddedTransport>(std::move(options)));
    const std::string other = OtherPlayer("device-other", "Other", -1);
    const std::string otherId = PlayerId(other);
    // The identity must match the one this device's development provider gives the game, or the
    // button would simply link a new one. The last argument is the expiry in seconds: milliseconds
    // / 1000, plus 3600 for one hour.
    const std::string token = Platform::DevelopmentIdentityProvider::MintToken(
        Platform::IdentityProviderKind::Facebook, {"umbrak-device-a", "Umbrak player", ""}, keys.IdentityKey,
        Utility::DateTime::UtcNow().ToUnixMilliseconds() / 1000 + 3600);
    // ForceLink is false, so success also shows that no other account held the identity.
    const json linked = Backend().Call("Client/LinkFacebookAccount", {{"AccessToken", token}, {"ForceLink", false}}, other);
    ASSERT_EQ(linked.value("code", 0), 200) << linked.dump();

    ASSERT_TRUE(Tap("ButtonSettings"));
    auto* facebook = Find<UI::AccountConnectButton>("ButtonFacebook");
    ASSERT_TRUE(game->RunUntil([&] { return facebook->State() != nullptr && facebook->IsInteractable(); }, 10));
    const Engine::Ref<Accounts::AuthMenu> before(&Menu());
    // For a free identity this tap would link it, as in the test above. Here it belongs to the
    // other account, so the game switches to that account and restarts.
    ASSERT_TRUE(Tap("ButtonFacebook"));
    ASSERT_TRUE(game->RunUntil([&] { return before.Get() == nullptr; }, 30));
    ASSERT_TRUE(game->RunUntil(
        [&] {
            auto* menu = game->App().Scenes().FindObjectOfType<Accounts::AuthMenu>(true);
            return menu != nullptr && menu->AccountInformation().has_value() &&
                   menu->AccountInformation()->PlayFabId == otherId;
        },
        60));
    // The account now being played is the one that carries the Facebook link, not the one the game
    // started with.
    EXPECT_TRUE(Menu().AccountInformation()->FacebookInfo.has_value());
}

}  // namespace
