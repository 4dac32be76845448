// The service gate on the platform's own dialog, reachability and URL services.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/pipeline/PlatformGateServices.h"
#include "platform/IInternetReachability.h"
#include "platform/INativeDialogs.h"
#include "platform/IUrlOpener.h"

namespace {

using InGameData::MessageState;

// The gate is built from references to the three recorders, so it has to be declared after them.
struct GateFixture {
    Platform::RecordingNativeDialogs dialogs;
    Platform::FakeReachability reachability;
    Platform::RecordingUrlOpener opener;
    InGameData::PlatformGateServices gate{dialogs, reachability, opener, "com.umbrak.game"};
};

// Showing a dialog must not call back by itself. The callback runs when the player answers: 1
// becomes YES and opens the attached address, 0 becomes NO and opens nothing.
TEST(PlatformGateServicesTest, DialogAnswersMapToMessageStatesAndYesOpensTheAttachedAddress) {
    struct Case {
        const char* what;
        int answer;
        MessageState expected;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"yes", 1, MessageState::YES, {"https://store/page?id=x"}},
        {"no", 0, MessageState::NO, {}},
    };
    for (const Case& c : cases) {
        GateFixture f;
        std::optional<MessageState> closedWith;
        f.gate.ShowDialog("t", "d", "Update", "No", "https://store/page?id=x",
                          [&](MessageState state) { closedWith = state; });
        ASSERT_EQ(f.dialogs.ShownDialogs().size(), 1u) << c.what;
        EXPECT_EQ(f.dialogs.ShownDialogs()[0].Kind, "yesno") << c.what;
        // The optional is still empty here, which proves that the callback waits for the answer.
        EXPECT_FALSE(closedWith) << c.what << ": answered before the player did";
        ASSERT_TRUE(f.dialogs.AnswerOldest(c.answer)) << c.what;
        EXPECT_EQ(closedWith, c.expected) << c.what;
        EXPECT_EQ(f.opener.Opened(), c.opened) << c.what;
    }
}

// Answer 1 means OK for a plain message, although the same number means YES for a dialog, so the
// mapping depends on the kind of window.
TEST(PlatformGateServicesTest, MessageClosesWithOkAndReachabilityFollowsThePlatform) {
    GateFixture f;
    std::optional<MessageState> closedWith;
    f.gate.ShowMessage("t", "d", "OK", [&](MessageState state) { closedWith = state; });
    ASSERT_TRUE(f.dialogs.AnswerOldest(1));
    EXPECT_EQ(closedWith, MessageState::OK);

    // Checks just that some connection is reported, without fixing which kind.
    EXPECT_NE(f.gate.InternetReachability(), InGameData::NetworkReachability::NotReachable);
    f.reachability.Set(false);
    EXPECT_EQ(f.gate.InternetReachability(), InGameData::NetworkReachability::NotReachable);
    EXPECT_EQ(f.gate.PackageIdentifier(), "com.umbrak.game");
}

}  // namespace
