// The headless popup manager: what it logs, and the stackable messages that stay until their
// sender's condition holds.
#include <gtest/gtest.h>

#include "data/messages/HeadlessUIMessageManager.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/headless/HeadlessDriver.h"

namespace {

using InGameData::HeadlessUIMessageManager;

// Builds a one-scene application holding the message manager and drives it frame by frame, with a
// capture logger in place of real output. Tests call the manager directly, then check its text,
// lock state, history and the captured lines. Stackable messages are removed while a frame runs,
// so a test must call driver.Frame() between changing a condition and looking at the text.
struct MessagesFixture : ::testing::Test {
    Engine::Application app;
    Engine::HeadlessDriver driver{app};
    Engine::CaptureLogger logger;
    HeadlessUIMessageManager* messages = nullptr;

    void SetUp() override {
        app.Scenes().AddScene("main", [this](Engine::Scene& s) {
            messages = &s.CreateObject("messages").AddComponent<HeadlessUIMessageManager>();
            messages->SetLogger(&logger);
        });
        app.Scenes().LoadScene(0);
        driver.Frame();
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null
        // manager.
        ASSERT_NE(messages, nullptr);
    }
};

TEST_F(MessagesFixture, StackableMessagesStayUntilTheirConditionHoldsOldestFirst) {
    bool firstDone = false;
    bool secondDone = false;
    // The condition captures the flag by reference, so changing the local variable is enough for
    // the next frame to see it.
    messages->AddStackableMessage("Loading A", [&] { return firstDone; });
    messages->AddStackableMessage("Loading B", [&] { return secondDone; });
    EXPECT_EQ(messages->StackableText(), "Loading A\nLoading B\n");
    EXPECT_TRUE(messages->IsMessageShown());

    firstDone = true;
    // One frame removes only the message whose condition holds; the other keeps its place and its
    // line break.
    driver.Frame();
    EXPECT_EQ(messages->StackableText(), "Loading B\n");

    secondDone = true;
    driver.Frame();
    EXPECT_EQ(messages->StackableText(), "");
    EXPECT_FALSE(messages->IsMessageShown()) << "the last one gone hides the popup";
}

TEST_F(MessagesFixture, AMessageWhoseConditionAlreadyHoldsIsNeverShown) {
    messages->AddStackableMessage("done already", [] { return true; });
    EXPECT_EQ(messages->StackableText(), "");
    EXPECT_EQ(logger.CountContaining("done already"), 0u);
}

TEST_F(MessagesFixture, PopupsBecomeLogLinesAndDebugLinesOnlyWhenEnabled) {
    messages->DisplayErrorMessage("msg_errorLoggedOtherDevice", true);
    messages->DisplayMessage("Nickname Changed", true);
    messages->DebugLog("hidden", false);
    messages->SetDebugEnabled(true);
    // The second argument marks the line as an error, which gives the "Debug: error: " prefix
    // checked below.
    messages->DebugLog("shown", true);

    EXPECT_TRUE(logger.Contains("Error message: msg_errorLoggedOtherDevice (key)"));
    EXPECT_TRUE(logger.Contains("Message: Nickname Changed"));
    EXPECT_EQ(logger.CountContaining("hidden"), 0u);
    EXPECT_TRUE(logger.Contains("Debug: error: shown"));
    // Four calls leave three entries, since the debug line sent while debugging was off is not
    // recorded.
    ASSERT_EQ(messages->History().size(), 3u);
    EXPECT_EQ(messages->History()[0].Kind, HeadlessUIMessageManager::ShownKind::Error);
    EXPECT_TRUE(messages->History()[0].IsKey);
}

TEST_F(MessagesFixture, HideMessageEndsTheInputLock) {
    messages->LockScreenButtons();
    EXPECT_TRUE(messages->IsLocked());
    // Hiding releases the lock even though no message was shown in this test.
    messages->HideMessage();
    EXPECT_FALSE(messages->IsLocked());
}

}  // namespace
