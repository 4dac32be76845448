// The notifications manager in the main scene on the real data manager and clock, scheduling
// into the desktop notification service's file.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/localization/LocalizationReference.h"
#include "platform/FileLocalNotifications.h"
#include "progression/notifications/AndroidNotification.h"
#include "progression/notifications/NotificationsManager.h"
#include "tests/backend/TestDirectory.h"
#include "tests/gameplay/support/TestContent.h"
#include "tests/progression/support/ProgressionScene.h"

namespace Gameplay {
namespace {

using ProgressionTesting::ProgressionScene;
using Utility::DateTime;
using Utility::TimeSpan;

// Each test drives a NotificationsManager inside a full ProgressionScene and reads the outcome
// back from a file-backed notification service. Open plays one start of the game: it builds a
// service on the same file, then a scene whose container hands that service to the manager. Load
// then delivers title and player data and runs frames until live turns begin, which is when the
// start-up schedule exists. After that a test calls the manager or changes a gate, and looks the
// result up by text id through Scheduled. The scene owns the manager, so the manager pointer is
// valid only until the next Open.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // A new start of the game on the same notification file.
    void Open() {
        // The old scene must go first: its container was given a raw pointer to the service that
        // the next line destroys.
        scene.reset();
        service = std::make_unique<Platform::FileLocalNotifications>(directory.Path() / "notifications.json");
        ProgressionScene::Options options;
        options.build = [this](Engine::Scene&, Engine::GameObject& context) {
            manager = &context.AddComponent<NotificationsManager>();
        };
        // The lambda captures this, not the pointer, so manager is read when the container is
        // filled, after build has set it.
        options.registrations = [this](Engine::WaspContainer& c) {
            c.SetValue<Platform::ILocalNotifications>(service.get());
            c.SetValue<NotificationsManager>(manager);
        };
        scene = std::make_unique<ProgressionScene>(options);
    }

    // The service knows only hashed ids, so the text id is hashed before comparing. The result is
    // a copy, and it is empty when nothing is pending under that id, which includes a notification
    // already delivered.
    std::optional<Platform::LocalNotification> Scheduled(const std::string& customId) const {
        for (const auto& n : service->Scheduled())
            if (n.Id == AndroidNotification::IdFor(customId)) return n;
        return std::nullopt;
    }
    // Drops the part of a second by cutting the tick remainder: 12.75 s becomes 12 s. Expected
    // times worked out from the running clock need this, because the manager schedules them to the
    // whole second.
    static DateTime WholeSeconds(DateTime date) {
        return DateTime(date.Ticks() - date.Ticks() % TimeSpan::TicksPerSecond);
    }

    // Members are destroyed in reverse order, so the scene goes before the service it points to,
    // and the directory holding the file goes last.
    Backend::Testing::TestDirectory directory;
    std::unique_ptr<Platform::FileLocalNotifications> service;
    std::unique_ptr<ProgressionScene> scene;
    NotificationsManager* manager = nullptr;
};

// One open gate (closing `closeIn` minutes after T0) with three slots, one gate opening 90
// minutes after T0, and demons serving 30, 90 and 150 minutes.
InGameData::MetaData SmallWorld(int closeIn = 60) {
    using namespace TestContent;
    // With the default close at minute 60, demon 1 finishes inside gate 1 while demons 2 and 3
    // outlast it. destroyAt moves with closeIn, so gate 1 lasts 600 minutes past its closing
    // whatever a test passes.
    return MakeMeta(
        {MakeDemon({.id = 1, .lifetimeMinutes = 30}), MakeDemon({.id = 2, .lifetimeMinutes = 90}),
         MakeDemon({.id = 3, .lifetimeMinutes = 150})},
        {MakeZone("z1", 1'000'000), MakeZone("z2", 1'000'000)},
        {MakeGate({.id = 1, .zones = {"z1"}, .openAt = -60, .closeAt = closeIn, .destroyAt = closeIn + 600}),
         MakeGate({.id = 2, .zones = {"z2"}, .openAt = 90, .closeAt = 600, .destroyAt = 1200})});
}

// Only the save date is set, so nothing is summoned or claimed. The gap between this date and the
// starting date given to Load is the time the player was away; equal dates mean no absence.
InGameData::PlayerGameData SavedAt(DateTime date) {
    InGameData::PlayerGameData player;
    player.lastSaveDate = TestContent::Date(date);
    return player;
}

TEST_F(NotificationsTest, StartCancelsEverythingThenSchedulesGatesAndTheNewDayOnceCaughtUp) {
    // A schedule left by the previous run: a stale gate opening, a mana reminder, someone's id.
    {
        // A separate service object writes the leftovers, and the block ends its life before the
        // file is opened again.
        Platform::FileLocalNotifications previous(directory.Path() / "notifications.json");
        previous.Send({AndroidNotification::IdFor("openingGoh1"), "default", "old", "old", DateTime(2026, 1, 1), 0});
        previous.Send({AndroidNotification::IdFor("manaFull"), "default", "old", "old", DateTime(2026, 1, 1), 0});
        previous.Send({42, "default", "other", "other", DateTime(2026, 1, 1), 0});
    }
    // SetUp opened its service before the leftovers were written, so a second Open is needed to
    // read them.
    Open();
    // Building the scene cancels nothing; the three entries survive until the first frame.
    ASSERT_EQ(service->Scheduled().size(), 3u);
    scene->driver->Frame(0);  // Start
    // Empty, not merely cleaned of old entries: no data has been delivered yet, so there is
    // nothing to schedule from.
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(manager->DefaultChannel().Id, "default");
    EXPECT_EQ(manager->DefaultChannel().Title, "Channel");
    EXPECT_EQ(manager->DefaultChannel().Description, "Generic notifications");
    EXPECT_EQ(manager->DefaultChannel().Importance, NotificationImportance::Low);
    EXPECT_TRUE(manager->DefaultChannel().EnableVibration);

    // The default title, started on day two at 09:30: gates 1 and 2 have opened (at the two
    // midnights before), gate 3 opens the next midnight, and so on. The player was away a day.
    const DateTime start(2026, 1, 2, 9, 30);
    scene->Load(ProgressionTesting::ShippedMeta(), SavedAt(start.AddDays(-1)), start);
    EXPECT_TRUE(manager->StartUpScheduled());

    // What a reader of the file sees.
    Platform::FileLocalNotifications onDisk(directory.Path() / "notifications.json");
    std::map<int, Platform::LocalNotification> byId;
    for (const auto& n : onDisk.Scheduled()) byId[n.Id] = n;
    // No text id of the game was used for 42, so its absence shows that the start cancels
    // everything rather than just the manager's own ids.
    EXPECT_FALSE(byId.count(42));
    EXPECT_FALSE(byId.count(AndroidNotification::IdFor("manaFull")));
    EXPECT_FALSE(byId.count(AndroidNotification::IdFor("demonsReady")));  // nothing summoned

    size_t openings = 0;
    // Checks both directions for each gate: one that has opened by now must have no entry, and a
    // later one must have an entry at exactly its opening time.
    for (const auto* goh : scene->dataManager->GatesOfHell()) {
        const auto it = byId.find(AndroidNotification::IdFor("openingGoh" + std::to_string(goh->Id())));
        if (goh->TimeOpen() <= scene->Now()) {
            EXPECT_EQ(it, byId.end()) << "gate " << goh->Id() << " opened already";
            continue;
        }
        ++openings;
        ASSERT_NE(it, byId.end()) << "gate " << goh->Id();
        EXPECT_EQ(it->second.FireTime, goh->TimeOpen());
        EXPECT_EQ(it->second.Channel, "default");
    }
    // Keeps the loop above from passing on a title where hardly any gate is still to open.
    EXPECT_GT(openings, 20u);
    const auto gate3 = byId.at(AndroidNotification::IdFor("openingGoh3"));
    EXPECT_EQ(gate3.Title, "A gate opens!");
    EXPECT_EQ(gate3.Text,
              Localization::LocalizationReference::GetString("goh_3_name") + " has opened. Summon your demons.");
    const auto daily = byId.at(AndroidNotification::IdFor("daily"));
    // The start is 2 January at 09:30, so the next day begins 14 and a half hours later, at
    // midnight on the 3rd.
    EXPECT_EQ(daily.FireTime, DateTime(2026, 1, 3));
    EXPECT_EQ(daily.Title, "Daily chest");
    // The one extra entry is the daily chest, so nothing besides openings and the new day was
    // scheduled.
    EXPECT_EQ(byId.size(), openings + 1);
}

TEST_F(NotificationsTest, SchedulingAnIdAgainReplacesIt) {
    scene->Load(SmallWorld(), SavedAt(TestContent::T0()), TestContent::T0());
    // Loading has already scheduled entries of its own, so the checks below compare against this
    // count instead of fixed numbers.
    const size_t before = service->Scheduled().size();
    manager->Notify("challengeAvailable", TestContent::At(30), "", "");
    manager->Notify("challengeAvailable", TestContent::At(45), "", "");
    // Two calls under one id add a single entry, and the later time wins.
    EXPECT_EQ(service->Scheduled().size(), before + 1);
    EXPECT_EQ(Scheduled("challengeAvailable")->FireTime, TestContent::At(45));
    // The offset form: hours, minutes and seconds from now, to the whole second.
    manager->Notify("challengeAvailable", 1, 2, 3, "", "");
    // The TimeSpan arguments are days, hours, minutes and seconds, so this is 3723 seconds from
    // now.
    EXPECT_EQ(Scheduled("challengeAvailable")->FireTime, WholeSeconds(scene->Now() + TimeSpan(0, 1, 2, 3)));
    manager->RemoveScheduledNotification("challengeAvailable");
    EXPECT_FALSE(Scheduled("challengeAvailable"));
    EXPECT_EQ(service->Scheduled().size(), before);
}

TEST_F(NotificationsTest, OneShownInTheTrayIsNeitherReplacedNorCancelled) {
    scene->Load(SmallWorld(), SavedAt(TestContent::T0()), TestContent::T0());
    manager->Notify("challengeAvailable", TestContent::At(30), "", "");
    const int id = AndroidNotification::IdFor("challengeAvailable");
    // Exactly one is due at minute 30; the opening of gate 2, at minute 90, has to stay pending.
    ASSERT_EQ(service->DeliverDue(TestContent::At(30)).size(), 1u);
    ASSERT_EQ(service->Status(id), Platform::NotificationStatus::Delivered);

    // Once delivered, the id is locked: neither this new time nor the removal after it may change
    // the entry, and no second, pending entry may appear under the id.
    manager->Notify("challengeAvailable", TestContent::At(500), "", "");
    manager->RemoveScheduledNotification("challengeAvailable");
    EXPECT_EQ(service->Status(id), Platform::NotificationStatus::Delivered);
    EXPECT_FALSE(Scheduled("challengeAvailable"));
    // What a reader of the file sees: still the one shown, at its time.
    Platform::FileLocalNotifications onDisk(directory.Path() / "notifications.json");
    EXPECT_EQ(onDisk.Status(id), Platform::NotificationStatus::Delivered);

    // A scheduled one of another id is still updated.
    manager->Notify("daily", TestContent::At(600), "", "");
    manager->Notify("daily", TestContent::At(700), "", "");
    EXPECT_EQ(Scheduled("daily")->FireTime, TestContent::At(700));
}

TEST_F(NotificationsTest, ManaFullAtTheMomentRegenerationReachesTheCap) {
    scene->Load(SmallWorld(), SavedAt(TestContent::T0()), TestContent::T0());
    struct Case {
        int mana, cap, secondsPerTick;
        std::optional<int> firesInSeconds;  // none: the earlier one stays
    };
    // The wait is the missing mana times the seconds per tick, one mana a tick: (1000 - 400) * 9 =
    // 5400 and (1000 - 999) * 9 = 9. At or above the cap nothing is missing, so those rows leave
    // the 9-second entry alone, and the last row replaces it with 1000 * 9 = 9000.
    const Case cases[] = {
        {400, 1000, 9, 5400},  // 1 h 30 min
        {999, 1000, 9, 9},    {1000, 1000, 9, std::nullopt}, {1020, 1000, 9, std::nullopt}, {0, 1000, 9, 9000},
    };
    // Carries the expected time from row to row, so the order of the cases matters and the first
    // one must have a time of its own.
    std::optional<DateTime> last;
    for (const Case& c : cases) {
        manager->ScheduleManaFull(c.mana, c.cap, c.secondsPerTick);
        if (c.firesInSeconds) last = WholeSeconds(scene->Now().AddSeconds(*c.firesInSeconds));
        const auto scheduled = Scheduled("manaFull");
        ASSERT_TRUE(scheduled) << c.mana;
        EXPECT_EQ(scheduled->FireTime, *last) << c.mana;
        EXPECT_EQ(scheduled->Title, Localization::LocalizationReference::GetString("manaFullTitle"));
    }
}

TEST_F(NotificationsTest, OpeningsOnlyForGatesStillToOpen) {
    struct Case {
        int openAt;  // minutes after the start
        bool scheduled;
    };
    // The case at 0 is the boundary: a gate opening exactly at the start counts as open and gets
    // no entry, while one minute later does.
    for (const Case c : {Case{-10, false}, Case{0, false}, Case{1, true}, Case{90, true}}) {
        SCOPED_TRACE(c.openAt);
        // Each case needs a new scene and manager. The file is shared, but the manager's start
        // clears what the case before left in it.
        Open();
        using namespace TestContent;
        auto meta = MakeMeta({MakeDemon({.id = 1})}, {MakeZone("z1", 1000)},
                             {MakeGate({.id = 7, .zones = {"z1"}, .createAt = -600, .openAt = c.openAt})});
        scene->Load(meta, SavedAt(T0()), T0());
        const auto opening = Scheduled("openingGoh7");
        EXPECT_EQ(opening.has_value(), c.scheduled);
        if (opening) {
            EXPECT_EQ(opening->FireTime, At(c.openAt));
        }
    }
}

TEST_F(NotificationsTest, ClosingFollowsTheGatesRewardsToCollect) {
    scene->Load(SmallWorld(), SavedAt(TestContent::T0()), TestContent::T0());
    Detail::GoH& gate = *scene->dataManager->GetGoH(1);
    Detail::GoHSlot& slot = *gate.SlotList()[0];
    // The gate is open, yet without a summoned demon there is nothing to collect and so no
    // reminder.
    EXPECT_FALSE(Scheduled("closingGoh1"));

    // The test never calls the manager here; the summon alone has to reach it and schedule the
    // reminder.
    ASSERT_TRUE(slot.AssignDemon(scene->dataManager->FindDemon(2)).Ok());
    ASSERT_TRUE(Scheduled("closingGoh1"));
    EXPECT_EQ(Scheduled("closingGoh1")->FireTime, gate.TimeClose());

    // The last demon leaves a gate whose reward was claimed: nothing left to collect.
    gate.SetRewardClaimed();
    slot.UnsummonDemon();
    EXPECT_FALSE(Scheduled("closingGoh1"));

    // Summoned again, then the gate goes away.
    ASSERT_TRUE(slot.AssignDemon(scene->dataManager->FindDemon(1)).Ok());
    ASSERT_TRUE(Scheduled("closingGoh1"));
    // The demon is still in its slot, so it is the gate's removal alone that cancels the reminder.
    gate.RaiseOnDestroyingGoHButton();
    EXPECT_FALSE(Scheduled("closingGoh1"));
}

TEST_F(NotificationsTest, NoClosingReminderOnceTheGateHasClosed) {
    scene->Load(SmallWorld(/*closeIn=*/0), SavedAt(TestContent::T0()), TestContent::T0());
    Detail::GoH& gate = *scene->dataManager->GetGoH(1);
    // The third argument is joined to the id, so this entry is found as closingGoh1.
    manager->Notify("closingGoh", gate.TimeClose(), "1", "");  // scheduled earlier
    // A closed gate takes no summons; its leaving demon is what the event hub reports.
    scene->gameplayEvents.RaiseOnDemonUnsummoned(gate, *gate.SlotList()[0], *scene->dataManager->FindDemon(1));
    // For a gate already at its closing time, the event leaves the entry under this id in place.
    EXPECT_TRUE(Scheduled("closingGoh1"));
}

TEST_F(NotificationsTest, DemonsReadyWhenTheLastOneIsDoneOrItsGateCloses) {
    struct Case {
        std::vector<int> demons;  // ids: 1 serves 30 minutes, 2 serves 90, 3 serves 150
        int closeIn;
        std::optional<int> readyIn;
    };
    // The expected minute is the longest service, capped by the gate's closing. Demons 1 and 2
    // need 90, cut to 60 by the close or left at 90 when the gate stays open until 600; demons 3,
    // 1 and 2 need 150, cut to 120. The order of summoning does not matter, and no demons means no
    // entry.
    const Case cases[] = {
        {{1, 2}, 60, 60},  // the 90-minute demon is cut short by the close
        {{1}, 60, 30},    {{1, 2}, 600, 90}, {{3, 1, 2}, 120, 120}, {{}, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.demons.size() << " demons, close in " << c.closeIn);
        Open();
        scene->Load(SmallWorld(c.closeIn), SavedAt(TestContent::T0()), TestContent::T0());
        Detail::GoH& gate = *scene->dataManager->GetGoH(1);
        // One demon per slot, so a case can list at most the three slots of the gate.
        for (size_t i = 0; i < c.demons.size(); ++i)
            ASSERT_TRUE(gate.SlotList()[i]->AssignDemon(scene->dataManager->FindDemon(c.demons[i])).Ok());
        manager->DemonsReadyToClaim();
        const auto ready = Scheduled("demonsReady");
        ASSERT_EQ(ready.has_value(), c.readyIn.has_value());
        if (ready) {
            EXPECT_EQ(ready->FireTime, TestContent::At(*c.readyIn));
        }
    }
}

TEST_F(NotificationsTest, DemonsSummonedInAnEarlierRunAreScheduledAtStart) {
    scene->Load(SmallWorld(600), SavedAt(TestContent::T0()), TestContent::T0());
    ASSERT_TRUE(scene->dataManager->GetGoH(1)->SlotList()[0]->AssignDemon(scene->dataManager->FindDemon(2)).Ok());
    scene->dataManager->RequestSave();
    // Returned by value after a round trip through the stored JSON text, so it outlives the scene
    // and writer that Open destroys next.
    const auto saved = scene->writer->LastSaveReadBack();

    Open();
    scene->driver->Frame(0);
    // The first run's entries are gone from the shared file, so whatever is found below was
    // rebuilt from the save.
    EXPECT_TRUE(service->Scheduled().empty());
    scene->Load(SmallWorld(600), saved, TestContent::T0());
    const auto ready = Scheduled("demonsReady");
    ASSERT_TRUE(ready);
    // Demon 2 serves 90 minutes and the gate closes only at 600, so the service time decides.
    EXPECT_EQ(ready->FireTime, TestContent::At(90));
    EXPECT_TRUE(Scheduled("openingGoh2"));
    EXPECT_TRUE(Scheduled("daily"));
}

TEST(AndroidNotificationId, IsAStable32BitHashOfTheTextId) {
    // FNV-1a of the text: the same number on every run and device, distinct for the game's ids.
    EXPECT_EQ(AndroidNotification::IdFor(""), static_cast<int>(2166136261u));
    // Both expected values exceed the largest int, so the cast turns them negative: 2166136261
    // becomes -2128831035. That is also the hash's starting value, which empty text leaves
    // unchanged.
    EXPECT_EQ(AndroidNotification::IdFor("a"), static_cast<int>(0xe40c292cu));
    std::map<int, std::string> seen;
    for (const std::string base : {"openingGoh", "closingGoh"})
        for (int gate = 0; gate < 200; ++gate) {
            // emplace reports false when the number is already taken. The map is shared with the
            // loop below, so the fixed ids are checked against these 400 as well as each other.
            const std::string id = base + std::to_string(gate);
            EXPECT_TRUE(seen.emplace(AndroidNotification::IdFor(id), id).second) << id;
        }
    for (const std::string id : {"demonsReady", "manaFull", "daily", "challengeAvailable"})
        EXPECT_TRUE(seen.emplace(AndroidNotification::IdFor(id), id).second) << id;
}

}  // namespace
}  // namespace Gameplay
