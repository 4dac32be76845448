// The "while you were away" summary on the whole game: a run, then the next start after a
// replayed day sums the absence up from the replay's events (checked against the event hub's
// own count), offers the gate that needs the player, and a short absence says nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/Numbers.h"
#include "accounts/localization/TextFormat.h"
#include "apps/umbrak/CoreManagers.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Text.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "progression/PlayerManager.h"
#include "tests/ui/mapscreen/MapScreenGame.h"
#include "ui/away/AwayEventGatherer.h"
#include "ui/away/AwayPopup.h"
#include "ui/mapscreen/GoHButtonManager.h"
#include "ui/screens/UIGoHCard.h"

namespace MapScreenTesting {
namespace {

using Gameplay::GameTurnManager;
using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHState;
using Utility::DateTime;

class AwayTest : public MapScreenGame {
protected:
    void SetUp() override {
        closeAway = false;
        onBuild = [this](UmbrakGame::MainSceneParts& parts) {
            // The replay's kills per gate, as the hub reports them.
            replayKills.clear();
            buttonsAtReplayEnd = -1;
            parts.Managers->GameplayEvents().OnDemonAttacked.Add([this](const OnDemonAttackInfo& info) {
                if (GameTurnManager::GameClockState == Gameplay::GameClockStates::fastforward && info.goh != nullptr)
                    replayKills[info.goh->Id()] += info.kills;
            });
            GameTurnManager::OnFastForwardFinish.Add(
                [this] { buttonsAtReplayEnd = static_cast<int>(map.buttons->GoHButtons().size()); });
        };
    }
    // A first run with three demons in gate 1, saved; the next start comes at `back`.
    std::unique_ptr<UmbrakGame::HeadlessGame> AwayUntil(DateTime back) {
        auto game = StartGame(Script(SummonThree));
        EXPECT_FALSE(map.awayPopup->IsShown()) << "a first start has no absence to tell";
        EXPECT_FALSE(map.away->Report().has_value());
        SaveAndEnd(game);
        clock.Set(back);
        game = StartGame();
        return game;
    }
    std::string Localized(UmbrakGame::HeadlessGame& game, const std::string& key, Localization::TextArgs args = {}) {
        return Localization::TextFormat::Format(game.Parts().Localization->GetTextFromKey(key), args);
    }

    std::map<int, int64_t> replayKills;
    int buttonsAtReplayEnd = -1;
};

TEST_F(AwayTest, AReplayedDayIsSummedUpPerGateAndLeadsToTheGateThatNeedsThePlayer) {
    auto game = AwayUntil(DateTime(2026, 12, 24, 13, 0, 0));
    ASSERT_TRUE(map.awayPopup->IsShown());
    // The replay made nothing on the map: buttons come with the live clock.
    EXPECT_EQ(buttonsAtReplayEnd, 0);

    // The report shown was handed over; the popup keeps its gate.
    EXPECT_FALSE(map.away->Report().has_value());
    GoH* first = game->Parts().DataManager->GetGoH(1);
    GoH* second = game->Parts().DataManager->GetGoH(2);
    ASSERT_GT(replayKills[1], 0);
    int64_t total = 0;
    for (const auto& [id, kills] : replayKills) total += kills;

    auto* popup = map.awayPopup;
    const auto shown = [](Localization::LocalizationText* text) {
        return text->Object().GetComponent<Engine::UI::Text>()->GetText();
    };
    using Localization::Numbers;
    EXPECT_EQ(shown(popup->killsText), Localized(*game, "away_kills", {Numbers::DisplayAsShortNumber(double(total))}));
    // Souls are collected one per kill.
    EXPECT_EQ(shown(popup->soulsText), Localized(*game, "away_souls", {Numbers::DisplayAsShortNumber(double(total))}));
    // Three demons for a day wipe gate 1 out: it closed early, its reward waits.
    EXPECT_EQ(first->CurrentPopulation(), 0);
    EXPECT_EQ(first->State(), GoHState::closed);
    ASSERT_TRUE(first->HasRewardsToCollect());
    EXPECT_EQ(shown(popup->gatesText), Localized(*game, "away_gates", {"1", "1"}));
    // Away from the save's last turn (12-23 12:00:40) to 12-24 13:00.
    EXPECT_EQ(shown(popup->durationText), Localized(*game, "away_duration", {"1d 0h"}));
    // So it still has its button, and it comes first in the summary.
    EXPECT_TRUE(map.buttons->HasButton(1));
    ASSERT_TRUE(popup->rows[0].object->ActiveSelf());
    EXPECT_EQ(shown(popup->rows[0].name), Localized(*game, first->MetaData().Name()));
    EXPECT_EQ(shown(popup->rows[0].status), Localized(*game, "away_rewardWaiting"));
    const auto percent = [](int value, int cap) { return std::to_string(cap > 0 ? int64_t(value) * 100 / cap : 0); };
    EXPECT_EQ(shown(popup->rows[0].detail),
              Localized(*game, "away_gateDetail",
                        {Numbers::DisplayAsShortNumber(double(replayKills[1])), percent(first->Corruption(), first->CorruptionCap()),
                         percent(first->Heat(), first->HeatCap())}));
    // Gate 2 opened meanwhile but nothing happened there: no line.
    EXPECT_EQ(second->State(), GoHState::open);
    EXPECT_FALSE(popup->rows[1].object->ActiveSelf());

    EXPECT_EQ(popup->TargetGate(), first);
    ASSERT_TRUE(Tap(*game, "ButtonAwayGoToGate"));
    EXPECT_FALSE(popup->IsShown());
    auto* manager = game->App().Scenes().FindObjectOfType<UI::UIScreenManager>();
    EXPECT_EQ(manager->Top()->Object().Name(), "UIGoHCard");
    EXPECT_EQ(manager->GateOfHellScreen()->CurrentGoH(), first);
    EndGame(game);
}

// Spanish runs about a quarter longer: the summary's and the buttons' texts still fit their
// boxes, at 14 points or more.
TEST_F(AwayTest, TheSpanishTextsFitTheirBoxes) {
    const char* before = std::getenv("LC_ALL");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    auto game = AwayUntil(DateTime(2026, 12, 24, 13, 0, 0));
    ASSERT_TRUE(map.awayPopup->IsShown());
    EXPECT_EQ(map.awayPopup->rows[0].name->Object().GetComponent<Engine::UI::Text>()->GetText(), "Grieta de Ashvale");
    std::vector<Engine::UI::Text*> texts;
    game->App().Scenes().FindObjectsOfType<Engine::UI::Text>(texts, false);
    int checked = 0;
    for (auto* text : texts) {
        if (text->GetText().empty()) continue;
        bool ours = false;
        for (const Engine::GameObject* o = &text->Object(); o != nullptr; o = o->Parent())
            if (o->Name() == "AwayPopup" || o->Name().rfind("ButtonOpenGoH_", 0) == 0) ours = true;
        if (!ours) continue;
        ++checked;
        EXPECT_FALSE(text->Truncated()) << text->GetText();
        EXPECT_GE(text->DrawnFontSize(), 14) << text->GetText();
    }
    EXPECT_GT(checked, 10);
    EndGame(game);
    if (before != nullptr) ::setenv("LC_ALL", saved.c_str(), 1);
    else ::unsetenv("LC_ALL");
}

TEST_F(AwayTest, OnlyAnAbsenceOfMoreThanTenMinutesIsTold) {
    struct Case {
        DateTime back;
        bool told;
    };
    // The save holds the turns up to 12:00:40.
    const Case cases[] = {{DateTime(2026, 12, 23, 12, 5, 0), false}, {DateTime(2026, 12, 23, 12, 12, 0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back.ToString());
        deviceId = "device-" + std::to_string(c.told);
        clock.Set(DateTime(2026, 12, 23, 12, 0, 0));
        auto game = AwayUntil(c.back);
        ASSERT_TRUE(game->RunFor(3));
        EXPECT_EQ(map.awayPopup->IsShown(), c.told);
        if (c.told) {
            ASSERT_TRUE(Tap(*game, "ButtonCloseAway"));
            EXPECT_FALSE(map.awayPopup->IsShown());
            ASSERT_TRUE(game->RunFor(2));
            EXPECT_FALSE(map.awayPopup->IsShown()) << "told once";
        }
        EndGame(game);
    }
}

}  // namespace
}  // namespace MapScreenTesting

namespace MapScreenTesting {
namespace {

// Which gate the summary's one tap leads to: a waiting reward first, then ready demons, then an
// open gate that made kills (the most kills among equals); a gate with nothing to do never.
TEST(AwayReportTest, TheMostUrgentGateIsTheOneWithTheMostToCollect) {
    // Distinct gate identities; the report never looks inside a gate.
    alignas(8) char storage[4] = {};
    GoH* gates[4];
    for (int i = 0; i < 4; ++i) gates[i] = reinterpret_cast<GoH*>(&storage[i]);
    auto line = [&](int gate, GoHState after, int64_t kills, bool reward, int ready) {
        UI::AwayGateLine l;
        l.gate = gates[gate];
        l.before = GoHState::open;
        l.after = after;
        l.kills = kills;
        l.rewardWaiting = reward;
        l.readyDemons = ready;
        return l;
    };
    struct Case {
        const char* what;
        std::vector<UI::AwayGateLine> lines;
        int expected;  // -1: none
    };
    const Case cases[] = {
        {"nothing happened", {line(0, GoHState::open, 0, false, 0), line(1, GoHState::queued, 0, false, 0)}, -1},
        {"kills only: the most kills", {line(0, GoHState::open, 10, false, 0), line(1, GoHState::open, 30, false, 0)}, 1},
        {"ready demons beat kills", {line(0, GoHState::open, 900, false, 0), line(1, GoHState::open, 1, false, 2)}, 1},
        {"a reward beats ready demons",
         {line(0, GoHState::open, 5, false, 3), line(2, GoHState::closed, 0, true, 0)}, 2},
        {"kills in a gate gone are nothing to do", {line(3, GoHState::destroyed, 500, false, 0)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UI::AwayReport report;
        report.gates = c.lines;
        EXPECT_EQ(report.MostUrgentGate(), c.expected < 0 ? nullptr : gates[c.expected]);
    }
}

}  // namespace
}  // namespace MapScreenTesting
