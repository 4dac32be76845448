// The gate buttons on the whole game: which gates get a button as the clock moves through their
// schedule (catch-ups between runs), the player level fixed on each gate, the countdown, a tap
// per gate state, and the kills pop-up at the end of each live turn.
//
// The shipped schedule, as a player's first start at 12-23 12:00 places it (the embedded
// backend shifts it to its first import): gate 1 open from then for
// two days (then closed, destroyed at 12-26 00:00); gate 2 created 12-24 00:00, open 12-24
// 12:00; gate 3 created 12-25 00:00, open 12-25 12:00; gate 4 created 12-26 00:00.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/TextFormat.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/UISystem.h"
#include "ui/map/CameraController.h"
#include "ui/map/MapCoordinates.h"
#include "engine/ui/Text.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "apps/umbrak/CoreManagers.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/ui/mapscreen/MapScreenGame.h"
#include "ui/mapscreen/ButtonOpenGoH.h"
#include "ui/mapscreen/GoHButtonManager.h"
#include "ui/mapscreen/UIGohKillParticleHandler.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIGoHCard.h"

namespace MapScreenTesting {
namespace {

using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHState;
using UI::ButtonOpenGoH;
using Utility::DateTime;

class GoHButtonsTest : public MapScreenGame {
protected:
    // The gates that must have a button now: created, open, or closed with a reward to collect.
    static std::set<int> GatesThatNeedAButton(UmbrakGame::HeadlessGame& game) {
        std::set<int> ids;
        for (GoH* gate : game.Parts().DataManager->GatesOfHell()) {
            const GoHState state = gate->State();
            if (state == GoHState::created || state == GoHState::open ||
                (state == GoHState::closed && gate->HasRewardsToCollect()))
                ids.insert(gate->Id());
        }
        return ids;
    }
    std::set<int> GatesWithAButton() const {
        std::set<int> ids;
        for (const auto& entry : map.buttons->GoHButtons())
            if (entry.button && entry.button->Object().ActiveSelf()) ids.insert(entry.goHId);
        return ids;
    }
    std::string Localized(UmbrakGame::HeadlessGame& game, const std::string& key, const std::string& arg = "") {
        const std::string& text = game.Parts().Localization->GetTextFromKey(key);
        const Localization::TextArgs args{arg};
        return Localization::TextFormat::Format(text, args);
    }
    UI::UIScreenManager* manager() { return Engine::Application::Current()->Scenes().FindObjectOfType<UI::UIScreenManager>(); }
    GoH* Gate(UmbrakGame::HeadlessGame& game, int id) { return game.Parts().DataManager->GetGoH(id); }
};

TEST_F(GoHButtonsTest, ButtonsComeAndGoWithTheGatesStatesAcrossCatchUps) {
    struct Visit {
        DateTime at;
        std::set<int> expected;
    };
    // Every visit after the first follows a catch-up from the previous one's save.
    const Visit visits[] = {
        {DateTime(2026, 12, 23, 12, 0, 0), {1}},
        {DateTime(2026, 12, 24, 1, 0, 0), {1, 2}},
        {DateTime(2026, 12, 25, 13, 0, 0), {2, 3}},
        {DateTime(2026, 12, 26, 2, 0, 0), {2, 3, 4}},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.at.ToString());
        clock.Set(visit.at);
        auto game = StartGame();
        // Gate 1 closed without enough dead for a reward: its button is not made again.
        EXPECT_EQ(GatesThatNeedAButton(*game), visit.expected);
        EXPECT_EQ(GatesWithAButton(), visit.expected);
        for (int id : visit.expected) {
            ButtonOpenGoH* button = map.buttons->ButtonOf(id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Object().Name(), "ButtonOpenGoH_goh_" + std::to_string(id) + "_name");
        }
        // One button per gate however many turns end.
        const size_t made = map.buttons->GoHButtons().size();
        ASSERT_TRUE(game->RunFor(3));
        EXPECT_EQ(map.buttons->GoHButtons().size(), made);
        SaveAndEnd(game);
    }
}

TEST_F(GoHButtonsTest, AFinishedGatesButtonLeavesOnlyOnceThePlayerIsHome) {
    auto game = StartGame();
    SaveAndEnd(game);
    clock.Set(DateTime(2026, 12, 25, 11, 59, 0));
    game = StartGame();
    ButtonOpenGoH* button = map.buttons->ButtonOf(1);
    ASSERT_NE(button, nullptr);
    const size_t made = map.buttons->GoHButtons().size();
    int destroying = 0;
    Gate(*game, 1)->OnDestroyingGoH.Add([&](GoH&) { ++destroying; });
    // Away from the map when the gate closes (12:00): the button waits.
    ASSERT_TRUE(Tap(*game, "ButtonStore"));
    ASSERT_EQ(manager()->Top()->Object().Name(), "UIStoreScreen");
    ASSERT_TRUE(game->RunFor(70));
    // Closed with too few dead for a reward: nothing left to do there.
    EXPECT_EQ(Gate(*game, 1)->State(), GoHState::destroyed);
    EXPECT_FALSE(Gate(*game, 1)->HasRewardsToCollect());
    EXPECT_EQ(destroying, 0);
    EXPECT_TRUE(button->Object().ActiveSelf());
    // Home again: a second later the gate's destroying event, then the exit.
    ASSERT_TRUE(Tap(*game, "HomeButton", 0.2));
    EXPECT_EQ(destroying, 0);
    ASSERT_TRUE(game->RunFor(1.6));
    EXPECT_EQ(destroying, 1);
    ASSERT_TRUE(game->RunFor(2.5));
    EXPECT_TRUE(button->Left());
    EXPECT_FALSE(button->Object().ActiveSelf());
    // The entry stays, so no second button is made for the gate.
    ASSERT_TRUE(game->RunFor(2));
    EXPECT_TRUE(map.buttons->HasButton(1));
    EXPECT_EQ(map.buttons->ButtonOf(1), button);
    EXPECT_EQ(map.buttons->GoHButtons().size(), made);
    EndGame(game);
}

TEST_F(GoHButtonsTest, WhileTheTutorialGuidesAGateOnlyThatGateGetsAButton) {
    auto game = StartGame();
    SaveAndEnd(game);
    clock.Set(DateTime(2026, 12, 24, 1, 0, 0));
    // The tutorial's mode is on before the clock runs: no gate of its own yet, so no button.
    onBuild = [this](UmbrakGame::MainSceneParts&) { map.buttons->FTUEMode = true; };
    game = StartGame();
    EXPECT_TRUE(map.buttons->GoHButtons().empty());
    // It picks the created gate 2 and asks for the buttons: gate 1, open, still gets none.
    map.buttons->FTUEGoH = Gate(*game, 2);
    map.buttons->AddGohsToMap();
    EXPECT_EQ(GatesWithAButton(), (std::set<int>{2}));
    ASSERT_TRUE(game->RunFor(2));
    EXPECT_EQ(GatesWithAButton(), (std::set<int>{2}));
    EndGame(game);
}

TEST_F(GoHButtonsTest, TheTutorialDoneFixesEachSavedGatesLevel) {
    struct Case {
        int ftueCompleted;
        bool expectFixed;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.ftueCompleted);
        // Each case is a new player of its own.
        deviceId = "device-ftue-" + std::to_string(c.ftueCompleted);
        clock.Set(DateTime(2026, 12, 23, 12, 0, 0));
        // A new player's gates were never saved: they keep -1 whatever the setting.
        auto game = StartGame(Script(SummonThree), c.ftueCompleted);
        EXPECT_EQ(Gate(*game, 1)->PlayerLevel(), -1);
        SaveAndEnd(game);

        clock.Set(DateTime(2026, 12, 23, 12, 20, 0));
        game = StartGame(std::nullopt, c.ftueCompleted);
        GoH* gate = Gate(*game, 1);
        const int expected =
            c.expectFixed ? gate->MetaData().Rarity() + game->Parts().DataManager->GetHighestDemonsAverageLevel() : -1;
        EXPECT_EQ(gate->PlayerLevel(), expected);
        // The badge never shows a negative level.
        ButtonOpenGoH* button = map.buttons->ButtonOf(1);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->levelText->GetText(), Localized(*game, "goh_level", std::to_string(std::max(expected, 0))));
        EndGame(game);
    }
}

TEST_F(GoHButtonsTest, TheCountdownAndATapFollowTheGatesState) {
    auto game = StartGame();
    SaveAndEnd(game);
    clock.Set(DateTime(2026, 12, 24, 1, 0, 0));
    game = StartGame();
    ButtonOpenGoH* open = map.buttons->ButtonOf(1);
    ButtonOpenGoH* created = map.buttons->ButtonOf(2);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(game->RunFor(0.1));
    EXPECT_EQ(open->timeText->GetText(),
              Localized(*game, "GoHButton_remaining", Gameplay::GameTurnManager::TimeUntilDateMsg(Gate(*game, 1)->TimeClose(), 2)));
    EXPECT_EQ(created->timeText->GetText(),
              Localized(*game, "GoHButton_starts", Gameplay::GameTurnManager::TimeUntilDateMsg(Gate(*game, 2)->TimeOpen(), 2)));
    EXPECT_NE(open->timeText->GetText().find("1d "), std::string::npos) << open->timeText->GetText();

    // A created gate only says it has not opened yet.
    auto* messages = screens.messages->messagePopup;
    ASSERT_TRUE(Tap(*game, "ButtonOpenGoH_goh_2_name"));
    EXPECT_TRUE(messages->Object().ActiveSelf());
    EXPECT_EQ(messages->messageText->GetText(), Localized(*game, "GoHButton_toMessageManager"));
    auto* manager = game->App().Scenes().FindObjectOfType<UI::UIScreenManager>();
    EXPECT_EQ(manager->ScreenStack().size(), 1u);
    ASSERT_TRUE(Tap(*game, "ButtonCloseMessage"));

    // An open gate opens the gate screen on itself.
    ASSERT_TRUE(Tap(*game, "ButtonOpenGoH_goh_1_name"));
    EXPECT_EQ(manager->Top()->Object().Name(), "UIGoHCard");
    EXPECT_EQ(manager->GateOfHellScreen()->CurrentGoH(), Gate(*game, 1));
    EndGame(game);
}

TEST_F(GoHButtonsTest, AButtonStandsOverItsGatesFirstCellAndAtTheViewsEdgeWhenItIsOutOfView) {
    auto game = StartGame();
    ButtonOpenGoH* button = map.buttons->ButtonOf(1);
    ASSERT_NE(button, nullptr);
    const auto& cell = Gate(*game, 1)->MapZones().front()->CellsCoordinates().front();
    const Engine::UI::Vec2 world = UI::MapCoordinates::CellCenter(cell.x, cell.y);
    Engine::GameObject* ring = button->Object().FindChild("Zoom")->FindChild("Body")->FindChild("Ring");
    auto ringCentre = [&] {
        Engine::UI::UISystem::Instance().LayoutNow();
        const Engine::UI::Rect r = Engine::UI::RectOf(*ring).WorldRect();
        return Engine::UI::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    // Zoomed in over the gate (the controller's y points up): the ring sits on the cell.
    screens.camera->SetZoomQuotient(1);
    screens.camera->SetPosition({world.x, -world.y});
    ASSERT_TRUE(game->RunFor(1));
    const Engine::UI::Vec2 onScreen = screens.camera->camera->WorldToScreen(world);
    ASSERT_GT(onScreen.y, 200) << "the cell is in view, clear of the status strip";
    EXPECT_NEAR(ringCentre().x, onScreen.x, 1.5);
    EXPECT_NEAR(ringCentre().y, onScreen.y, 1.5);
    // Across the map, the gate is out of view: its button waits at the nearest edge.
    screens.camera->SetPosition({-world.x, world.y});
    ASSERT_TRUE(game->RunFor(1));
    const Engine::UI::Vec2 away = screens.camera->camera->WorldToScreen(world);
    ASSERT_LT(away.x, 0);
    EXPECT_NEAR(ringCentre().x, button->viewMargins.left, 1.5);
    EXPECT_GT(ringCentre().y, 0);
    EndGame(game);
}

TEST_F(GoHButtonsTest, ButtonsStandLargerWhenTheMapIsZoomedIn) {
    auto game = StartGame();
    ButtonOpenGoH* button = map.buttons->ButtonOf(1);
    ASSERT_NE(button, nullptr);
    Engine::GameObject* zoom = button->Object().FindChild("Zoom");
    ASSERT_NE(zoom, nullptr);
    struct Case {
        float quotient;
        float scale;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.0f, 0.85f}, Case{0.6f, 1.0f}}) {
        SCOPED_TRACE(c.quotient);
        screens.camera->SetZoomQuotient(c.quotient);
        ASSERT_TRUE(game->RunFor(1));
        EXPECT_NEAR(Engine::UI::RectOf(*zoom).Scale().x, c.scale, 1e-3);
    }
    EndGame(game);
}

TEST_F(GoHButtonsTest, ThePortraitsFollowTheSlotsDemons) {
    // An art folder with the portrait of demon 2 only.
    InGameData::Testing::TempDirectory art;
    std::ofstream(art.Path() / "demon_portrait_2.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    const auto folder = ButtonOpenGoH::ArtFolder;
    ButtonOpenGoH::ArtFolder = art.Path();
    clock.Set(DateTime(2026, 12, 23, 12, 0, 0));
    auto game = StartGame(Script(SummonThree));
    ButtonOpenGoH* button = map.buttons->ButtonOf(1);
    ASSERT_NE(button, nullptr);
    const auto& slots = Gate(*game, 1)->SlotList();
    ASSERT_GE(button->demonTokens.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(slots[i]->CurrentDemon(), nullptr);
        EXPECT_TRUE(button->demonTokens[i]->Object().ActiveSelf());
        const int id = slots[i]->CurrentDemon()->DemonId();
        EXPECT_EQ(button->demonTokens[i]->Sprite(), id == 2 ? "demon_portrait_2" : "demon_silhouette");
    }
    // A slot let go hides its token.
    slots[1]->UnsummonDemon();
    ASSERT_TRUE(game->RunFor(0.1));
    EXPECT_FALSE(button->demonTokens[1]->Object().ActiveSelf());
    EXPECT_TRUE(button->demonTokens[0]->Object().ActiveSelf());
    ButtonOpenGoH::ArtFolder = folder;
    EndGame(game);
}

TEST_F(GoHButtonsTest, TheKillsPopUpShowsEachTurnsKillsOnceAndOnlyTheWatchedGates) {
    clock.Set(DateTime(2026, 12, 23, 12, 0, 0));
    turnSeconds = 3;
    auto game = StartGame(Script(SummonThree));
    ButtonOpenGoH* button = map.buttons->ButtonOf(1);
    ASSERT_NE(button, nullptr);
    auto* popup = button->Object().GetComponent<UI::UIGohKillParticleHandler>();
    ASSERT_NE(popup, nullptr);
    GoH* watched = Gate(*game, 1);

    // What the gate's attacks killed in each turn, as the hub reports them.
    auto& events = game->Parts().Managers->GameplayEvents();
    int turnKills = 0;
    const auto token = events.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        if (info.goh == watched) turnKills += info.kills;
    });
    std::vector<int> perTurn;
    const auto endToken = Gameplay::GameTurnManager::OnTurnEndPhase.Add([&] {
        perTurn.push_back(turnKills);
        turnKills = 0;
    });
    // Another gate's attack is not the watched gate's.
    OnDemonAttackInfo other;
    other.goh = Gate(*game, 2);
    other.kills = 1000;

    ASSERT_TRUE(game->RunUntil([&] { return !popup->Showing(); }, 4));
    ASSERT_TRUE(game->RunUntil([&] { return popup->Showing(); }, 4));
    ASSERT_FALSE(perTurn.empty());
    EXPECT_GT(perTurn.back(), 0);
    EXPECT_EQ(popup->killsCountText->GetText(), std::to_string(perTurn.back()));
    events.RaiseOnDemonAttacked(other);
    EXPECT_EQ(popup->Kills(), 0);
    // Shown for two seconds, then hidden until the next turn's end.
    ASSERT_TRUE(game->RunFor(2.1));
    EXPECT_FALSE(popup->Showing());
    const size_t turns = perTurn.size();
    ASSERT_TRUE(game->RunUntil([&] { return popup->Showing(); }, 4));
    EXPECT_EQ(perTurn.size(), turns + 1);
    EXPECT_EQ(popup->killsCountText->GetText(), std::to_string(perTurn.back()));
    events.OnDemonAttacked.Remove(token);
    Gameplay::GameTurnManager::OnTurnEndPhase.Remove(endToken);
    EndGame(game);
}

TEST_F(GoHButtonsTest, TurnsReplayedAfterAPauseShowNoKills) {
    clock.Set(DateTime(2026, 12, 23, 12, 0, 0));
    auto game = StartGame(Script(SummonThree));
    auto* popup = map.buttons->ButtonOf(1)->Object().GetComponent<UI::UIGohKillParticleHandler>();
    ASSERT_TRUE(game->RunUntil([&] { return !popup->Showing(); }, 3));
    // A minute in the background; the resume replays its sixty turns in one frame.
    game->Parts().Clock->OnApplicationPause(true);
    ASSERT_TRUE(game->RunFor(60));
    EXPECT_FALSE(popup->Showing());
    int replayedKills = 0;
    auto& events = game->Parts().Managers->GameplayEvents();
    const auto token = events.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        if (Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::fastforward) replayedKills += info.kills;
    });
    game->Parts().Clock->OnApplicationPause(false);
    ASSERT_TRUE(game->RunFor(0.01));
    EXPECT_GT(replayedKills, 0);
    EXPECT_FALSE(popup->Showing()) << "the replay shows nothing";
    EXPECT_EQ(popup->Kills(), 0) << "and its kills are not carried into the next live turn";
    events.OnDemonAttacked.Remove(token);
    EndGame(game);
}

TEST_F(GoHButtonsTest, ATurnEndingWhileThePopUpShowsAddsNothing) {
    clock.Set(DateTime(2026, 12, 23, 12, 0, 0));
    turnSeconds = 1;
    auto game = StartGame(Script(SummonThree));
    auto* popup = map.buttons->ButtonOf(1)->Object().GetComponent<UI::UIGohKillParticleHandler>();
    ASSERT_TRUE(game->RunUntil([&] { return !popup->Showing(); }, 3));
    ASSERT_TRUE(game->RunUntil([&] { return popup->Showing(); }, 3));
    const std::string shown = popup->killsCountText->GetText();
    // The next turn ends within the two seconds: its kills are dropped, the text stays.
    ASSERT_TRUE(game->RunFor(1.5));
    EXPECT_TRUE(popup->Showing());
    EXPECT_EQ(popup->killsCountText->GetText(), shown);
    EXPECT_EQ(popup->Kills(), 0);
    EndGame(game);
}

}  // namespace
}  // namespace MapScreenTesting
