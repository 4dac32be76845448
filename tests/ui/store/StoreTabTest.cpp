// A store tab filled from a list of entries, on the headless screens without a backend: which
// entries get a card and of which kind, and the day a purchase counts for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/localization/LocalizationText.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStoreScreen.h"
#include "ui/store/StoreCard.h"
#include "ui/store/StoreDealsCountdown.h"
#include "ui/store/StoreScreenContents.h"
#include "ui/store/StoreTab.h"

namespace {

// Fills a store tab from hand-made entries and checks the cards it builds, then the rule for a
// purchase's day and the text of the deals countdown. The fixture takes the Chests tab straight
// from the loaded scene and turns its cards into "id:kind" strings, so a whole page compares as
// one list. The day rule is called with fixed dates. The countdown is first refreshed by hand with
// given times, then left to the running screens and the game clock.
Economy::StoreCatalogItem Entry(const std::string& id, const std::string& itemClass) {
    Economy::StoreCatalogItem entry;
    InGameData::CatalogItem catalog;
    catalog.ItemId = id;
    catalog.ItemClass = itemClass;
    catalog.DisplayName = "item_" + id + "_name";
    entry.catalogItem = catalog;
    InGameData::StoreItem store;
    store.ItemId = id;
    store.VirtualCurrencyPrices["GO"] = 100;
    entry.storeItem = store;
    return entry;
}

class StoreTabTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadUIScene();
        auto* contents = app.Scenes().FindObjectOfType<UI::Detail::StoreScreenContents>(true);
        ASSERT_NE(contents, nullptr);
        tab = contents->Tab(UI::StoreTabs::Chests);
        ASSERT_NE(tab, nullptr);
    }

    std::vector<std::string> Cards() const {
        std::vector<std::string> kinds;
        for (auto* card : tab->StoreCards()) {
            // The first matching type wins, so a subclass has to be tested before its base. A card
            // of another type becomes "?", which no case expects.
            const char* kind = dynamic_cast<UI::Detail::StoreDemonCard*>(card)    ? "demon"
                               : dynamic_cast<UI::Detail::StoreCardBundle*>(card) ? "bundle"
                               : dynamic_cast<UI::Detail::StoreCardSingle*>(card) ? "single"
                                                                                  : "?";
            kinds.push_back(card->Item().ItemId + ":" + kind);
        }
        return kinds;
    }

    UI::Detail::StoreTab* tab = nullptr;
    Engine::ScopedLogCapture log;
};

TEST_F(StoreTabTest, EachEntryGetsTheCardOfItsKindAndAnUnhandledOneEndsTheList) {
    struct Case {
        const char* name;
        std::vector<Economy::StoreCatalogItem> entries;
        std::vector<std::string> cards;
        const char* logged;
    };
    // An unhandled entry drops everything after it, not just itself: in the second case go_2 is an
    // ordinary resource but gets no card because trophyroad_1 stands before it. With the unhandled
    // entry first, the page stays empty.
    const std::vector<Case> cases = {
        {"every kind",
         {Entry("go_0", "Resource"), Entry("chest_1_0", "Chest"), Entry("dailychest_0_0", "DailyChest"),
          Entry("bundle_a", "CustomBundle"), Entry("demoncard_1", "DemonCard"), Entry("demonpack_1", "DemonPack")},
         {"go_0:single", "chest_1_0:single", "dailychest_0_0:single", "bundle_a:bundle", "demoncard_1:demon",
          "demonpack_1:demon"},
         nullptr},
        {"a trophy-road item third",
         {Entry("go_0", "Resource"), Entry("go_1", "Resource"), Entry("trophyroad_1", "TrophyRoad"),
          Entry("go_2", "Resource")},
         {"go_0:single", "go_1:single"},
         "Unhandled item: trophyroad_1"},
        {"a challenge reward first",
         {Entry("callengereward_0", "Challenge"), Entry("go_0", "Resource")},
         {},
         "Unhandled item: callengereward_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of earlier cases must not count towards this one's expected single message.
        log.Clear();
        tab->SetStoreTabContents(&c.entries);
        driver.RunFor(0.1);
        EXPECT_EQ(Cards(), c.cards);
        if (c.logged != nullptr) {
            EXPECT_EQ(log.CountContaining(c.logged), 1u);
        }
    }
    // Refilled, the old cards are gone from the page; no list leaves the tab as it is.
    tab->SetStoreTabContents(nullptr);
    // The last case already left the page without cards. The child count below also catches card
    // objects from earlier fills that are no longer in the tab's list but still hang under the
    // panel.
    EXPECT_EQ(Cards(), (std::vector<std::string>{}));
    EXPECT_EQ(tab->storeCardsPanel->ChildCount(), 0u);
}

TEST_F(StoreTabTest, APurchaseCountsForTheCalendarDayOfTheGameClock) {
    using Utility::DateTime;
    struct Case {
        DateTime purchase, today;
        bool sameDay;
    };
    // The date decides, not the time elapsed: the first pair is a second short of 24 hours apart
    // and matches, the second only 90 seconds apart and does not. A purchase dated after today
    // does not match either.
    const Case cases[] = {
        {DateTime(2026, 3, 2, 0, 0, 0), DateTime(2026, 3, 2, 23, 59, 59), true},
        {DateTime(2026, 3, 2, 23, 59, 0), DateTime(2026, 3, 3, 0, 0, 30), false},
        {DateTime(2026, 3, 3, 8, 0, 0), DateTime(2026, 3, 2, 8, 0, 0), false},
        {DateTime(), DateTime(2026, 3, 2, 8, 0, 0), false},  // never bought: the zero date
    };
    for (const Case& c : cases) EXPECT_EQ(UI::Detail::StoreTab::BoughtToday(c.purchase, c.today), c.sameDay);
}

TEST_F(StoreTabTest, TheDealsCountdownIsRewrittenOnlyWhenItsMinuteChanges) {
    using Utility::DateTime;
    auto* countdown = app.Scenes().FindObjectOfType<UI::Detail::StoreDealsCountdown>(true);
    ASSERT_NE(countdown, nullptr);
    auto* text = countdown->Object().GetComponent<Engine::UI::Text>();
    countdown->Begin(DateTime(2026, 3, 2, 21, 58, 10));
    EXPECT_EQ(countdown->Midnight(), DateTime(2026, 3, 3, 0, 0, 0));
    EXPECT_EQ(text->GetText(), "New deals in 2h 1m");
    struct Case {
        DateTime now;
        bool written;
        const char* shown;
    };
    // The cases run in order, each against the text left by the one before. At 21:58:40 there are
    // 2h 1m 20s left, still 2h 1m, so nothing is written; at 21:59:10 only 2h 0m 50s, and the zero
    // minutes are left out. Under a minute the text turns to "now!". The first refresh past
    // midnight writes the same words once more, later ones do not.
    const Case cases[] = {
        {DateTime(2026, 3, 2, 21, 58, 40), false, "New deals in 2h 1m"},
        {DateTime(2026, 3, 2, 21, 59, 10), true, "New deals in 2h"},
        {DateTime(2026, 3, 2, 23, 54, 30), true, "New deals in  5m"},
        {DateTime(2026, 3, 2, 23, 59, 30), true, "New deals now!"},
        {DateTime(2026, 3, 3, 0, 0, 30), true, "New deals now!"},
        {DateTime(2026, 3, 3, 8, 0, 0), false, "New deals now!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdown->Refresh(c.now), c.written) << c.shown;
        EXPECT_EQ(text->GetText(), c.shown);
    }

    // Shown again (its tab opened on a visit to the store), it says the time, not its bare key.
    Gameplay::GameTurnManager::StartingTime =
        DateTime(2026, 3, 2, 22, 30, 0).AddSeconds(-Engine::Time::RealtimeSinceStartup());
    // The clock was set back by the time already run, so it reads 22:30:00 here, 1h 30m before
    // midnight.
    countdown->Begin(Gameplay::GameTurnManager::CurrentDate());
    auto* manager = Manager();
    manager->SetStoreScreen(manager->storeScreen, UI::StoreTabs::DailyDeal);
    driver.RunFor(0.5);
    // Leaving the tab and coming back hides the countdown and shows it again, which is the case
    // under test.
    ASSERT_TRUE(Tap("ButtonTabChests"));
    ASSERT_TRUE(Tap("ButtonTabDailyDeal"));
    ASSERT_TRUE(countdown->Object().ActiveInHierarchy());
    // Only the start of the text is compared: the clock keeps running, and any reading from 1h 29m
    // down to 1h 20m passes.
    EXPECT_EQ(text->GetText().rfind("New deals in 1h 2", 0), 0u) << text->GetText();
    // Its LocalizationText puts the bare key back (a language's texts arriving): written again.
    countdown->Object().GetComponent<Localization::LocalizationText>()->SetKeyAndUpdate("store_newDealsIn");
    // Too little time passes here to count on a new minute, so the countdown has to notice that
    // its text was replaced.
    driver.RunFor(0.2);
    EXPECT_EQ(text->GetText().rfind("New deals in 1h 2", 0), 0u) << text->GetText();
}

}  // namespace
