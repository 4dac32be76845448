// The watchers beside the data manager: the title-data change detector against the backend's
// fingerprint function, and the service gate's windows for version verdicts and lost network.
#include "tests/data/pipeline/PipelineFixture.h"

namespace PipelineTesting {
namespace {

// The tests tell the detector's outcomes apart by counting log entries with these four texts.
// Rewording a message in the detector without changing it here makes the counts fail.
constexpr const char* Checking = "Checking for changes...";
constexpr const char* Unchanged = "Backend data hasn't been changed.";
constexpr const char* Changed = "BACKEND DATA HAS CHANGED! SHOW OVERLAY AND RESTART!";
constexpr const char* CheckFailed =
    "ERROR WHILE CHECKING IF BACKEND HAD CHANGED! SHOW OVERLAY? DO NOTHING AND WAIT FOR NEXT RETRY?";

class DetectorTest : public PipelineFixture {
protected:
    // The interval is set before the base SetUp runs, so that everything built there already sees
    // ten seconds. Each RunFor(10) in the first test then covers exactly one further check.
    void SetUp() override {
        checkFrequencySeconds = 10;
        PipelineFixture::SetUp();
    }
};

// One detector is followed through its whole life: idle without a session, a first check that only
// records the fingerprint, an equal second check, a change, and a restart. The counts are running
// totals over the test, so each step depends on the ones before it.
TEST_F(DetectorTest, StartsAfterLoginAndReportsTheFirstChangeOnceThenStops) {
    driver->RunFor(30);
    EXPECT_FALSE(detector->Enabled());
    EXPECT_EQ(log.Count(Checking), 0u) << "no checks before the session exists";

    LogIn();
    driver->RunFor(1);
    EXPECT_TRUE(detector->Enabled());
    EXPECT_EQ(log.Count(Checking), 1u) << "the first check runs at once";
    ASSERT_TRUE(detector->InitialDataHash().has_value());
    EXPECT_FALSE(detector->HasDataBeenChanged()) << "the first fingerprint is never a change";
    EXPECT_EQ(log.Count(Unchanged), 1u);

    driver->RunFor(10);
    EXPECT_EQ(log.Count(Checking), 2u);
    EXPECT_EQ(log.Count(Unchanged), 2u);
    EXPECT_EQ(detector->LastHashRead(), detector->InitialDataHash());

    // dump(2) prints the shipped zones document with indentation and leaves its values as they
    // are. The next check is expected to report that as a change.
    SetTitleData("zones", ShippedJson("zones").dump(2));
    driver->RunFor(10);
    EXPECT_EQ(log.Count(Changed), 1u);
    EXPECT_FALSE(detector->Enabled()) << "the detector stops after the first change";
    EXPECT_FALSE(detector->InitialDataHash().has_value()) << "disabling forgets the fingerprint";

    // Sixty seconds would hold six more checks. The total stays at three: one at login, one ten
    // seconds later, and the one that found the change.
    driver->RunFor(60);
    EXPECT_EQ(log.Count(Checking), 3u);
    EXPECT_EQ(log.Count(Changed), 1u);

    // Enabled again, it starts over from the current title data.
    detector->SetEnabled(true);
    driver->RunFor(1);
    EXPECT_EQ(log.Count(Checking), 4u);
    EXPECT_FALSE(detector->HasDataBeenChanged());
    EXPECT_EQ(log.Count(Changed), 1u);
}

TEST_F(DetectorTest, AFailedCheckIsLoggedAndTheChecksGoOn) {
    // The session string is set directly instead of through LogIn, so the detector starts checking
    // while the backend refuses its requests. Checks fall at about 0, 10 and 20 seconds, which
    // gives three failures within the 25 seconds run below.
    backend->SetSession("an-expired-ticket");
    int errors = 0;
    detector->OnCheckError.Add([&] { ++errors; });
    driver->RunFor(25);
    EXPECT_EQ(log.Count(Checking), 3u);
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(log.Count(CheckFailed), 3u);
    EXPECT_TRUE(detector->Enabled());
    EXPECT_FALSE(detector->InitialDataHash().has_value());

    // No fingerprint was stored by the failed checks, so the first success records one. The last
    // check ran at about 20 seconds, and ten more seconds from 25 reach the next.
    LogIn();
    driver->RunFor(10);
    EXPECT_TRUE(detector->InitialDataHash().has_value()) << "the next check after recovery succeeds";
}

using GateTest = PipelineFixture;

TEST_F(GateTest, EachVerdictOpensItsWindowAndClosingItQuitsUnlessTheSuggestionIsDeclined) {
    using E = GameMantainanceError;
    const std::string store = "https://play.google.com/store/apps/details?id=com.umbrak.game";
    // One verdict with the answer that closes its window. `dialog` marks the windows that offer a
    // choice, and only those are checked for the store link. `opened` lists what went through the
    // platform: the store for a forced update, but nothing for an accepted suggestion, whose link
    // is carried by the window itself.
    struct Case {
        const char* what;
        E verdict;
        MessageState closedWith;
        bool dialog;
        std::string title, text;
        bool quits;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"forced update",
         E::forceUpdate,
         MessageState::OK,
         false,
         "warning_updateTitle",
         "warning_updateRequired",
         true,
         {store}},
        {"suggestion declined",
         E::suggestUpdate,
         MessageState::NO,
         true,
         "warning_updateTitle",
         "warning_updateSuggested",
         false,
         {}},
        {"suggestion accepted",
         E::suggestUpdate,
         MessageState::YES,
         true,
         "warning_updateTitle",
         "warning_updateSuggested",
         true,
         {}},
        {"suggestion dismissed",
         E::suggestUpdate,
         MessageState::CLOSED,
         true,
         "warning_updateTitle",
         "warning_updateSuggested",
         true,
         {}},
        {"maintenance",
         E::underMantainance,
         MessageState::OK,
         false,
         "warning_onMaintenanceTitle",
         "warning_onMaintenanceDescription",
         true,
         {}},
    };
    for (const Case& c : cases) {
        // Every case starts with a fresh process, no windows and no opened links. Without this,
        // the quit request of the forced update would still stand when the next case expects none.
        NewProcess();
        dialogs = TestDialogs();
        platform.openedUrls.clear();
        // Raising the event directly tests the window alone, with no login or load to arrange the
        // verdict.
        manager->OnGameMantainanceError.Raise(c.verdict);
        EXPECT_TRUE(warnings->DisplayDataErrorActivated()) << c.what;
        ASSERT_EQ(dialogs.open.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.open[0].dialog, c.dialog) << c.what;
        EXPECT_EQ(dialogs.open[0].title, c.title) << c.what;
        EXPECT_EQ(dialogs.open[0].text, c.text) << c.what;
        if (c.dialog) {
            EXPECT_EQ(dialogs.open[0].url, store) << c.what;
        }
        EXPECT_FALSE(app->QuitRequested()) << c.what << ": nothing happens before the window closes";
        dialogs.Close(c.closedWith);
        EXPECT_EQ(app->QuitRequested(), c.quits) << c.what;
        EXPECT_EQ(platform.openedUrls, c.opened) << c.what;
    }
}

// The settings carry version 4 and the title's current version is 5, so the load yields
// suggestions. Both must be in place before NewProcess and the load. Two windows are then open at
// once, as a second verdict does not replace or merge with the first.
TEST_F(GateTest, RepeatedSuggestionsFromALoadOpenOneWindowEach) {
    json config = ShippedJson("globalConfig");
    config["currentPlayfabVersion"] = 5;
    StoreTitle({{"globalConfig", config.dump()}});
    gameSettings = InGameData::UmbrakGameSettings(4);
    NewProcess();
    LogInAndLoad();  // starting date, meta data, player data: a verdict for the last two
    EXPECT_EQ(dialogs.open.size(), 2u);
    while (!dialogs.open.empty()) dialogs.Close(MessageState::NO);
    EXPECT_FALSE(app->QuitRequested());
}

TEST_F(GateTest, OfflineShowsOneMessageAndAgainAfterEachDismissalWhileStillOffline) {
    driver->RunFrames(3);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(warnings->InternetIsReachable());

    // Three offline frames give a single message, because its window is still open during the
    // later ones.
    platform.reachability = InGameData::NetworkReachability::NotReachable;
    driver->RunFrames(3);
    EXPECT_FALSE(warnings->InternetIsReachable());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "warning_noInternetTitle");
    EXPECT_EQ(dialogs.shown[0].text, "warning_noInternetDescription");
    EXPECT_EQ(dialogs.shown[0].yes, "warning_noInternetButton");

    dialogs.Close(MessageState::OK);
    driver->Frame();
    EXPECT_EQ(dialogs.shown.size(), 2u) << "still offline: shown again at once";

    // The network returns before the second window is closed, so that dismissal finds it reachable
    // and no third message follows. Swapping these two lines would test the offline dismissal
    // again.
    platform.reachability = InGameData::NetworkReachability::ReachableViaCarrierDataNetwork;
    dialogs.Close(MessageState::OK);
    driver->RunFrames(3);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(warnings->InternetIsReachable());
    EXPECT_FALSE(app->QuitRequested());
}

}  // namespace
}  // namespace PipelineTesting
