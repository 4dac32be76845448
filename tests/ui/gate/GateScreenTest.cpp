// The gate screen on the whole game: the game's own main scene, services and embedded backend (a
// SQLite file in a temporary directory, the shipped content imported on the first run), turns of
// one second, the screens on a headless display, driven by taps as a finger would. The gate is
// opened from the attack overview (ButtonAttacks, then the card's ButtonEnterGoH).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/Numbers.h"
#include "actions/PlayerActions.h"
#include "apps/umbrak/HeadlessGame.h"
#include "audio/AudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/techs/TechCard.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "gameplay/zones/MapZone.h"
#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/gate/AttackScreenButton.h"
#include "ui/gate/AttackScreenCard.h"
#include "ui/gate/ButtonAssignDemon.h"
#include "ui/gate/GateActions.h"
#include "ui/gate/GatePaymentPopup.h"
#include "ui/gate/GoHAssignDemonPanel.h"
#include "ui/gate/GoHRewardButton.h"
#include "ui/gate/GoHTechButton.h"
#include "ui/gate/UIAttackScreen.h"
#include "ui/gate/UIGoHCard.h"
#include "ui/gate/UIGoHSlotCard.h"
#include "ui/gate/UIGoHTechPanel.h"
#include "ui/mapscreen/UIGohKillParticleHandler.h"
#include "ui/screens/Popups.h"
#include "ui/demons/SelectDemonScreen.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStyle.h"
#include "ui/screens/UtilityButton.h"

namespace {

using Gameplay::Detail::GoHState;
using UI::Gate::ButtonAssignDemon;
using UI::Gate::UIGoHCard;

class GateScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = UmbrakGame::Testing::GameOptions(directory.Path(), out);
        options.AddScreens = [this](Engine::Scene& scene, UmbrakGame::MainSceneParts& parts) {
            screens = UI::AddMainSceneObjects(scene, UI::ScreensOptions{&audio, false});
            parts.ScreenMessages = screens.messages;
        };
        options.RegisterMoreScenes = [this](Engine::Application& app) {
            UI::RegisterUIScene(app, UI::ScreensOptions{&audio, false});
        };
        game = std::make_unique<UmbrakGame::HeadlessGame>(std::move(options));
        game->App().SetDisplay(&display);
        game->Start();
        ASSERT_TRUE(game->RunUntilLive());
        ASSERT_TRUE(game->RunUntil([this] { return Manager() != nullptr && Manager()->HasStarted(); }, 30));
        ASSERT_TRUE(game->RunFor(1));
        ASSERT_TRUE(Tap("ButtonAccept"));
    }

    void TearDown() override {
        if (game != nullptr) game->App().SetDisplay(nullptr);
    }

    bool Tap(const char* name, int index = 0) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        filter.index = index;
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        return game->RunFor(0.6);
    }
    bool Visible(const char* name) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        filter.interactableOnly = false;
        return Engine::UI::WidgetQuery::Find(filter).has_value();
    }

    UI::UIScreenManager* Manager() { return game->App().Scenes().FindObjectOfType<UI::UIScreenManager>(); }
    UI::SelectDemonScreen* SelectScreen() { return dynamic_cast<UI::SelectDemonScreen*>(Manager()->DemonsScreen()); }
    UIGoHCard* Card() { return game->App().Scenes().FindObjectOfType<UIGoHCard>(true); }
    InGameData::GameDataManager& Data() { return *game->Parts().DataManager; }
    Economy::PlayerWallet& Wallet() { return *game->Parts().Wallet; }
    Gameplay::Detail::GoH& FirstGate() { return *Data().GetGoH(1); }
    ButtonAssignDemon& Slot(int i) { return *Card()->assignButtonPanel->assignDemonButtons[static_cast<size_t>(i)]; }
    std::string Localized(const std::string& key) { return game->Parts().Localization->GetTextFromKey(key); }

    // The first gate, from the home screen through the attack overview.
    void OpenFirstGate() {
        ASSERT_TRUE(Tap("ButtonAttacks"));
        ASSERT_EQ(Manager()->Top()->Object().Name(), "UIAttackScreen");
        ASSERT_TRUE(Tap("ButtonEnterGoH"));
        ASSERT_EQ(Manager()->Top()->Object().Name(), "UIGoHCard");
        ASSERT_EQ(Card()->CurrentGoH(), &FirstGate());
    }

    // A tap on the empty slot, then the demon chosen on the selection screen.
    void SummonBySlot(int slot, int demonId) {
        ASSERT_TRUE(Tap(("ButtonAssignDemon_" + std::to_string(slot)).c_str()));
        auto* select = SelectScreen();
        ASSERT_TRUE(select->HasPendingRequest());
        select->ChooseDemon(Data().DemonCardsData().GetCard(demonId));
        ASSERT_TRUE(game->RunFor(0.6));
    }

    bool ErrorShown() { return screens.messages->errorMessagePopup->Object().ActiveSelf(); }
    std::string ErrorText() { return screens.messages->errorMessagePopup->messageText->GetText(); }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    AudioTesting::RecordingAudioDevice device;
    Engine::HeadlessDisplay display;
    Engine::MemoryDeviceSettings audioSettings;
    Audio::AudioManager audio{device, audioSettings};
    UI::MainSceneScreens screens;
    std::unique_ptr<UmbrakGame::HeadlessGame> game;
};

TEST_F(GateScreenTest, TheCardShowsTheGatesOwnNumbers) {
    OpenFirstGate();
    UIGoHCard& card = *Card();
    Gameplay::Detail::GoH& gate = FirstGate();
    ASSERT_EQ(gate.State(), GoHState::open);

    EXPECT_EQ(card.nameText->GetComponent<Engine::UI::Text>()->GetText(), Localized(gate.MetaData().Name()));
    EXPECT_EQ(card.eventText->GetComponent<Engine::UI::Text>()->GetText(),
              Localized(gate.MetaData().EventDescription()));
    const std::string population = Localization::Numbers::DisplayWithSimpleSpaces(gate.CurrentPopulation()) + "/" +
                                   Localization::Numbers::DisplayWithSimpleSpaces(gate.InitialPopulation());
    EXPECT_EQ(card.populationValueText->GetText(), population);
    auto& stats = gate.GoHActiveStats();
    EXPECT_FLOAT_EQ(card.heatFill->FillAmount(),
                    static_cast<float>(stats.Heat()) / static_cast<float>(stats.HeatCap()));
    EXPECT_FLOAT_EQ(card.populationFill->FillAmount(), 1.0f);
    EXPECT_EQ(card.militaryText->GetText(), std::to_string(stats.GetAverageMilitary()));
    EXPECT_EQ(card.cultureText->GetText(), std::to_string(stats.GetAverageCulture()));
    // The level and the defences read with their arguments, not their keys' placeholders.
    EXPECT_EQ(card.gohLevelText->GetComponent<Engine::UI::Text>()->GetText().find('{'), std::string::npos);
    EXPECT_EQ(card.gohDefenseText->GetComponent<Engine::UI::Text>()->GetText().find('{'), std::string::npos);
    // Counting down to the closing: the time bar between empty and full, the text as the clock writes it.
    EXPECT_GT(card.timeFill->FillAmount(), 0.0f);
    EXPECT_LT(card.timeFill->FillAmount(), 1.0f);
    EXPECT_EQ(card.timeLeftText->GetText(), Gameplay::GameTurnManager::TimeUntilDateMsg(gate.TimeClose(), 2));
    // No demon yet: the next-attack bar is full, no reward earned, no claim, the summon hint.
    EXPECT_FLOAT_EQ(card.nextAttackFill->FillAmount(), 1.0f);
    for (int tier = 0; tier < UIGoHCard::RewardTiers; ++tier) {
        EXPECT_FALSE(card.availableRewardIcons[static_cast<size_t>(tier)]->ActiveSelf());
        EXPECT_TRUE(card.unavailableRewardIcons[static_cast<size_t>(tier)]->ActiveSelf());
    }
    EXPECT_FALSE(Visible("GoHRewardButton"));
    EXPECT_TRUE(card.selectDemonsPanel->ActiveSelf());
    // The gate's techs follow its tech index.
    for (int i = 0; i < 3; ++i) {
        const auto* button = card.gohTechPanel->techButtons[static_cast<size_t>(i)];
        EXPECT_EQ(button->State(), UI::Gate::UIGoHTechPanel::StateOf(i, gate.CurrentTechIndex())) << i;
        EXPECT_EQ(button->TechCard(), gate.GoHTechs()[static_cast<size_t>(i)]);
    }

    // With a demon fighting, the bar counts down to the next turn.
    const int alive = gate.CurrentPopulation();
    SummonBySlot(0, 1);
    ASSERT_TRUE(game->RunFor(0.25));
    EXPECT_LT(card.nextAttackFill->FillAmount(), 1.0f);
    EXPECT_FALSE(card.selectDemonsPanel->ActiveSelf());
    // At a turn's end its kills rise over the portal (one turn's, of all killed since the summon).
    ASSERT_TRUE(game->RunUntil([&] { return card.killParticleHandler->Showing(); }, 5));
    const int shown = std::stoi(card.killParticleHandler->killsCountText->GetText());
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, alive - gate.CurrentPopulation());
}

TEST_F(GateScreenTest, EachSlotStateShowsItsOwnControls) {
    OpenFirstGate();
    struct Expect {
        const char* state;
        bool summoned, ready, interactable, accelerate, collect;
    };
    auto check = [&](ButtonAssignDemon& slot, const Expect& e) {
        SCOPED_TRACE(e.state);
        EXPECT_EQ(slot.DemonSummoned(), e.summoned);
        EXPECT_EQ(slot.DemonReady(), e.ready);
        EXPECT_EQ(slot.IsInteractable(), e.interactable);
        EXPECT_EQ(slot.accelerateDemonButton->Object().ActiveSelf(), e.accelerate);
        EXPECT_EQ(slot.collectButton->Object().ActiveSelf(), e.collect);
    };
    check(Slot(0), {"empty", false, false, true, false, false});

    SummonBySlot(0, 1);
    ASSERT_NE(FirstGate().SlotList()[0]->CurrentDemon(), nullptr);
    check(Slot(0), {"serving", true, false, true, true, false});
    // Summoned and selected: the slot card shows the squad's numbers.
    EXPECT_TRUE(Slot(0).Selected());
    auto* slotCard = Card()->uiSlotCard;
    ASSERT_TRUE(slotCard->IsShown());
    EXPECT_EQ(slotCard->destructionSquadText->GetText(),
              std::to_string(FirstGate().SlotList()[0]->DemonActiveStats().DestructionA()));
    // The countdown reads the time until the demon leaves.
    EXPECT_FALSE(Slot(0).summoningDurationText->GetText().empty());
    EXPECT_GT(Slot(0).DemonDeathDate(), Gameplay::GameTurnManager::CurrentDate());

    // Served out: ready to collect (one-second turns: a lifetime of minutes is as many seconds × 60).
    const auto* slot = FirstGate().SlotList()[0];
    ASSERT_TRUE(game->RunUntil([slot] { return slot->Ready(); }, 4 * 3600));
    ASSERT_TRUE(game->RunFor(0.5));
    check(Slot(0), {"ready", true, true, true, false, true});
    EXPECT_EQ(Slot(0).collectGoldText->GetText(), std::to_string(Actions::PlayerActions::GoldReward(*slot)));

    // A gate that is not open yet: its slots take no taps, and an action there says why.
    auto* later = Data().GetGoH(2);
    ASSERT_NE(later->State(), GoHState::open);
    Manager()->SetGoHScreen(later);
    ASSERT_TRUE(game->RunFor(0.6));
    check(Slot(0), {"gate not open", false, false, false, false, false});
    EXPECT_FALSE(Tap("ButtonAssignDemon_0"));
    bool refused = false;
    ASSERT_TRUE(Card()->actions->Summon(
        *later, 0, 2, [&](const std::optional<Actions::ActionRefusal>& r) { refused = r.has_value(); }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ErrorShown());
    EXPECT_NE(ErrorText().find("not open"), std::string::npos) << ErrorText();
}

TEST_F(GateScreenTest, ASummonAsksForADemonWithTheSlotsRulesAndOneInAGateIsRefused) {
    OpenFirstGate();
    ASSERT_TRUE(Tap("ButtonAssignDemon_1"));
    auto* select = SelectScreen();
    ASSERT_TRUE(select->HasPendingRequest());
    EXPECT_EQ(Manager()->Top(), select);
    const auto& meta = FirstGate().SlotList()[1]->MetaSlot();
    EXPECT_EQ(select->Parameters().minLevel, meta.MinDemonLevel());
    EXPECT_EQ(select->Parameters().maxLevel, meta.MaxDemonLevel());
    EXPECT_EQ(select->Parameters().bannedDemonIds, meta.bannedDemonIds());
    EXPECT_TRUE(select->Parameters().available);
    select->ChooseDemon(Data().DemonCardsData().GetCard(2));
    ASSERT_TRUE(game->RunFor(0.6));
    EXPECT_EQ(Manager()->Top()->Object().Name(), "UIGoHCard");
    ASSERT_NE(FirstGate().SlotList()[1]->CurrentDemon(), nullptr);
    EXPECT_EQ(FirstGate().SlotList()[1]->CurrentDemon()->DemonId(), 2);
    EXPECT_TRUE(Slot(1).Selected());
    EXPECT_EQ(Card()->uiSlotCard->SlotIndex(), 1);
    EXPECT_GE(device.CountOf("roar"), 1);

    // The same demon for another slot: refused, and the player reads why.
    ASSERT_TRUE(Tap("ButtonAssignDemon_2"));
    SelectScreen()->ChooseDemon(Data().DemonCardsData().GetCard(2));
    ASSERT_TRUE(game->RunFor(0.6));
    EXPECT_EQ(FirstGate().SlotList()[2]->CurrentDemon(), nullptr);
    ASSERT_TRUE(ErrorShown());
    EXPECT_NE(ErrorText().find("already serves"), std::string::npos) << ErrorText();
    // Closing the selection without a choice leaves the slot empty and shows nothing.
    ASSERT_TRUE(Tap("ButtonCloseError"));
    ASSERT_TRUE(Tap("ButtonAssignDemon_2"));
    ASSERT_TRUE(Tap("PreviousScreenButton"));
    EXPECT_EQ(FirstGate().SlotList()[2]->CurrentDemon(), nullptr);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(GateScreenTest, AccelerationAsksFirstThenTradesRubiesForGoldUntilTheRubiesRunOut) {
    OpenFirstGate();
    int accelerated = 0;
    // A new player's rubies pay for a few accelerations; the one they do not cover is refused.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        SummonBySlot(0, 1);
        const auto* slot = FirstGate().SlotList()[0];
        ASSERT_NE(slot->CurrentDemon(), nullptr);
        const int64_t cost = Card()->actions->AccelerateCost(*slot);
        const int64_t gold = Actions::PlayerActions::AccelerateGoldReward(*slot);
        const int rubies = Wallet().Ruby();
        const int goldBefore = Wallet().Gold();
        ASSERT_GT(cost, 0);

        ASSERT_TRUE(Tap("ButtonAccelerate_0"));
        auto* popup = game->App().Scenes().FindObjectOfType<UI::Gate::GatePaymentPopup>(true);
        ASSERT_TRUE(popup->IsOpen());
        EXPECT_EQ(popup->AskedRubies(), cost);
        // "No" changes nothing.
        ASSERT_TRUE(Tap("ButtonCancelPayment"));
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(Wallet().Ruby(), rubies);
        ASSERT_NE(slot->CurrentDemon(), nullptr);

        ASSERT_TRUE(Tap("ButtonAccelerate_0"));
        ASSERT_TRUE(game->RunFor(0.4));  // the answer ignores the tap that opened it
        ASSERT_TRUE(Tap("ButtonConfirmPayment"));
        ASSERT_TRUE(
            game->RunUntil([&] { return !Card()->actions->IsBusy(UI::Gate::GateAction::Accelerate, 1, 0); }, 10));
        ASSERT_TRUE(game->RunFor(1));
        if (rubies < cost) {
            EXPECT_EQ(Slot(0).accelerateCostText->GetColor(), UI::Style::Negative) << "the price read red first";
            EXPECT_EQ(Wallet().Ruby(), rubies);
            EXPECT_EQ(Wallet().Gold(), goldBefore);
            ASSERT_TRUE(ErrorShown());
            EXPECT_EQ(ErrorText(), Localized(Actions::PlayerActions::NotEnoughRubies));
            EXPECT_NE(slot->CurrentDemon(), nullptr);
            EXPECT_GT(accelerated, 0);
            return;
        }
        ++accelerated;
        EXPECT_NE(Slot(0).accelerateCostText->GetColor(), UI::Style::Negative);
        EXPECT_EQ(Wallet().Ruby(), rubies - cost);
        EXPECT_EQ(Wallet().Gold(), goldBefore + gold);
        EXPECT_EQ(slot->CurrentDemon(), nullptr);
        EXPECT_FALSE(ErrorShown());
    }
    FAIL() << "the rubies never ran out";
}

TEST_F(GateScreenTest, ADoubleTapWhileTheBackendWorksPaysOnce) {
    OpenFirstGate();
    SummonBySlot(0, 1);
    const auto* slot = FirstGate().SlotList()[0];
    ASSERT_TRUE(game->RunUntil([slot] { return slot->Ready(); }, 4 * 3600));
    ASSERT_TRUE(game->RunFor(0.5));
    const int64_t gold = Actions::PlayerActions::GoldReward(*slot);
    ASSERT_GT(gold, 0);
    const int before = Wallet().Gold();

    // Two taps reach the collect control before the wallet answers the first.
    Slot(0).CollectDemonReward();
    EXPECT_TRUE(Card()->actions->IsBusy(UI::Gate::GateAction::Collect, 1, 0));
    Slot(0).CollectDemonReward();
    ASSERT_TRUE(game->RunUntil([&] { return !Card()->actions->IsBusy(UI::Gate::GateAction::Collect, 1, 0); }, 10));
    ASSERT_TRUE(game->RunFor(1));
    EXPECT_EQ(Wallet().Gold(), before + gold);
    EXPECT_EQ(slot->CurrentDemon(), nullptr);
    EXPECT_FALSE(ErrorShown());

    // A claim while people are left: refused at once, with its reason on screen.
    bool refused = false;
    ASSERT_TRUE(Card()->actions->ClaimReward(
        FirstGate(), [&](const std::optional<Actions::ActionRefusal>& r) { refused = r.has_value(); }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ErrorShown());
}

TEST_F(GateScreenTest, AWipedOutGateEarnsEveryTierAndItsRewardIsClaimedOnceForTwoTaps) {
    OpenFirstGate();
    Gameplay::Detail::GoH& gate = FirstGate();
    auto* reward = Card()->rewardButton;
    EXPECT_FALSE(reward->Object().ActiveSelf());
    // Everybody in the gate's zones dies (as the demons would, in a longer test).
    for (auto* zone : gate.MapZones()) zone->ApplyKills(zone->Alive());
    ASSERT_EQ(gate.CurrentPopulation(), 0);
    ASSERT_TRUE(game->RunFor(0.5));
    for (int tier = 0; tier < UIGoHCard::RewardTiers; ++tier)
        EXPECT_TRUE(Card()->availableRewardIcons[static_cast<size_t>(tier)]->ActiveSelf()) << tier;
    ASSERT_TRUE(reward->Object().ActiveSelf());
    EXPECT_STREQ(reward->ShownKey(), UI::Gate::GoHRewardButton::ClaimKey);
    EXPECT_TRUE(reward->IsInteractable());
    EXPECT_FALSE(Card()->populationText->ActiveSelf());

    // The best tier: 450 gold, 5 rubies and a chest (whose gold varies), once however many taps
    // arrive: the rubies tell a second purchase.
    const int gold = Wallet().Gold();
    const int rubies = Wallet().Ruby();
    reward->Submit();
    reward->Submit();
    ASSERT_TRUE(game->RunUntil([&] { return !Card()->actions->IsBusy(UI::Gate::GateAction::ClaimReward, 1); }, 10));
    ASSERT_TRUE(game->RunFor(2));
    EXPECT_TRUE(gate.RewardClaimed());
    EXPECT_GE(Wallet().Gold(), gold + 450);
    EXPECT_EQ(Wallet().Ruby(), rubies + 5);
    EXPECT_STREQ(reward->ShownKey(), UI::Gate::GoHRewardButton::ClaimedKey);
    EXPECT_FALSE(reward->IsInteractable());
    EXPECT_FALSE(ErrorShown());
}

TEST_F(GateScreenTest, AClosedGateLetsItsDemonBeCollectedAndThenItsCardGoesHome) {
    OpenFirstGate();
    SummonBySlot(0, 1);
    Gameplay::Detail::GoH& gate = FirstGate();
    bool destroying = false;
    gate.OnDestroyingGoH.Add([&](Gameplay::Detail::GoH&) { destroying = true; });
    // The clock's date moves past the gate's closing (as two days of play would bring it).
    auto& start = Gameplay::GameTurnManager::StartingTime;
    const double toClosing = (gate.TimeClose() - Gameplay::GameTurnManager::CurrentDate()).TotalSeconds();
    start = start.AddSeconds(toClosing + 120);
    ASSERT_TRUE(game->RunFor(2.5));
    ASSERT_EQ(gate.State(), GoHState::closed);

    UIGoHCard& card = *Card();
    EXPECT_TRUE(card.closedGohPanel->ActiveSelf());
    EXPECT_FALSE(card.selectDemonsPanel->ActiveSelf());
    EXPECT_FALSE(card.uiSlotCard->IsShown());
    EXPECT_FLOAT_EQ(card.nextAttackFill->FillAmount(), 0.0f);
    // Counting down to the destruction now, the bar from full at the closing to empty.
    EXPECT_EQ(card.timeLeftText->GetText(), Gameplay::GameTurnManager::TimeUntilDateMsg(gate.TimeDestroy(), 2));
    EXPECT_GT(card.timeFill->FillAmount(), 0.9f);
    // Most people live: no reward, said on the claim button.
    ASSERT_TRUE(card.rewardButton->Object().ActiveSelf());
    EXPECT_STREQ(card.rewardButton->ShownKey(), UI::Gate::GoHRewardButton::NoRewardKey);
    // The demon can only be collected; the slots take no more summons.
    EXPECT_TRUE(Slot(0).DemonReady());
    EXPECT_TRUE(Slot(0).Closed());
    EXPECT_FALSE(Slot(0).IsInteractable());
    EXPECT_FALSE(Slot(0).accelerateDemonButton->Object().ActiveSelf());
    EXPECT_TRUE(Slot(0).collectButton->Object().ActiveSelf());
    EXPECT_TRUE(Slot(1).closedCover->ActiveSelf());

    // The overview lists the closed gate for its claim, with the time left to claim it.
    ASSERT_TRUE(Tap("HomeButton"));
    ASSERT_TRUE(Tap("ButtonAttacks"));
    auto* overview = game->App().Scenes().FindObjectOfType<UI::Gate::UIAttackScreen>(true);
    // Two days on, the next gates have opened too; the first leads.
    ASSERT_GE(overview->AttackCards().size(), 2u);
    auto* attackCard = overview->AttackCards()[0];
    ASSERT_EQ(attackCard->TargetGoH(), &gate);
    EXPECT_TRUE(attackCard->closedPanel->ActiveSelf());
    EXPECT_TRUE(attackCard->claimRemainingLoc->Object().ActiveSelf());
    EXPECT_FALSE(attackCard->timeRemainingLoc->Object().ActiveSelf());
    EXPECT_FALSE(attackCard->enterButton->Object().ActiveSelf());
    ASSERT_TRUE(Tap("ButtonClaimGoH"));
    ASSERT_EQ(Manager()->Top()->Object().Name(), "UIGoHCard");
    ASSERT_EQ(Card()->CurrentGoH(), &gate);

    const int gold = Wallet().Gold();
    const int64_t earned = Actions::PlayerActions::GoldReward(*gate.SlotList()[0]);
    ASSERT_TRUE(Tap("ButtonCollect_0"));
    ASSERT_TRUE(game->RunUntil([&] { return !card.actions->IsBusy(UI::Gate::GateAction::Collect, 1, 0); }, 10));
    ASSERT_TRUE(game->RunFor(0.5));
    EXPECT_EQ(Wallet().Gold(), gold + earned);
    EXPECT_FALSE(gate.HasRewardsToCollect());
    // Nothing left to collect: the transition plays, the gate's button leaves, and home, within
    // the card's two-second check.
    ASSERT_TRUE(game->RunFor(UIGoHCard::LifetimeCheckSeconds + 1.5));
    EXPECT_TRUE(destroying);
    EXPECT_EQ(Manager()->Top()->Object().Name(), "HomeScreen");
    EXPECT_EQ(Manager()->ScreenStack().size(), 1u);
}

TEST_F(GateScreenTest, ATechPreviewShowsTheSquadWithItUntilCancelled) {
    OpenFirstGate();
    SummonBySlot(0, 1);
    UIGoHCard& card = *Card();
    auto* slotCard = card.uiSlotCard;
    ASSERT_TRUE(slotCard->IsShown());
    Gameplay::Detail::GoH& gate = FirstGate();
    const auto* slot = gate.SlotList()[0];
    const std::string active = slotCard->destructionSquadText->GetText();
    ASSERT_EQ(active, std::to_string(slot->DemonActiveStats().DestructionA()));

    // The demon's first tech (more destruction for itself), as its tech panel would preview it.
    Gameplay::TechCard* tech = nullptr;
    for (auto* candidate : Data().playerObjects()->TechCards())
        if (candidate->TechId() == 1) tech = candidate;
    ASSERT_NE(tech, nullptr);
    const Utility::TechPreviewInfo info(*tech, slot->CurrentDemon(), gate);
    const auto previewed = slot->PreviewStatsWithTech(info.selfTechEffects);
    ASSERT_NE(previewed.DestructionA(), slot->DemonActiveStats().DestructionA());
    slotCard->PreviewStats(info);
    slotCard->OnTechPreview.Raise(info);
    EXPECT_TRUE(card.PreviewingTech());
    EXPECT_EQ(slotCard->destructionSquadText->GetText(), std::to_string(previewed.DestructionA()));
    EXPECT_EQ(slotCard->destructionSquadText->GetColor(), UI::Gate::ModColor);
    // Turns go on under the preview; the previewed numbers stay.
    ASSERT_TRUE(game->RunFor(2));
    EXPECT_EQ(slotCard->destructionSquadText->GetText(), std::to_string(previewed.DestructionA()));

    slotCard->CancelPreview();
    slotCard->OnPreviewCancel.Raise();
    EXPECT_FALSE(card.PreviewingTech());
    EXPECT_EQ(slotCard->destructionSquadText->GetText(), std::to_string(slot->DemonActiveStats().DestructionA()));
    EXPECT_NE(slotCard->destructionSquadText->GetColor(), UI::Gate::ModColor);
}

// The slot card opens its demon's tech tree over the gate's values; a tech bought there is paid
// in mana and counts in the squad at once; closing the tree brings the values back.
TEST_F(GateScreenTest, TheSlotCardsTechTreeBuysWithManaOverTheGatesValues) {
    OpenFirstGate();
    SummonBySlot(0, 1);
    const auto* slot = FirstGate().SlotList()[0];
    ASSERT_NE(slot->CurrentDemon(), nullptr);
    EXPECT_FALSE(Visible("TechButton_1_1"));
    EXPECT_FALSE(Card()->uiSlotCard->techArea->ActiveSelf());

    ASSERT_TRUE(Tap("ButtonSlotTechs"));
    ASSERT_TRUE(game->RunFor(0.3));
    ASSERT_TRUE(Visible("TechButton_1_1"));
    const int mana = Wallet().Mana();
    const int destruction = slot->DemonActiveStats().DestructionA();
    ASSERT_TRUE(Tap("TechButton_1_1"));
    ASSERT_TRUE(game->RunFor(0.3));
    ASSERT_TRUE(Tap("ButtonBuyTech"));
    ASSERT_TRUE(game->RunFor(1));
    EXPECT_LT(Wallet().Mana(), mana);
    EXPECT_GT(slot->DemonActiveStats().DestructionA(), destruction);
    EXPECT_EQ(Card()->uiSlotCard->destructionSquadText->GetText(),
              std::to_string(Card()->uiSlotCard->GetSquadDestruction()));

    ASSERT_TRUE(Tap("ButtonCloseSlotTechs"));
    ASSERT_TRUE(game->RunFor(0.3));
    EXPECT_FALSE(Visible("TechButton_1_1"));
    EXPECT_FALSE(Card()->uiSlotCard->techArea->ActiveSelf());
}

TEST_F(GateScreenTest, TheHeaderArrowsMoveBetweenGatesInProgressAndTheOverviewListsThem) {
    OpenFirstGate();
    // Only the first gate is open at the start: the arrows find no other open or closed gate.
    ASSERT_TRUE(Tap("ButtonNextGoH"));
    EXPECT_EQ(Card()->CurrentGoH(), &FirstGate());
    // Backwards, a created gate (opening soon) is shown too.
    Gameplay::Detail::GoH* created = nullptr;
    for (auto* gate : Data().GatesOfHell())
        if (gate->State() == GoHState::created) created = gate;
    ASSERT_TRUE(Tap("ButtonPreviousGoH"));
    EXPECT_EQ(Card()->CurrentGoH(), created != nullptr ? created : &FirstGate());

    ASSERT_TRUE(Tap("HomeButton"));
    ASSERT_TRUE(Tap("ButtonAttacks"));
    auto* overview = game->App().Scenes().FindObjectOfType<UI::Gate::UIAttackScreen>(true);
    ASSERT_EQ(overview->AttackCards().size(), 1u);
    EXPECT_FALSE(overview->nextGohOpensPanel->ActiveSelf());
}

// The device speaks Spanish (its language from the environment, as on a desktop).
class SpanishGateScreenTest : public GateScreenTest {
protected:
    void SetUp() override {
        const char* was = std::getenv("LANG");
        previous = was != nullptr ? was : "";
        setenv("LANG", "es_ES.UTF-8", 1);
        GateScreenTest::SetUp();
    }
    void TearDown() override {
        GateScreenTest::TearDown();
        setenv("LANG", previous.c_str(), 1);
    }

    // Every visible text of the UI fits its box (best fit, never cut) at 14 points or more, and
    // every control is a 44-point target.
    void CheckLook(const char* where) {
        std::vector<Engine::UI::Text*> texts;
        game->App().Scenes().FindObjectsOfType<Engine::UI::Text>(texts, false);
        for (auto* t : texts) {
            if (t->GetText().empty()) continue;
            EXPECT_FALSE(t->Truncated()) << where << ": " << t->Object().Name() << " " << t->GetText();
            EXPECT_GE(t->MinFontSize(), 14) << where << ": " << t->Object().Name();
        }
        for (const auto& w : Engine::UI::WidgetQuery::Dump()) {
            if (w["type"] != "Button") continue;
            EXPECT_GE(w["rect"][2].get<float>(), 44) << where << ": " << w["name"];
            EXPECT_GE(w["rect"][3].get<float>(), 44) << where << ": " << w["name"];
        }
    }

    std::string previous;
};

TEST_F(SpanishGateScreenTest, TheGateScreensLongerTextsFitTheirBoxes) {
    ASSERT_EQ(game->Parts().Localization->GetTextFromKey("goh_heat"), "Calor");
    OpenFirstGate();
    CheckLook("gate");
    SummonBySlot(0, 1);
    CheckLook("gate with a demon");
    ASSERT_TRUE(Tap("ButtonAccelerate_0"));
    CheckLook("payment question");
    ASSERT_TRUE(Tap("ButtonCancelPayment"));
    ASSERT_TRUE(Tap("HomeButton"));
    CheckLook("home");
    ASSERT_TRUE(Tap("ButtonAttacks"));
    CheckLook("attack overview");
}

}  // namespace
