/*
 * Puts messages, errors and prompts up through UIMessageManager and checks their text, whether
 * their popup is active and, by tapping buttons, which screen ends on the stack. Displaying a
 * message acts at once, while finished conditions, cooldowns and waiting prompts need
 * driver.Frame() or RunFor to pass, so the place of a frame between two expectations is part of
 * what is tested. Tests that tap the navigation buttons load the UI scene first; the others use
 * the popups alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "platform/INativeDialogs.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIMessageManager.h"

namespace {

using ScreensTesting::ScreensFixture;
using UI::UIMessageManager;

class PopupsTest : public ScreensFixture {
protected:
    // The clock state is static, so a value left by one test would carry over into the next one in
    // the same process.
    void TearDown() override {
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
        ScreensFixture::TearDown();
    }
    UIMessageManager& Messages() { return *main.messages; }
    Engine::GameObject& MessagePanel() { return Messages().messagePopup->Object(); }
    // The stored string with its tags and line breaks; what the player sees after tags are
    // resolved is ShownText.
    std::string MessageText() { return Messages().messagePopup->messageText->GetText(); }
    bool Shown() { return MessagePanel().ActiveSelf(); }
};

TEST_F(PopupsTest, StackableMessagesShowOldestFirstUntilTheirConditionsHold) {
    bool firstDone = false;
    bool secondDone = false;
    // The conditions read the locals by reference, so setting a flag later is what finishes a
    // message. Both are finished before the body ends, so no pending condition outlives its flag.
    Messages().AddStackableMessage("first", [&] { return firstDone; });
    Messages().AddStackableMessage("second", [&] { return secondDone; });
    EXPECT_TRUE(Shown());
    EXPECT_EQ(MessageText(), "first\nsecond\n");
    // No way for the player to dismiss it.
    EXPECT_FALSE(Messages().messagePopup->exitPanel->ActiveSelf());

    // Locked while messages are still pending: finishing the last one must also release the lock,
    // which IsLocked checks below.
    Messages().LockScreenButtons();
    firstDone = true;
    driver.Frame();
    EXPECT_EQ(MessageText(), "second\n");
    EXPECT_TRUE(Shown());
    secondDone = true;
    driver.Frame();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Messages().IsLocked());
    EXPECT_TRUE(Messages().Pending().empty());
}

TEST_F(PopupsTest, AStackableMessageAlreadyFinishedIsNeverShown) {
    // An ordinary message is up first, so the final check shows that adding a finished message
    // hides the popup and does not just leave it alone.
    Messages().DisplayMessage("hello", true);
    Messages().AddStackableMessage("never", [] { return true; });
    EXPECT_TRUE(Messages().Pending().empty());
    EXPECT_FALSE(Shown());
}

TEST_F(PopupsTest, PendingStackableMessagesOverwriteOtherTextsEveryFrame) {
    Messages().AddStackableMessage("Loading 1 to: 2", [] { return false; });
    Messages().DisplayMessage("something else", true);
    // The new text stands only until the next frame, when the pending message writes its own again
    // and turns the exit panel off.
    EXPECT_EQ(MessageText(), "something else");
    driver.Frame();
    EXPECT_EQ(MessageText(), "Loading 1 to: 2\n");
    EXPECT_FALSE(Messages().messagePopup->exitPanel->ActiveSelf());
}

TEST_F(PopupsTest, MessagesByKeyOrVerbatimAndErrorsKeepTheirTags) {
    // A key that resolves is shown localized; any other text as it is.
    Messages().DisplayMessage("word_back", true);
    EXPECT_EQ(MessageText(), "Back");
    EXPECT_TRUE(Messages().messagePopup->exitPanel->ActiveSelf());
    Messages().DisplayMessage("Not a key", false);
    EXPECT_EQ(MessageText(), "Not a key");

    auto* errorText = Messages().errorMessagePopup->messageText;
    Messages().DisplayErrorMessage("goh_noMana", true);
    EXPECT_TRUE(Messages().errorMessagePopup->Object().ActiveSelf());
    EXPECT_NE(errorText->GetText(), "goh_noMana");
    // Matching "ana" accepts both "Mana" and "mana", so the test needs a resolved key but not an
    // exact wording.
    EXPECT_NE(errorText->GetText().find("ana"), std::string::npos);
    Messages().errorMessagePopup->Object().SetActive(false);
    Messages().DisplayErrorMessage("<color=#E0473E>Not enough Gold</color>", false);
    driver.Frame();
    EXPECT_EQ(errorText->GetText(), "<color=#E0473E>Not enough Gold</color>");
    EXPECT_EQ(errorText->ShownText(), "Not enough Gold");
}

TEST_F(PopupsTest, InfoPopupShowsTwoKeysAndClosesAfterItsCooldown) {
    Messages().DisplayInfoPopup("menu_challenges", "screen_comingSoon");
    auto& info = *Messages().infoPopup;
    EXPECT_TRUE(info.Object().ActiveSelf());
    EXPECT_EQ(info.titleText->GetText(), "Challenges");
    EXPECT_EQ(info.descriptionText->GetText(), "More is coming here soon.");
    driver.Frame();
    // The tap right after opening is swallowed by the close button's cooldown; a later one closes.
    ASSERT_TRUE(Tap("ButtonCloseInfo", 0.05));
    EXPECT_TRUE(info.Object().ActiveSelf());
    // Tap succeeds even when the button ignores it, so the popup's state is the real check. This
    // second early tap is swallowed too; the 0.3 seconds after it end the cooldown.
    ASSERT_TRUE(Tap("ButtonCloseInfo", 0.05));
    driver.RunFor(0.3);
    ASSERT_TRUE(Tap("ButtonCloseInfo", 0.05));
    EXPECT_FALSE(info.Object().ActiveSelf());
}

TEST_F(PopupsTest, DebugLogGrowsWithRedErrorsOnlyWhenEnabled) {
    Messages().DebugLog("started", false);
    Messages().DebugLog("failed", true);
    auto& debug = *Messages().debugPopup;
    EXPECT_TRUE(debug.Object().ActiveSelf());
    // Each entry is preceded by the same separator, a blank line padded with spaces, and only the
    // entry logged as an error is wrapped in red.
    EXPECT_EQ(debug.debugLog, "Log:  \n \n started \n \n <color=#FF0000>failed</color>");
    EXPECT_EQ(debug.messageText->GetText(), debug.debugLog);
    Messages().debugEnabled = false;
    Messages().DebugLog("dropped", false);
    EXPECT_EQ(debug.debugLog.find("dropped"), std::string::npos);
}

TEST_F(PopupsTest, TheLockScreenTakesEveryTouch) {
    LoadUIScene();
    Messages().LockScreenButtons();
    driver.Frame();
    ASSERT_TRUE(Tap("ButtonPlayer"));
    EXPECT_EQ(Stack(), "HomeScreen");
    // Hiding the message also releases the lock, so the same tap now reaches the button.
    Messages().HideMessage();
    ASSERT_TRUE(Tap("ButtonPlayer"));
    EXPECT_EQ(Stack(), "HomeScreen,PlayerScreen");
}

TEST_F(PopupsTest, APopupDimsAndBlocksWhatIsBehindIt) {
    LoadUIScene();
    Messages().DisplayMessage("word_back", true);
    driver.Frame();
    ASSERT_TRUE(Tap("ButtonPlayer"));
    EXPECT_EQ(Stack(), "HomeScreen");
    ASSERT_TRUE(Tap("ButtonCloseMessage"));
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(Tap("ButtonPlayer"));
    EXPECT_EQ(Top(), "PlayerScreen");
}

// No backend here: the login the start-up waits for never comes, so these drive the parts that
// follow it through the settings and the clock.
TEST_F(PopupsTest, TermsAreAcceptedOnceAndTheRatePromptShowsOncePerInstallation) {
    LoadUIScene();
    auto& terms = *Messages().acceptConditionsPopup;
    terms.Object().SetActive(true);
    driver.RunFor(0.5);
    ASSERT_TRUE(Tap("ButtonAccept"));
    EXPECT_EQ(settings.GetInt(UIMessageManager::HasAcceptedTermsKey), 1);
    EXPECT_FALSE(terms.Object().ActiveSelf());

    Platform::RecordingNativeDialogs dialogs;
    Messages().Inject(nullptr, &settings, &dialogs);
    // Leaves the home screen, so that the prompt has to wait.
    ASSERT_TRUE(Tap("ButtonPlayer"));
    Messages().DisplayAppRatePopup(Manager());
    // Asked twice on purpose: only one dialog may come of it.
    Messages().DisplayAppRatePopup(Manager());
    driver.RunFor(5);
    // Waiting, without limit, for the home screen.
    EXPECT_EQ(settings.GetInt(UIMessageManager::AskedAppRateKey), 0);
    ASSERT_TRUE(Tap("HomeButton"));
    driver.RunFor(0.5);
    EXPECT_EQ(settings.GetInt(UIMessageManager::AskedAppRateKey), 1);
    ASSERT_EQ(dialogs.ShownDialogs().size(), 1u);
    EXPECT_EQ(dialogs.ShownDialogs()[0].Title, "Enjoying Umbrak?");
}

}  // namespace
