// The platform layers' real implementations (locale language,
// headless dialogs, notification file, lifecycle through the Application) and the fakes' own
// contracts where other suites rely on them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/FileDeviceSettings.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "platform/EnvironmentSystemLanguage.h"
#include "platform/FileLocalNotifications.h"
#include "platform/LocalNotificationDelivery.h"
#include "platform/HeadlessNativeDialogs.h"
#include "platform/IAppLifecycle.h"
#include "platform/IInternetReachability.h"
#include "platform/IUrlOpener.h"
#include "tests/support/TempDirectory.h"

namespace Platform {
namespace {

// A file that cannot be opened gives an empty string, which the JSON parse in the tests below
// rejects by throwing, so a missing file fails the test.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// LC_ALL wins over LANG in both directions, and LC_MESSAGES is asked before LANG. The language
// part has to be exactly "es", with or without a region; whatever else is found gives English.
TEST(SystemLanguageTest, TheLocaleEnvironmentPicksSpanishOrEnglish) {
    struct Case {
        std::map<std::string, std::string> Environment;
        const char* Expected;
    };
    const Case cases[] = {
        {{{"LANG", "es_ES.UTF-8"}}, "esp"},
        {{{"LANG", "es"}}, "esp"},
        {{{"LANG", "es_MX"}}, "esp"},
        {{{"LANG", "en_US.UTF-8"}}, "eng"},
        {{{"LANG", "fr_FR.UTF-8"}}, "eng"},
        {{{"LANG", "C"}}, "eng"},
        {{{"LANG", "est_EE"}}, "eng"},  // Estonian is not Spanish
        {{}, "eng"},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "esp"},
        {{{"LC_ALL", "en_GB"}, {"LANG", "es_ES"}}, "eng"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "es_AR"}, {"LANG", "en_US"}}, "esp"},
    };
    for (const Case& c : cases) {
        // Stands in for the process environment, so the cases neither depend on nor change the
        // real one. Like getenv it returns null for an unset variable; the pointers stay valid
        // because the map belongs to cases, which outlives the provider.
        EnvironmentSystemLanguage language([&](const char* name) -> const char* {
            auto it = c.Environment.find(name);
            return it == c.Environment.end() ? nullptr : it->second.c_str();
        });
        // Lists the variables of the case in the failure message, as the table entries have no
        // names.
        std::string described;
        for (const auto& [k, v] : c.Environment) described += k + "=" + v + " ";
        EXPECT_EQ(language.Language(), c.Expected) << described;
    }
}

// Counts as reachable before the first request, so nothing is blocked at the start. After that
// only the latest outcome matters: one failure turns it off and one success turns it on again.
TEST(ReachabilityTest, LastRequestOutcomeDecides) {
    LastRequestReachability reachability;
    EXPECT_TRUE(reachability.InternetIsReachable());
    reachability.RecordOutcome(false);
    EXPECT_FALSE(reachability.InternetIsReachable());
    reachability.RecordOutcome(true);
    EXPECT_TRUE(reachability.InternetIsReachable());
    EXPECT_TRUE(AlwaysReachable().InternetIsReachable());
}

TEST(HeadlessDialogsTest, DialogsAreLoggedAndAnsweredFromTheSettingOnALaterDrain) {
    struct Case {
        // An empty optional means the setting is not written at all, which tests the default; that
        // differs from a stored 0, which answers No.
        std::optional<int> Answer;
        std::optional<int> RateAnswer;
        bool ExpectedYes;
        RateAppAnswer ExpectedRate;
    };
    // For yes/no, 0 is No and 1 is Yes, with Yes when unset. For rating, 0 is Rate and 2 is
    // Decline, while an unset value falls back to Remind.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, RateAppAnswer::Remind},
        {0, 2, false, RateAppAnswer::Decline},
        {1, 0, true, RateAppAnswer::Rate},
        {1, 9, true, RateAppAnswer::Remind},  // out of range: the default
    };
    for (const Case& c : cases) {
        Engine::CaptureLogger log;
        Engine::MemoryDeviceSettings settings;
        if (c.Answer) settings.SetInt(HeadlessNativeDialogs::AnswerKey, *c.Answer);
        if (c.RateAnswer) settings.SetInt(HeadlessNativeDialogs::RateAnswerKey, *c.RateAnswer);
        Engine::MainThreadQueue queue;
        HeadlessNativeDialogs dialogs(log, settings, queue);

        int closed = 0;
        // Optionals keep "not answered yet" apart from an answer of No, so the checks before the
        // drain cannot be met by a false answer.
        std::optional<bool> yes;
        std::optional<RateAppAnswer> rate;
        dialogs.ShowMessage("Update", "A new version is available", "OK", [&] { ++closed; });
        dialogs.ShowYesNo("Reset", "Start again?", "Yes", "No", [&](bool answer) { yes = answer; });
        dialogs.ShowRateApp("Rate us", "Enjoying Umbrak?", [&](RateAppAnswer answer) { rate = answer; });
        EXPECT_EQ(closed, 0);
        EXPECT_FALSE(yes);
        // Three dialogs make three queued answers. None may run inside the Show call itself, so
        // callers can finish their own step before the answer reaches them.
        EXPECT_EQ(queue.Drain(), 3u);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(yes, c.ExpectedYes);
        EXPECT_EQ(rate, c.ExpectedRate);
        EXPECT_EQ(log.CountContaining("A new version is available"), 1u);
        EXPECT_EQ(log.CountContaining("Start again?"), 1u);
    }
}

TEST(HeadlessDialogsTest, ADialogShownAgainAndAgainIsLoggedOncePerChange) {
    Engine::CaptureLogger log;
    Engine::MemoryDeviceSettings settings;
    Engine::MainThreadQueue queue;
    double now = 0;
    // The clock is read through a reference to now, so the test moves time by changing the
    // variable and needs no waiting.
    HeadlessNativeDialogs dialogs(log, settings, queue, [&now] { return now; });
    auto noConnection = [&] {
        dialogs.ShowMessage("No connection", "Check your internet connection.", "Retry", [] {});
        queue.Drain();
    };
    // Answered at once, the game shows it again every frame while the backend is away.
    for (int frame = 0; frame < 400; ++frame, now += 0.25) noConnection();
    // 400 showings at steps of 0.25 cover 100 seconds of test time: the first is logged and the
    // other 399 are only counted.
    EXPECT_EQ(log.CountContaining("Dialog \"No connection\""), 1u);
    EXPECT_EQ(dialogs.RepeatsNotLogged(), 399);
    // Another dialog between two showings is a change; so is a return after a quiet spell.
    dialogs.ShowYesNo("Reset", "Start again?", "Yes", "No", [](bool) {});
    // This drain also answers the yes/no dialog shown just before, so the queue is empty again
    // afterwards.
    noConnection();
    EXPECT_EQ(log.CountContaining("Dialog \"No connection\""), 2u);
    // Puts the next showing one second beyond the repeat window counted from the last one, so it
    // is logged again although no other dialog came between.
    now += HeadlessNativeDialogs::RepeatSeconds + 1;
    noConnection();
    EXPECT_EQ(log.CountContaining("Dialog \"No connection\""), 3u);
    // Every showing is still answered.
    int closed = 0;
    dialogs.ShowMessage("No connection", "Check your internet connection.", "Retry", [&] { ++closed; });
    // Every earlier showing has been drained, so the 1 is this dialog's answer alone.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(closed, 1);
}

TEST(UrlOpenerTest, OpeningIsLogged) {
    Engine::CaptureLogger log;
    LoggingUrlOpener opener(log);
    opener.OpenUrl("https://example.org/privacy");
    EXPECT_TRUE(log.Contains("Open URL: https://example.org/privacy"));
}

TEST(AppLifecycleTest, QuitAndReloadGoThroughTheApplication) {
    Engine::Application app;
    int builds = 0;
    // The callback runs each time the scene is built, so the counter tells a reload from a mere
    // request: 1 after Boot, 2 once a frame has carried the reload out.
    app.Scenes().AddScene("boot", [&](Engine::Scene&) { ++builds; });
    app.Boot(0);
    ASSERT_EQ(builds, 1);
    ApplicationLifecycle lifecycle(app);
    lifecycle.RequestReload();
    EXPECT_EQ(builds, 1);  // only requested; takes effect at the frame's scene step
    app.RunFrame(0.1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(app.QuitRequested());
    lifecycle.RequestQuit();
    // Unlike a reload, the quit request is visible at once, without running a frame.
    EXPECT_TRUE(app.QuitRequested());
}

// Equal arguments give equal notifications, so tests can rebuild the expected value instead of
// keeping the one they sent. The last field follows the id, 20 for id 2, so a value stored under
// the wrong id shows up. The minute must be 0 to 59, as all fall in the same hour.
LocalNotification Notification(int id, const std::string& text, int minute) {
    return {id, "mana", "Umbrak", text, Utility::DateTime(2026, 3, 1, 12, minute, 0), id * 10};
}

TEST(LocalNotificationsTest, TheScheduleFileFollowsEveryChangeAndLoadsBack) {
    UmbrakTesting::TempDirectory dir;
    // The test does not create the data folder, yet the writes must succeed in it.
    std::filesystem::path file = dir.Path() / "data" / FileLocalNotifications::DefaultFileName;
    {
        FileLocalNotifications notifications(file);
        EXPECT_TRUE(notifications.Scheduled().empty());
        // Ids 2 and 1 are added, 2 is replaced, 1 is cancelled and 3 is added, which leaves 2 with
        // its new text and 3, in that order, both in the file and after loading.
        notifications.Send(Notification(2, "Mana is full", 5));
        notifications.Send(Notification(1, "A gate opens", 7));
        notifications.Send(Notification(2, "Mana is full again", 9));  // same id: an update
        notifications.Cancel(1);
        notifications.Send(Notification(3, "Daily chest", 11));
        EXPECT_TRUE(notifications.LastWriteSucceeded());
        EXPECT_EQ(notifications.Status(1), NotificationStatus::Unknown);
        EXPECT_EQ(notifications.Status(2), NotificationStatus::Scheduled);
    }
    auto document = nlohmann::json::parse(ReadFile(file));
    ASSERT_EQ(document.at("notifications").size(), 2u);
    EXPECT_EQ(document["notifications"][0].value("text", ""), "Mana is full again");
    EXPECT_EQ(document["notifications"][0].value("fireTime", ""), "2026-03-01T12:09:00Z");
    // Writing goes through a .tmp file beside the real one; it must be gone once the change is
    // complete.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    FileLocalNotifications reloaded(file);
    std::vector<LocalNotification> expected = {Notification(2, "Mana is full again", 9),
                                               Notification(3, "Daily chest", 11)};
    // Compares whole notifications, so each field, the fire time included, has to survive the trip
    // through the file.
    EXPECT_EQ(reloaded.Scheduled(), expected);
    reloaded.CancelAll();
    // An empty schedule still writes its list; at() would throw if the key were missing.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)).at("notifications").size(), 0u);
}

TEST(LocalNotificationsTest, DeliveredNotificationsStayInTheTrayAcrossRestartsUntilSentAgain) {
    UmbrakTesting::TempDirectory dir;
    std::filesystem::path file = dir.Path() / "notifications.json";
    {
        FileLocalNotifications notifications(file);
        notifications.Send(Notification(1, "A gate opens", 5));
        notifications.Send(Notification(2, "Mana is full", 30));
        // One second early nothing is due, while at exactly 12:05:00 the notification is: the fire
        // time itself counts as reached.
        EXPECT_TRUE(notifications.DeliverDue(Utility::DateTime(2026, 3, 1, 12, 4, 59)).empty());
        auto due = notifications.DeliverDue(Utility::DateTime(2026, 3, 1, 12, 5, 0));
        EXPECT_EQ(due, std::vector<LocalNotification>{Notification(1, "A gate opens", 5)});
        EXPECT_TRUE(notifications.DeliverDue(Utility::DateTime(2026, 3, 1, 12, 6, 0)).empty())
            << "a delivered one is not delivered again";
        EXPECT_EQ(notifications.Status(1), NotificationStatus::Delivered);
        EXPECT_EQ(notifications.Scheduled(), std::vector<LocalNotification>{Notification(2, "Mana is full", 30)});
    }
    FileLocalNotifications reloaded(file);
    // The delivered state is read back from the file, so a restart neither forgets it nor makes
    // the notification due a second time.
    EXPECT_EQ(reloaded.Status(1), NotificationStatus::Delivered);
    reloaded.Send(Notification(1, "A gate opens again", 40));  // sending again replaces the delivered one
    EXPECT_EQ(reloaded.Status(1), NotificationStatus::Scheduled);
    reloaded.CancelAll();
    EXPECT_EQ(reloaded.Status(1), NotificationStatus::Unknown);
}

TEST(LocalNotificationsTest, TheDesktopShowsDueNotificationsOnceAndKeepsNoTray) {
    UmbrakTesting::TempDirectory dir;
    FileLocalNotifications notifications(dir.Path() / "notifications.json");
    Engine::CaptureLogger logger;
    Utility::DateTime now(2026, 3, 1, 12, 0, 0);
    // The delivery asks for the time on each call through this reference, so assigning now below
    // moves its clock.
    LocalNotificationDelivery delivery(notifications, logger, [&] { return now; });
    notifications.Send(Notification(1, "A gate opens", 5));
    notifications.Send(Notification(2, "Mana is full", 30));

    EXPECT_EQ(delivery.DeliverNow(), 0) << "nothing is due before its time";
    now = Utility::DateTime(2026, 3, 1, 12, 5, 0);
    EXPECT_EQ(delivery.DeliverNow(), 1);
    EXPECT_EQ(delivery.DeliverNow(), 0);
    EXPECT_EQ(logger.Count("Notification: Umbrak: A gate opens"), 1u);
    // DeliverDue alone leaves a notification as Delivered; the desktop delivery has to remove it
    // as well, which is why the status here is Unknown.
    EXPECT_EQ(notifications.Status(1), NotificationStatus::Unknown) << "shown, then gone: its id can be scheduled again";
    EXPECT_EQ(notifications.Status(2), NotificationStatus::Scheduled);
}

TEST(LocalNotificationsTest, AnUnreadableFileIsAnEmptyScheduleAndIsReplacedWhole) {
    UmbrakTesting::TempDirectory dir;
    std::filesystem::path file = dir.Path() / "notifications.json";
    std::ofstream(file) << "{\"notifications\": [ {\"id\": 1, ";  // torn by a crash elsewhere
    // Opening a torn file must neither throw nor keep the half-read entry with id 1; the next Send
    // then writes a document holding only id 4.
    FileLocalNotifications notifications(file);
    EXPECT_TRUE(notifications.Scheduled().empty());
    notifications.Send(Notification(4, "Back", 1));
    auto document = nlohmann::json::parse(ReadFile(file));  // whole and valid again
    EXPECT_EQ(document.at("notifications").size(), 1u);
}

TEST(LocalNotificationsTest, AFailedWriteKeepsTheOldFileAndTheScheduleInMemory) {
    UmbrakTesting::TempDirectory dir;
    std::filesystem::path file = dir.Path() / "notifications.json";
    FileLocalNotifications notifications(file);
    notifications.Send(Notification(1, "First", 1));
    // Taken while the file holds just the first notification, to show that the failed write leaves
    // every character of it in place.
    std::string before = ReadFile(file);
    // A directory where the temporary file must go makes the write fail before the rename.
    std::filesystem::create_directories(file.string() + ".tmp");
    notifications.Send(Notification(2, "Second", 2));
    EXPECT_FALSE(notifications.LastWriteSucceeded());
    EXPECT_EQ(ReadFile(file), before);
    // Memory is now ahead of the file, with two notifications against one, so a failed write loses
    // nothing while the object lives.
    EXPECT_EQ(notifications.Scheduled().size(), 2u);
}

}  // namespace
}  // namespace Platform
