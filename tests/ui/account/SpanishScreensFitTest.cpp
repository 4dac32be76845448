// Spanish runs about a quarter longer than English: on the whole game in Spanish, every text the
// progression and account screens show — their panels and the panels' explanations included —
// fits its box at 14 points or more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "accounts/localization/LocalizationReference.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/ui/progression/ScreensGameFixture.h"
#include "ui/account/AccountPanels.h"

namespace {

// Sets one environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name(name) {
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        // An empty optional means the variable was not set, which differs from it being set to an
        // empty value.
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            // A variable that did not exist before is removed again, not left behind as an empty
            // one.
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* name;
    std::optional<std::string> previous;
};

class SpanishScreensFitTest : public ScreensGameTesting::ScreensGameFixture {
protected:
    // Checks the non-empty texts that are active at the moment of the call, so each panel or
    // message has to be open first. The expectations are non-fatal: one run reports every text
    // that fails, with `where` naming the screen.
    void ExpectTextsFit(const std::string& where) {
        std::vector<Engine::UI::Text*> texts;
        game->App().Scenes().FindObjectsOfType<Engine::UI::Text>(texts, false);
        for (auto* t : texts) {
            if (t->GetText().empty() || !t->Object().ActiveInHierarchy()) continue;
            EXPECT_FALSE(t->Truncated()) << where << ": " << t->GetText();
            EXPECT_GE(t->MinFontSize(), 14) << where << ": " << t->GetText();
        }
    }
    // Enters a value the panel turns down, confirms it and waits up to 10 for the panel's error to
    // appear, then measures the texts with that explanation showing.
    void Refuse(const char* field, const char* text, const char* confirm, UI::AccountPanel& panel,
                const std::string& where) {
        Find<Engine::UI::InputField>(field)->SetText(text);
        ASSERT_TRUE(Tap(confirm));
        ASSERT_TRUE(game->RunUntil([&] { return !panel.ShownError().empty(); }, 10)) << where;
        ExpectTextsFit(where);
        // The error popup is closed only if it opened, so the caller can carry on with the panel.
        if (screens.messages->errorMessagePopup->Object().ActiveSelf()) {
            ASSERT_TRUE(Tap("ButtonCloseError"));
        }
    }

    // Being a member, it is set before SetUp and the test body run, so StartGame already sees the
    // Spanish locale; the old value returns when the fixture is destroyed, after TearDown.
    ScopedEnvironment spanish{"LC_ALL", "es_ES.UTF-8"};
};

TEST_F(SpanishScreensFitTest, EveryTextOfTheScreensAndPanelsFits) {
    StartGame();
    // A fatal assertion inside StartGame leaves only StartGame, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    // Proves that Spanish is really in use; otherwise the checks below could pass on shorter texts
    // of another language.
    ASSERT_EQ(Localization::LocalizationReference::GetString("menu_challenges"), "Desaf\u00edos");
    for (const char* button : {"ButtonPlayer", "ButtonChallenges", "ButtonTrophyRoad", "ButtonLeaderboards"}) {
        ASSERT_TRUE(Tap(button)) << button;
        ASSERT_TRUE(game->RunFor(1.5));
        ExpectTextsFit(button);
        // Back to the home screen, where the next button of the list is tapped.
        ASSERT_TRUE(Tap("HomeButton"));
    }

    ASSERT_TRUE(Tap("ButtonLeaderboards"));
    ASSERT_TRUE(Tap("ButtonChangeNickname"));
    auto* nickname = Find<UI::NicknamePanel>("NicknamePanel");
    ExpectTextsFit("nickname panel");
    Refuse("NicknameField", "ab", "ButtonConfirmNickname", *nickname, "nickname refused");
    ASSERT_TRUE(Tap("ButtonClosePanel"));
    ASSERT_TRUE(Tap("HomeButton"));

    ASSERT_TRUE(Tap("ButtonSettings"));
    ASSERT_TRUE(game->RunFor(1));
    ExpectTextsFit("settings");
    ASSERT_TRUE(Tap("ButtonUserName"));
    auto* login = Find<UI::LoginPanel>("LoginPanel");
    ExpectTextsFit("login panel");
    Refuse("UsernameField", "nobody", "ButtonLogin", *login, "login refused");
    Refuse("EmailField", "nobody@example.org", "ButtonSendRecovery", *login, "recovery refused");
    ASSERT_TRUE(Tap("ButtonOpenRegister"));
    auto* registration = Find<UI::RegisterPanel>("RegisterPanel");
    ExpectTextsFit("registration panel");
    // Refuse fills a single field, so the email and password are entered beforehand and the user
    // name is the one left to it.
    Find<Engine::UI::InputField>("RegisterEmailField")->SetText("new@example.org");
    Find<Engine::UI::InputField>("RegisterPasswordField")->SetText("secret123");
    Refuse("RegisterUsernameField", "no spaces", "ButtonRegister", *registration, "registration refused");
}

}  // namespace
