// The progression screens on the whole game: challenge cards and their claims, the trophy road
// and its claims, the player's statistics — driven by taps, paid by the embedded backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/Numbers.h"
#include "data/records/DateSerializer.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/PlayerManager.h"
#include "progression/challenges/ChallengeBase.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/notifications/AndroidNotification.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "progression/trophyroad/TrophyRoadMilestone.h"
#include "apps/umbrak/CoreManagers.h"
#include "tests/ui/progression/ScreensGameFixture.h"
#include "ui/progression/ChallengeCard.h"
#include "ui/progression/PlayerProgressBar.h"
#include "ui/progression/PlayerScreen.h"
#include "ui/progression/ScrollRectAutoScroll.h"
#include "ui/progression/TrophyRoadCard.h"
#include "ui/progression/TrophyRoadPanel.h"
#include "ui/progression/TrophyRoadRewardButton.h"
#include "ui/progression/UIDailyChest.h"
#include "ui/progression/UIExperienceScreen.h"
#include "economy/chests/DailyChestManager.h"
#include "ui/screens/UtilityButton.h"

namespace {

using Utility::DateTime;

// --- the cards' arithmetic -----------------------------------------------------------------

TEST(ChallengeCardText, PercentagesAreTruncatedSoOnlyAFullCountReadsComplete) {
    struct Case {
        float progress;
        const char* shown;
    };
    // The value is scaled to 100 and cut, not rounded: 0.9999 becomes 99.99 and reads 99%.
    // Rounding would show 100% on a card whose claim is still refused.
    const Case cases[] = {{0, "0%"}, {0.5f, "50%"}, {0.995f, "99%"}, {0.9999f, "99%"}, {1, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(UI::ChallengeCard::PercentageFor(c.progress), c.shown) << c.progress;
}

TEST(ChallengeCardText, EachEmptySlotWaitsOneMoreIntervalThanTheSlotBefore) {
    const DateTime last = DateTime(2026, 3, 1, 12, 0, 0);
    struct Case {
        int slot;
        size_t active;
        int intervals;
    };
    // The wait is slot minus active challenges plus one, in intervals, and at least one. Slot 2
    // with one active gives 2 - 1 + 1 = 2 intervals, or 960 minutes. Slot 0 with two active would
    // give -1 and is held at 1, so a date never falls on or before the last challenge.
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {2, 1, 2}, {2, 2, 1}, {1, 1, 1}, {0, 2, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(UI::ChallengeCard::NextChallengeDate(last, 480, c.slot, c.active), last.AddMinutes(480.0 * c.intervals))
            << "slot " << c.slot << " with " << c.active << " active";
}

TEST(ChallengeCardText, TheCountdownRoundsTheMinuteUnderWayUp) {
    struct Case {
        double minutes;
        int hours, shownMinutes;
    };
    // The whole minutes are counted and the one under way is added: 125.5 becomes 126, shown as 2
    // hours 6, and 59.2 becomes 60, which carries over to 1 hour 0. An exact 60 therefore reads 1
    // hour 1, and a time already past reads 0 and 0 instead of a negative count.
    const Case cases[] = {{-5, 0, 0}, {0, 0, 1}, {0.5, 0, 1}, {59.2, 1, 0}, {60, 1, 1}, {479.99, 8, 0}, {125.5, 2, 6}};
    for (const Case& c : cases) {
        int hours = -1, minutes = -1;
        UI::ChallengeCard::CountdownParts(c.minutes, hours, minutes);
        EXPECT_EQ(hours, c.hours) << c.minutes;
        EXPECT_EQ(minutes, c.shownMinutes) << c.minutes;
    }
}

TEST(TrophyRoadCardFill, TheBarRunsFromTheLevelBelowToThisOne) {
    struct Case {
        int xp, lower, upper;
        float fill;
    };
    // The fill is the part of the span covered, held between 0 and 1: 150 between 100 and 300 is
    // 50 / 200 = 0.25. When both bounds are equal there is no span to divide by, and the bar
    // counts as full.
    const Case cases[] = {{0, 0, 100, 0}, {50, 0, 100, 0.5f}, {150, 100, 300, 0.25f}, {400, 100, 300, 1},
                          {20, 100, 300, 0}, {5, 5, 5, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UI::TrophyRoadCard::Fill(c.xp, c.lower, c.upper), c.fill) << c.xp;
}

TEST(PlayerProgressBarFill, TheBarRunsFromTheLevelReachedToTheNextLevel) {
    const std::vector<int> tiers = {100, 250, 450};
    struct Case {
        int level, xp, next;
        float fill;
    };
    // The lower bound comes from the tiers: 0 at level 0, otherwise the tier that opened the
    // level. Level 1 with 175 XP is (175 - 100) / (250 - 100) = 0.5. At level 3 the lower bound
    // and the next level are both 450, so the bar stays full however much XP is added.
    const Case cases[] = {{0, 0, 100, 0}, {0, 25, 100, 0.25f}, {1, 100, 250, 0}, {1, 175, 250, 0.5f},
                          {2, 450, 450, 1}, {3, 500, 450, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UI::PlayerProgressBar::FillFor(c.level, c.xp, c.next, tiers), c.fill) << c.level << " " << c.xp;
}

TEST(TrophyRoadAutoScroll, TheGlideEndsAtTheFirstUnclaimedCard) {
    struct Case {
        int firstUnclaimed, level;
        float end;
    };
    // A road of 17 cards: 16 steps.
    const Case cases[] = {{1, 0, 0}, {5, 7, 4.0f / 16}, {17, 20, 1}, {18, 1, 0}, {18, 9, 8.0f / 16}, {18, 40, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UI::ScrollRectAutoScroll::TrophyRoadEndingPoint(c.firstUnclaimed, c.level, 17), c.end)
            << c.firstUnclaimed << " / " << c.level;
}

// --- on the whole game ---------------------------------------------------------------------

class ProgressionScreensTest : public ScreensGameTesting::ScreensGameFixture {
protected:
    Gameplay::ChallengeManager& Challenges() { return *game->Parts().Challenges; }
    Gameplay::PlayerManager& Player() { return game->Parts().Managers->Player(); }

    // Replaces the player's challenges with `saved`, the last one handed out now (so no new one
    // comes during the test).
    void SetChallenges(const std::vector<InGameData::ChallengeData>& saved) {
        // This is a copy, so the loop below does not walk the very list that RemoveChallenge is
        // shortening.
        const auto current = Challenges().Challenges();
        for (const auto& challenge : current) Challenges().RemoveChallenge(*challenge);
        InGameData::ChallengeManagerData data;
        data.lastChallengeDate = InGameData::DateSerializer::DateToString(Gameplay::GameTurnManager::CurrentDate());
        data.challenges = saved;
        // The manager gets its own pool back, so the saved ids are looked up among the challenges
        // the game already runs with.
        Challenges().LoadData(Challenges().challengePool(), data);
        // A short run gives the manager and the cards turns of the game to take up the new list
        // before a test reads them.
        ASSERT_TRUE(game->RunFor(0.2));
    }
    // `minutesAgo` moves the start into the past, which is how a test gets a challenge that is
    // partly or wholly out of time without playing through it.
    static InGameData::ChallengeData Saved(int id, int count, double minutesAgo = 0) {
        InGameData::ChallengeData data;
        data.ChallengeId = id;
        data.Rarity = 0;
        data.Count = count;
        data.StartDate =
            InGameData::DateSerializer::DateToString(Gameplay::GameTurnManager::CurrentDate().AddMinutes(-minutesAgo));
        return data;
    }
    // Plays on into the game clock's next minute, to its first turn after the minute's start.
    // Challenge dates are kept to the minute, so challenges handed out right after this are
    // read within the minute they are dated, and a second call shows the countdowns as they
    // turn over. On the minute's very first instant a countdown still reads the minute that
    // just ended whole (nothing of the new one is under way yet); the turn after shows it.
    void RunIntoTheNextMinute() {
        // The minute is compared for inequality, not for being greater, so the step from minute 59
        // to minute 0 counts as well. The longest wait is from second 0 of one minute to second 1
        // of the next, 61 seconds, which the limit of 62 just covers.
        const int minute = Gameplay::GameTurnManager::CurrentDate().Minute();
        ASSERT_TRUE(game->RunUntil(
            [&] {
                const Utility::DateTime now = Gameplay::GameTurnManager::CurrentDate();
                return now.Minute() != minute && now.Second() >= 1;
            },
            62));
    }
    // Slots count from 0 as in the manager's list, while the card objects are named from 1: slot 0
    // is ChallengeCard1.
    UI::ChallengeCard& Card(int slot) {
        auto* card = Find<UI::ChallengeCard>("ChallengeCard" + std::to_string(slot + 1));
        EXPECT_NE(card, nullptr);
        return *card;
    }
    // Expected texts are looked up by key, so these checks hold whatever wording the localization
    // gives.
    static std::string Text(const char* key) { return Localization::LocalizationReference::GetString(key); }

    UI::UIExperienceScreen& Experience() { return *game->App().Scenes().FindObjectOfType<UI::UIExperienceScreen>(true); }
    // Taps the experience sequence away once its bar has filled.
    void DismissExperience() {
        ASSERT_TRUE(game->RunUntil(
            [&] {
                // Returns at once when nothing is playing, so calling this after any XP gain does
                // no harm. The tap's result is ignored on purpose: while the button takes no taps
                // the attempt fails and the next turn tries again. The 0 is the widget index, not
                // a time.
                if (!Experience().IsPlaying()) return true;
                Tap("ButtonCloseExperience", 0);
                return !Experience().IsPlaying();
            },
            30));
    }
};

// Challenge 1 of the shipped pool: kill 1 000 000 people (rarity 0), 10 experience.
TEST_F(ProgressionScreensTest, ACardClaimsOnlyAFinishedChallengeAndTheNextOneMovesUp) {
    StartGame();
    // A failed ASSERT inside StartGame only leaves StartGame. Without this check the test would go
    // on with a game that may have no screens.
    ASSERT_FALSE(HasFatalFailure());
    // Both entries are the same challenge with different counts: 995 000 of 1 000 000 is 0.995 and
    // must read 99%, the other is exactly full.
    SetChallenges({Saved(1, 995000), Saved(1, 1000000)});
    ASSERT_TRUE(Tap("ButtonChallenges"));
    ASSERT_EQ(Manager()->Top()->Object().Name(), "UIChallengesScreen");

    UI::ChallengeCard& first = Card(0);
    UI::ChallengeCard& second = Card(1);
    UI::ChallengeCard& third = Card(2);
    EXPECT_EQ(first.percentageText->GetText(), "99%");
    EXPECT_EQ(first.titleText->GetText(), Text("challenge_1_title"));
    EXPECT_FALSE(first.utilityButton->IsInteractable());
    EXPECT_EQ(first.claimBackground->Sprite(), "button_disabled");
    // `_Q_` is the mark in the text that the quantity replaces; the number put there is grouped
    // with thin spaces (U+2009), not ordinary ones.
    EXPECT_EQ(first.descriptionText->GetText().find("_Q_"), std::string::npos);
    EXPECT_NE(first.descriptionText->GetText().find("1\u2009000\u2009000"), std::string::npos)
        << first.descriptionText->GetText();
    EXPECT_EQ(first.xpReward->GetText(), "XP 10");
    EXPECT_EQ(second.percentageText->GetText(), "100%");
    EXPECT_EQ(second.titleText->GetText(), Text(UI::ChallengeCard::ClaimTitleKey));
    EXPECT_TRUE(second.utilityButton->IsInteractable());
    // This challenge shows no time panel, unlike challenge 8 in the next test, which has a time
    // limit.
    EXPECT_FALSE(first.timePanel->ActiveSelf());
    EXPECT_TRUE(third.inactivePanel->ActiveInHierarchy());
    EXPECT_FALSE(third.activePanel->ActiveSelf());

    // The unfinished one refuses a claim, whatever calls it.
    const int xp = Player().PlayerXP();
    // Called directly, past the disabled button, so it is the claim itself that has to refuse. The
    // two seconds that follow leave time for a payment to arrive, if one had been asked for.
    first.ClaimReward();
    ASSERT_TRUE(game->RunFor(2));
    EXPECT_EQ(Player().PlayerXP(), xp);
    ASSERT_EQ(Challenges().Challenges().size(), 2u);

    // The finished one pays its experience and leaves; the other moves into the first slot.
    ASSERT_TRUE(Tap("ButtonClaimChallenge"));
    // The claim is settled while the game runs on, so the test waits for the challenge to leave
    // the list. By then the experience must already be paid, as the next check reads it without
    // another turn.
    ASSERT_TRUE(game->RunUntil([&] { return Challenges().Challenges().size() == 1; }, 10));
    EXPECT_EQ(Player().PlayerXP(), xp + 10);
    DismissExperience();
    // The card objects stay where they are and only the challenge they show changes, so `first` is
    // still valid and now holds the one remaining entry.
    EXPECT_EQ(first.Challenge(), Challenges().Challenges()[0].get());
    EXPECT_EQ(first.percentageText->GetText(), "99%");
    EXPECT_TRUE(second.inactivePanel->ActiveInHierarchy());
    // The first card is still on screen with its button disabled, so this also shows that the
    // widget query passes over controls that take no taps. That is why the earlier tap, given no
    // index, reached the second card.
    EXPECT_FALSE(CanTap("ButtonClaimChallenge"));
}

// Challenge 8: kill 300 000 people within 240 minutes.
TEST_F(ProgressionScreensTest, AnExpiredChallengeGoesUnlessItIsFinished) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    RunIntoTheNextMinute();
    ASSERT_FALSE(HasFatalFailure());
    // Against a limit of 240 minutes, the first two started 300 minutes ago and are out of time:
    // the unfinished one is dropped, the full one kept. The third has 240 - 60 = 180 minutes left.
    // Two remain, and the finished one moves to index 0.
    SetChallenges({Saved(8, 1000, 300), Saved(8, 300000, 300), Saved(8, 0, 60)});
    ASSERT_TRUE(Tap("ButtonChallenges"));
    ASSERT_TRUE(game->RunFor(0.5));

    ASSERT_EQ(Challenges().Challenges().size(), 2u);
    EXPECT_TRUE(Challenges().Challenges()[0]->IsComplete());
    UI::ChallengeCard& finished = Card(0);
    EXPECT_EQ(finished.percentageText->GetText(), "100%");
    EXPECT_TRUE(finished.timePanel->ActiveSelf());
    EXPECT_TRUE(finished.utilityButton->IsInteractable());

    // Still running: three hours of four left (the minute under way counts whole), one minute
    // less as soon as the clock enters the next minute.
    UI::ChallengeCard& running = Card(1);
    // The order matters, since the clock only runs forward: 180 is read in the minute the
    // challenges were dated, 179 after the next minute has begun.
    for (const int expected : {180, 179}) {
        if (expected == 179) {
            RunIntoTheNextMinute();
            ASSERT_FALSE(HasFatalFailure());
        }
        // The manager's count is checked before the label, so a failure tells whether the time or
        // its display is off.
        const int left = Challenges().Challenges()[1]->MinutesLeft(Gameplay::GameTurnManager::CurrentDate());
        EXPECT_EQ(left, expected);
        const Localization::TextArgs args{Localization::Numbers::DisplayTimeShort(expected)};
        EXPECT_EQ(running.timeLeftText->GetText(),
                  Localization::LocalizationReference::GetString(UI::ChallengeCard::TimeLeftKey, args))
            << Gameplay::GameTurnManager::CurrentDate().ToString();
    }
    EXPECT_EQ(Challenges().Challenges().size(), 2u);
}

// With no challenge at all each empty slot waits one interval more than the one before, and
// the phone is told when the next challenge comes. The countdowns read whole intervals in the
// minute the last challenge is dated, and lose their minute the moment the next one begins.
TEST_F(ProgressionScreensTest, EmptySlotsCountDownToTheirChallengeAndTheNextOneIsAnnounced) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    RunIntoTheNextMinute();
    ASSERT_FALSE(HasFatalFailure());
    SetChallenges({});
    ASSERT_TRUE(Tap("ButtonChallenges"));
    struct Shown {
        const char* hours[3];
        const char* minutes;
    };
    // With the last challenge dated 12:05, slot 0 waits until 20:05. At 12:05:02 that is just
    // under 480 minutes, which rounds up to 8 hours 0; at 12:06:01 it is just under 479, shown as
    // 7 hours 59. The other slots add 8 hours each.
    const Shown phases[] = {{{"8", "16", "24"}, "0"}, {{"7", "15", "23"}, "59"}};
    for (const Shown& shown : phases) {
        // The loop holds its elements by reference, so comparing addresses singles out the first
        // phase, which must be read before the clock moves on.
        if (&shown != &phases[0]) {
            RunIntoTheNextMinute();
            ASSERT_FALSE(HasFatalFailure());
        }
        for (int slot = 0; slot < 3; ++slot) {
            UI::ChallengeCard& card = Card(slot);
            EXPECT_TRUE(card.inactivePanel->ActiveInHierarchy()) << slot;
            const Localization::TextArgs args{shown.hours[slot], shown.minutes};
            EXPECT_EQ(card.timeUntilAvailableText->GetText(),
                      Localization::LocalizationReference::GetString(UI::ChallengeCard::NextChallengeKey, args))
                << "slot " << slot << " at " << Gameplay::GameTurnManager::CurrentDate().ToString();
        }
    }
    // The scheduler keeps notifications under a number, so the card's text id is turned into the
    // same number to find its entry.
    const int id = Gameplay::AndroidNotification::IdFor(UI::ChallengeCard::NotificationId);
    bool announced = false;
    for (const auto& scheduled : game->Services().LocalNotifications().Scheduled())
        if (scheduled.Id == id) {
            announced = true;
            // Measured from the last challenge's date and not from now, so the time played so far
            // does not matter. The tolerance is one second, written in minutes.
            const double minutes = (scheduled.FireTime - Challenges().lastChallengeDate()).TotalMinutes();
            EXPECT_NEAR(minutes, Challenges().minutesBetweenChallenges(), 1.0 / 60);
        }
    EXPECT_TRUE(announced);
}

TEST_F(ProgressionScreensTest, TheTrophyRoadClaimsFromTheMilestonesLevelOnOnce) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Gameplay::TrophyRoadManager& road = *game->Parts().TrophyRoad;
    ASSERT_TRUE(road.IsSetUp());
    // The checks below need a player under the first milestone's level.
    ASSERT_EQ(Player().PlayerLevel(), 0);
    ASSERT_TRUE(Tap("ButtonTrophyRoad"));

    auto* panel = game->App().Scenes().FindObjectOfType<UI::TrophyRoadPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ShownCards(), static_cast<int>(road.Milestones().size()));
    auto* card = Find<UI::TrophyRoadCard>("TrophyRoadCard1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->MilestoneLevel(), 1);
    EXPECT_EQ(card->levelText->GetText(), "1");
    EXPECT_GT(card->rewardButton->ShownIcons(), 0);
    EXPECT_EQ(card->rewardButton->rewardClaimText->GetText(), Text("word_nextReward"));
    // The indicator marks the card of the level to reach next, so it sits on card 1 at level 0 and
    // moves to card 2 once level 1 is reached.
    EXPECT_TRUE(card->positionIndicator->ActiveSelf());

    // Below the milestone's level: no control, and a claim asked anyway buys nothing.
    EXPECT_FALSE(card->rewardButton->IsInteractable());
    EXPECT_FALSE(card->rewardButton->actionIcon->Object().ActiveSelf());
    // Again called past the disabled button: the level has to be checked by the claim, not just by
    // the control.
    card->ClaimReward();
    ASSERT_TRUE(game->RunFor(2));
    EXPECT_FALSE(road.Milestones()[0].Claimed());

    // At level 1 the first milestone is there to take, once.
    Player().AddXP(Player().levelXPTires()[0] - Player().PlayerXP());
    // AddXP takes a gain, not a total, so the XP already held was subtracted. Landing exactly on
    // the first tier is enough for level 1.
    ASSERT_EQ(Player().PlayerLevel(), 1);
    DismissExperience();
    EXPECT_TRUE(card->rewardButton->IsInteractable());
    EXPECT_TRUE(card->rewardButton->actionIcon->Object().ActiveSelf());
    EXPECT_FALSE(card->positionIndicator->ActiveSelf());
    auto* next = Find<UI::TrophyRoadCard>("TrophyRoadCard2");
    EXPECT_TRUE(next->positionIndicator->ActiveSelf());
    EXPECT_EQ(next->rewardButton->rewardClaimText->GetText(), Text("word_nextReward"));
    ASSERT_TRUE(Tap("TrophyRoadRewardButton"));
    // The milestone is marked as claimed only once the claim has gone through; the short run after
    // it lets the card show its new state.
    ASSERT_TRUE(game->RunUntil([&] { return road.Milestones()[0].Claimed(); }, 10));
    ASSERT_TRUE(game->RunFor(0.2));
    EXPECT_TRUE(card->rewardButton->claimedIcon->Object().ActiveSelf());
    EXPECT_FALSE(card->rewardButton->IsInteractable());
    // Claiming the first milestone does not open the second, whose level the player has not
    // reached.
    EXPECT_FALSE(next->rewardButton->IsInteractable());
}

TEST(ExperienceBar, TheTextCountsFromTheLevelReachedToTheNext) {
    const std::vector<int> tiers = {100, 250, 450};
    struct Case {
        int level;
        float fill;
        const char* text;
    };
    // The shown XP is the lower bound plus the fill's share of the span, rounded to the nearest:
    // 100 + 0.333 * 150 = 149.95 reads 150, where cutting it would read 149. Past the last tier
    // the text stays at 450/450.
    const Case cases[] = {{0, 0, "0/100"}, {0, 0.5f, "50/100"}, {1, 0, "100/250"}, {1, 0.333f, "150/250"},
                          {2, 1, "450/450"}, {3, 1, "450/450"}};
    for (const Case& c : cases) {
        int lower = 0, upper = 0;
        UI::UIExperienceScreen::Bounds(tiers, c.level, lower, upper);
        EXPECT_EQ(UI::UIExperienceScreen::XpTextAt(c.fill, lower, upper), c.text) << c.level << " " << c.fill;
    }
}

TEST_F(ProgressionScreensTest, TwoLevelsFillTheBarToTheTopTwiceAndTheSequenceWaitsForATap) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    UI::UIExperienceScreen& sequence = Experience();
    const auto& tiers = Player().levelXPTires();
    ASSERT_EQ(Player().PlayerLevel(), 0);
    // The counter is compared with its value at this point, so level-ups shown earlier would not
    // upset the test.
    const int shownBefore = sequence.LevelUpsShown();

    // Within one level: no level-up.
    Player().AddXP(tiers[0] / 2 - Player().PlayerXP());
    // No turn of the game has run since the XP was added, so the sequence has to start within
    // AddXP itself.
    ASSERT_TRUE(sequence.IsPlaying());
    EXPECT_TRUE(sequence.screen->ActiveSelf());
    DismissExperience();
    EXPECT_EQ(sequence.LevelUpsShown(), shownBefore);
    EXPECT_FALSE(sequence.screen->ActiveSelf());

    // Halfway between the second and third tiers, so the player ends at level 2 with a part-filled
    // bar. With tiers of 100, 250 and 450 this would be 250 + 200 / 2 = 350.
    const int target = tiers[1] + (tiers[2] - tiers[1]) / 2;
    Player().AddXP(target - Player().PlayerXP());
    ASSERT_EQ(Player().PlayerLevel(), 2);
    // The player is already at level 2, but the sequence starts from the level shown before and
    // counts up as the bar fills.
    EXPECT_EQ(sequence.levelText->GetText(), "0");
    // The entrance, a second per full bar, then it waits.
    ASSERT_TRUE(game->RunFor(sequence.entranceDelay + 3.5));
    // The bar starts half full, fills that half, then a whole bar, then half of the third: about
    // two seconds of filling, well inside the 3.5 allowed after the entrance.
    EXPECT_EQ(sequence.LevelUpsShown(), shownBefore + 2);
    EXPECT_EQ(sequence.levelText->GetText(), "2");
    EXPECT_EQ(sequence.xpText->GetText(), std::to_string(target) + "/" + std::to_string(tiers[2]));
    // Five more seconds without a tap show that the sequence does not close by itself.
    ASSERT_TRUE(game->RunFor(5));
    EXPECT_TRUE(sequence.IsPlaying());
    EXPECT_TRUE(sequence.screen->ActiveSelf());
    ASSERT_TRUE(Tap("ButtonCloseExperience"));
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_FALSE(sequence.screen->ActiveSelf());
}

TEST_F(ProgressionScreensTest, ThePlayerScreenFollowsTheStatistics) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Tap("ButtonPlayer"));
    auto* screen = game->App().Scenes().FindObjectOfType<UI::PlayerScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->levelText->GetText(), std::to_string(Player().PlayerLevel()));
    EXPECT_EQ(screen->demonsUsed->GetText(), std::to_string(game->Parts().DataManager->GetDemonsUsed()));

    // The daily chest of a new player: no summons yet, locked, counting down to tomorrow.
    auto* chest = game->App().Scenes().FindObjectOfType<UI::UIDailyChest>();
    ASSERT_NE(chest, nullptr);
    const Economy::DailyChestManager& chests = *game->Parts().DailyChest;
    // Compared with the chest's own text, so the check does not depend on how many summons the
    // chest asks for.
    EXPECT_EQ(chest->summonsCountText->GetText(), chests.Chest().ProgressText());
    EXPECT_FALSE(chest->SummonsCompleted());
    EXPECT_TRUE(chest->lockedChest->ActiveSelf());
    EXPECT_FALSE(chest->openChest->ActiveSelf());
    EXPECT_FALSE(chest->exclamationIcon->ActiveSelf());
    EXPECT_FALSE(CanTap("ButtonOpenChest"));
    // Whether the waiting time is over depends on the clock, so the frame is checked against the
    // chest's own answer, and the countdown text only when there is one.
    EXPECT_EQ(chest->frameNextRewardIn->ActiveSelf(), !chest->WaitTimeCompleted());
    if (!chest->WaitTimeCompleted()) {
        // The label may hold more words around the time, so the time is searched for within it.
        EXPECT_NE(chest->timeUntilNextReward->GetText().find(chests.TimeToNextDayText()), std::string::npos)
            << chest->timeUntilNextReward->GetText();
    }

    // One XP past the second tier: level 2 with a bar that has barely begun.
    Player().AddXP(Player().levelXPTires()[1] + 1 - Player().PlayerXP());
    DismissExperience();
    // The player screen has stayed open since the tap, so its label has to follow the new level
    // without being opened again.
    EXPECT_EQ(screen->levelText->GetText(), "2");
    auto* bar = game->App().Scenes().FindObjectOfType<UI::PlayerProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->xpText->GetText(), std::to_string(Player().PlayerXP()) + " / " + std::to_string(Player().NextLevelXP()));
    // Together these two checks show that the bar counts from the level reached and not from zero.
    // With tiers of 100, 250 and 450, 251 XP gives 1 / 200 = 0.005, while 251 / 450 would be above
    // one half.
    EXPECT_GT(bar->xpFill->FillAmount(), 0);
    EXPECT_LT(bar->xpFill->FillAmount(), 0.5f);
    EXPECT_EQ(screen->soulsCollected->GetText(),
              Localization::Numbers::DisplayWithSimpleSpaces(static_cast<double>(Player().SoulsCollected())));
}

}  // namespace
