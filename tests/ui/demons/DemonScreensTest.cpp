// The demon screens on the whole game: the selection screen's request rules and refusals, the
// collection and the demon card, level-up prices and refusals with the double-tap guard, and
// the tech panel's preview against the stats a bought tech applies.
#include <algorithm>
#include <string>
#include <vector>

#include "accounts/localization/Numbers.h"
#include "accounts/localization/LocalizationManager.h"
#include "data/records/DemonLevelData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "economy/store/CurrencyType.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/techs/DemonTechTree.h"
#include "gameplay/techs/TechCard.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "tests/ui/demons/DemonScreensFixture.h"
#include "ui/demons/DemonBuilders.h"
#include "ui/demons/DemonButton.h"
#include "ui/demons/DemonInstances.h"
#include "ui/demons/DemonLevelUpPopup.h"
#include "ui/demons/DemonLevels.h"
#include "ui/demons/DemonProgressBar.h"
#include "ui/demons/DemonScreenManager.h"
#include "ui/demons/LevelUpDemonButton.h"
#include "ui/demons/SelectDemonScreen.h"
#include "ui/demons/SubmitDemonButton.h"
#include "ui/demons/SummonAnimationController.h"
#include "ui/demons/SummonDemonPopup.h"
#include "ui/demons/TechButton.h"
#include "ui/demons/TechConfirmation.h"
#include "ui/demons/UIDemonCard.h"
#include "ui/demons/UITechPanel.h"

namespace {

using DemonTesting::DemonScreensFixture;
using Gameplay::Detail::TechSlotState;

// Plays the demon screens as a user would, by tapping widgets by name, and compares what they show
// with the cards, wallet and gate slots behind them. Where a tap cannot reach the case, a test
// calls Submit, Confirm or a data method directly. Changes show up only after the game has run for
// a while, so checks follow a RunFor, a RunUntil or a Tap that settles. GoogleTest gives each test
// a fresh fixture, so levels, cards and currency spent in one test do not carry over to the next.
constexpr int Gate = 1;

class DemonScreensTest : public DemonScreensFixture {
protected:
    // The demons a new player owns cards of (the first three of the content), checked once.
    void ExpectStarterCollection() {
        for (int id : {1, 2, 3}) ASSERT_GT(OwnedCards(id), 0) << "demon " << id;
        ASSERT_EQ(OwnedCards(4), 0);
    }

    // Goes through the player actions rather than the selection screen, so a test can fill a slot
    // without opening any screen. Returns what Act returns, so "" means the demon is in the slot.
    std::string Summon(int demonId, int slot = 0) {
        return Act([=](Actions::PlayerActions& actions, Actions::ActionDone done) {
            actions.Summon(Gate, slot, demonId, std::move(done));
        });
    }

    // Finds the selection screen's popup by demon id. Popups without a target demon are skipped,
    // and an id without a popup gives nullptr.
    UI::SummonDemonPopup* Popup(int demonId) {
        for (auto* popup : Find<UI::SelectDemonScreen>()->DemonPopups())
            if (popup->TargetDemon() != nullptr && popup->TargetDemon()->DemonId() == demonId) return popup;
        return nullptr;
    }

    // Opens the collection and the card of one demon.
    UI::UIDemonCard* OpenCard(int demonId) {
        // ButtonDemons has to be reachable, so call this from the home screen. The checks are
        // EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(Tap("ButtonDemons"));
        EXPECT_TRUE(Tap("DemonButton_" + std::to_string(demonId)));
        auto* card = Find<UI::DemonScreenManager>()->uiDemonCard;
        EXPECT_TRUE(card->Object().ActiveSelf());
        return card;
    }
};

// One request and the marks it should put on the popups. The arrays are indexed by demon id minus
// one.
struct RequestCase {
    const char* name;
    UI::RequestParameters parameters;
    // Per demon 1, 2, 3 (owned; 3 is in the gate): qualifies, banned badge, summoned badge.
    bool valid[3];
    bool banned[3];
    bool summoned[3];
};

TEST_F(DemonScreensTest, RequestsMarkEachOwnedDemonByTheRulesAndOnlyQualifyingOnesArePicked) {
    ExpectStarterCollection();
    // Puts demon 3 in the gate, which makes it the busy demon of the cases below.
    ASSERT_EQ(Summon(3), "");
    // The arguments act as banned ids, lowest level, highest level and whether busy demons are
    // excluded. The starters are at level 0, so a minimum of 1 bans all three, while a range of 0
    // to 0 accepts them. With the last flag false, demon 3 qualifies although it is in the gate,
    // and its summoned badge stays off.
    const RequestCase cases[] = {
        {"any demon not in a gate", {}, {true, true, false}, {false, false, false}, {false, false, true}},
        {"demon 2 banned", UI::RequestParameters({{2}}, 0, 9999, true), {true, false, false}, {false, true, false},
         {false, false, true}},
        {"levels 1 and up", UI::RequestParameters(std::nullopt, 1, 9999, true), {false, false, false},
         {true, true, true}, {false, false, true}},
        {"levels up to 0, busy demons allowed", UI::RequestParameters(std::nullopt, 0, 0, false),
         {true, true, true}, {false, false, false}, {false, false, false}},
    };
    auto* select = Find<UI::SelectDemonScreen>();
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case counts its own answers. The request's
        // callback refers to it, and the request is closed before the iteration ends.
        std::vector<Gameplay::DemonCard*> answers;
        Manager()->MakeRequest<Gameplay::DemonCard>([&](Gameplay::DemonCard* card) { answers.push_back(card); },
                                                    c.parameters);
        ASSERT_TRUE(game->RunFor(0.5));
        EXPECT_EQ(Top(), "SelectDemonScreen");
        std::vector<int> valid;
        for (int id : {1, 2, 3}) {
            auto* popup = Popup(id);
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(popup->Object().ActiveSelf()) << id;
            EXPECT_EQ(popup->ValidDemon, c.valid[id - 1]) << id;
            EXPECT_EQ(popup->BannedDemon, c.banned[id - 1]) << id;
            EXPECT_EQ(popup->SummonedDemon, c.summoned[id - 1]) << id;
            EXPECT_EQ(popup->bannedBadge->ActiveSelf(), c.banned[id - 1]) << id;
            EXPECT_EQ(popup->summonedBagde->ActiveSelf(), c.summoned[id - 1]) << id;
            // Collects the ids the screen should list, in ascending order: 1 and 2 for the first
            // case, 1 for the second, none for the third and 1, 2, 3 for the last. The comparison
            // with ValidCards below therefore checks order as well as content.
            if (c.valid[id - 1] && !c.banned[id - 1] && !c.summoned[id - 1]) valid.push_back(id);
        }
        // A demon without cards is not listed at all.
        EXPECT_FALSE(Popup(4)->Object().ActiveSelf());
        std::vector<int> listed;
        for (auto* card : select->ValidCards()) listed.push_back(card->DemonId());
        EXPECT_EQ(listed, valid);
        // Closing the screen answers with no demon.
        ASSERT_TRUE(Tap("PreviousScreenButton"));
        // Comparing the whole vector checks that the callback ran exactly once: a missing answer
        // leaves it empty and a repeated one makes it longer.
        EXPECT_EQ(answers, std::vector<Gameplay::DemonCard*>{nullptr});
        EXPECT_EQ(Top(), "HomeScreen");
    }
}

TEST_F(DemonScreensTest, SummonRefusesBannedAndBusyDemonsWithTheirReasonAndAnswersWithAQualifyingOne) {
    ExpectStarterCollection();
    ASSERT_EQ(Summon(3), "");
    std::vector<Gameplay::DemonCard*> answers;
    // Demon 2 is banned by the request and demon 3 is in the gate, so of the three owned demons
    // only demon 1 can be the answer.
    Manager()->MakeRequest<Gameplay::DemonCard>([&](Gameplay::DemonCard* card) { answers.push_back(card); },
                                                UI::RequestParameters({{2}}, 0, 9999, true));
    ASSERT_TRUE(game->RunFor(0.5));

    struct Refusal {
        int demon;
        const char* text;
    };
    // Each demon is refused for a different reason, so the text shows which rule stopped it.
    for (const Refusal& r : {Refusal{2, UI::SummonDemonPopup::BannedText}, Refusal{3, UI::SummonDemonPopup::SummonedText}}) {
        ASSERT_TRUE(Tap("SummonPopup_" + std::to_string(r.demon)));
        EXPECT_TRUE(Popup(r.demon)->Focused());
        ASSERT_TRUE(Tap("ButtonSummon"));
        EXPECT_EQ(ErrorShown(), r.text);
        // Once closed, the popup makes ErrorShown return "", so the text read for the next demon
        // has to come from its own refusal.
        ASSERT_TRUE(Tap("ButtonCloseError"));
        // A refusal must leave the request open: no answer is sent and the screen stays, so
        // another demon can still be picked.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(Top(), "SelectDemonScreen");
    }

    // Only one popup is focused at a time. Demon 1 has the cards of its next level: its popup
    // offers the level-up instead of the info, and both open its card, with the summon.
    ASSERT_TRUE(Tap("SummonPopup_1"));
    EXPECT_TRUE(Popup(1)->Focused());
    EXPECT_FALSE(Popup(2)->Focused());
    EXPECT_TRUE(Popup(1)->LevelUpReady());
    EXPECT_FALSE(Visible("ButtonDemonInfo"));
    ASSERT_TRUE(Tap("ButtonReadyToLevelUp"));
    // This is the selection screen's own card, not the collection's card that OpenCard returns.
    auto* card = Find<UI::SelectDemonScreen>()->uiDemonCard;
    ASSERT_TRUE(card->Object().ActiveSelf());
    EXPECT_EQ(card->TargetDemonCard(), Card(1));
    ASSERT_TRUE(Tap("ButtonSubmitDemon"));
    // One answer holding demon 1 shows that the two refusals before it sent nothing and that
    // submitting answers once.
    EXPECT_EQ(answers, std::vector<Gameplay::DemonCard*>{Card(1)});
    EXPECT_EQ(Top(), "HomeScreen");
    // The summon effect plays for the chosen demon and goes.
    auto* summon = Find<UI::SummonAnimationController>();
    EXPECT_EQ(summon->DemonCard(), Card(1));
    // The extra 0.2 carries the game past the end of the effect's lifetime, so the check does not
    // fall on its last frame.
    ASSERT_TRUE(game->RunFor(summon->animationLifeTime + 0.2));
    EXPECT_FALSE(summon->Playing());
}

TEST_F(DemonScreensTest, CollectionShowsOwnedDemonsAndTheCardCyclesThroughEveryDemon) {
    ExpectStarterCollection();
    ASSERT_TRUE(Tap("ButtonDemons"));
    auto* collection = Find<UI::DemonScreenManager>();
    EXPECT_EQ(Top(), "DemonScreenManager");
    ASSERT_EQ(collection->DemonButtons().size(), Data().DemonCardsData().DemonCards().size());
    // The text is the owned count over the number of buttons, and the check above ties that number
    // to the number of cards in the data.
    EXPECT_EQ(collection->demonCountText->GetText(),
              std::to_string(Data().GetDemonCount()) + "/" + std::to_string(collection->DemonButtons().size()));
    for (auto* button : collection->DemonButtons()) {
        const int id = button->TargetDemonCard()->DemonId();
        // Owning no cards is what locks a button, and the same condition picks the silhouette over
        // the figure sprite.
        EXPECT_EQ(button->ShowsLocked(), OwnedCards(id) == 0) << id;
        EXPECT_EQ(button->demonImage->Sprite(),
                  (OwnedCards(id) == 0 ? "demon_silhouette_" : "demon_figure_") + std::to_string(id));
    }

    ASSERT_TRUE(Tap("DemonButton_2"));
    auto* card = collection->uiDemonCard;
    EXPECT_EQ(card->TargetDemonCard(), Card(2));
    // The card was opened from the collection, where there is no request to answer, so the submit
    // button is either absent or inactive.
    EXPECT_FALSE(card->submitButton != nullptr && card->submitButton->Object().ActiveSelf());
    EXPECT_EQ(card->levelTextMesh->GetText(), std::to_string(Card(2)->Level()));
    EXPECT_EQ(card->destructionATextMesh->GetText(), std::to_string(Card(2)->DestructionA()));
    EXPECT_EQ(card->demonPortrait->Sprite(), "demon_portrait_2");
    // The arrows wrap around every card.
    const auto count = static_cast<int>(Data().DemonCardsData().DemonCards().size());
    // From demon 2, the first step back reaches demon 1 and the second wraps to the last card. One
    // step forward then wraps to demon 1 again.
    ASSERT_TRUE(Tap("ButtonPreviousDemon"));
    ASSERT_TRUE(Tap("ButtonPreviousDemon"));
    // The last card is taken by position, so its id need not equal the number of cards.
    EXPECT_EQ(card->TargetDemonCard(), &Data().DemonCardsData().DemonCards()[static_cast<size_t>(count - 1)]);
    ASSERT_TRUE(Tap("ButtonNextDemon"));
    EXPECT_EQ(card->TargetDemonCard(), Card(1));
    // Its back button closes it; leaving the screen hides it too.
    ASSERT_TRUE(Tap("ButtonCloseDemonCard"));
    EXPECT_FALSE(card->Object().ActiveSelf());
    EXPECT_EQ(Top(), "DemonScreenManager");
    ASSERT_TRUE(Tap("DemonButton_3"));
    EXPECT_TRUE(card->Object().ActiveSelf());
    // Goes home while the card is still open, which is the case where leaving the screen has to
    // hide it.
    Manager()->SetHome();
    ASSERT_TRUE(game->RunFor(0.5));
    EXPECT_FALSE(card->Object().ActiveSelf());
}

TEST_F(DemonScreensTest, LevelUpsPayTheTableUntilTheGoldRunsOutAndSayWhy) {
    ExpectStarterCollection();
    // Cards for every level: only the gold limits how far the demon goes.
    Wallet().GetDemonCollectible(1).AddCards(500);
    auto* card = OpenCard(1);
    auto* button = card->levelUpButton;
    const InGameData::DemonLevelData& table = Data().DemonLevelUpData();
    const auto rarity = Card(1)->DemonRarity();
    // Holds the expected balance. Each pass subtracts the price from the table, so a wrong charge
    // shows at the level where it happens.
    int gold = Wallet().Gold();
    ASSERT_EQ(table.currencyType, 2) << "the content prices level-ups in gold";
    // Runs while the current level's price still fits the balance, so the loop ends at the first
    // level that cannot be paid for, and the refusal below depends on that.
    while (UI::DemonLevels::CurrencyCost(table, rarity, Card(1)->Level()) <= gold) {
        const int level = Card(1)->Level();
        // Read before the tap, because the price depends on the level and the tap raises it.
        const int price = UI::DemonLevels::CurrencyCost(table, rarity, level);
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(button->Object().ActiveSelf());
        EXPECT_EQ(button->priceText->GetText(), Localization::Numbers::DisplayAsShortNumber(price));
        // The short settle keeps the popup in its first step, where the old level is still shown.
        ASSERT_TRUE(Tap("ButtonLevelUpDemon", 0.3));
        // Waits for the new level and the new balance together, so the checks below do not run on
        // a half-applied purchase.
        ASSERT_TRUE(game->RunUntil([&] { return Card(1)->Level() == level + 1 && Wallet().Gold() == gold - price; }, 10));
        gold -= price;
        // The popup shows the old level first, then the new one; taps before that do nothing.
        auto* popup = Find<UI::DemonLevelUpPopup>();
        ASSERT_TRUE(popup->IsOpen());
        EXPECT_EQ(popup->demonLevel->GetText(), std::to_string(level));
        ASSERT_TRUE(Tap("LevelUpTapCatcher", 0.2));
        EXPECT_TRUE(popup->IsOpen());
        // Running for the whole first step on top of the time already passed makes sure the popup
        // has moved on to the new level, and from there a tap closes it.
        ASSERT_TRUE(game->RunFor(popup->firstStepTimer));
        EXPECT_EQ(popup->StepIndex(), 2);
        EXPECT_EQ(popup->demonLevel->GetText(), std::to_string(level + 1));
        ASSERT_TRUE(Tap("LevelUpTapCatcher"));
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(card->levelTextMesh->GetText(), std::to_string(level + 1));
        // The level-up earned the player experience: its sequence waits under the popup for a tap.
        if (Visible("ButtonCloseExperience")) {
            ASSERT_TRUE(game->RunFor(3));
            ASSERT_TRUE(Tap("ButtonCloseExperience"));
        }
    }
    // The next level costs more gold than is left: the refusal says so and nothing changes.
    const int level = Card(1)->Level();
    // The cards suffice, so the button can still be tapped and the refusal comes from the gold
    // alone.
    ASSERT_TRUE(Tap("ButtonLevelUpDemon"));
    // Searches for the reason inside the message, so other text around it does not matter. The
    // message is printed on failure.
    EXPECT_NE(ErrorShown().find(Economy::PlayerWallet::NotEnoughGold), std::string::npos) << ErrorShown();
    EXPECT_EQ(Card(1)->Level(), level);
    EXPECT_EQ(Wallet().Gold(), gold);
    EXPECT_FALSE(Find<UI::DemonLevelUpPopup>()->IsOpen());
}

TEST_F(DemonScreensTest, LevelUpControlsFollowTheCardsAndTheMaximumLevel) {
    ExpectStarterCollection();
    auto* card = OpenCard(2);
    auto* bar = card->demonProgressBar;
    Gameplay::Detail::Demon& demon = *Card(2)->TargetDemon;
    const InGameData::DemonLevelData& table = Data().DemonLevelUpData();
    // The rows are steps on one demon, not separate setups: the level only rises and the added
    // cards pile up, so the last row has 400 extra cards.
    struct Case {
        int level;
        int extraCards;
        bool button;
        bool maxLook;
    };
    // Cards are a running total: a level asks for its own cost, never the sum.
    const Case cases[] = {{0, 0, true, false}, {1, 0, false, false}, {12, 200, true, false}, {13, 200, false, true}};
    // At level 0 the starter cards cover the first step, so the button shows. At level 1 the same
    // total falls short. At level 12 the added cards are enough again, and at level 13, the
    // maximum, more cards make no difference and the bar switches to its maximum look.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        while (demon.Level() < c.level) demon.LevelUp();
        // Levels and cards are changed directly in the data, so no gold is spent and no popup
        // opens. The short run that follows lets the open card catch up.
        Wallet().GetDemonCollectible(2).AddCards(c.extraCards);
        ASSERT_TRUE(game->RunFor(0.1));
        EXPECT_EQ(card->levelUpButton->Object().ActiveSelf(), c.button);
        EXPECT_EQ(bar->maxLevelText->Object().ActiveSelf(), c.maxLook);
        // The count is hidden in two cases: at the maximum level and when the bar is full because
        // the next level's cards are there.
        EXPECT_EQ(bar->progressText->Object().ActiveSelf(), !c.maxLook && !bar->Full());
        EXPECT_EQ(bar->RequiredCards(), UI::DemonLevels::CardCost(table, Card(2)->DemonRarity(), c.level));
        if (!c.maxLook) {
            EXPECT_EQ(bar->progressText->GetText(),
                      std::to_string(OwnedCards(2)) + " / " + std::to_string(bar->RequiredCards()));
        }
    }
    // A press that reaches the button anyway is refused with the reason, and the input is free.
    card->levelUpButton->Submit();
    ASSERT_TRUE(game->RunFor(0.5));
    EXPECT_NE(ErrorShown().find("last level"), std::string::npos) << ErrorShown();
    // A refusal has to release the input lock too, otherwise the player could not press anything
    // afterwards.
    EXPECT_FALSE(screens.messages->IsLocked());
    EXPECT_EQ(demon.Level(), 13);
}

TEST_F(DemonScreensTest, ADoubleTapOnLevelUpPaysOnce) {
    ExpectStarterCollection();
    // Enough cards for both level-ups below, so the second press is held back by the lock and not
    // by missing cards.
    Wallet().GetDemonCollectible(1).AddCards(50);
    auto* card = OpenCard(1);
    const int gold = Wallet().Gold();
    // Read at level 0, before the presses, because the price changes with the level.
    const int price = card->levelUpButton->CurrencyCost();
    // Two presses before any answer can arrive (the input lock is up after the first).
    card->levelUpButton->Submit();
    card->levelUpButton->Submit();
    ASSERT_TRUE(game->RunFor(1.5));
    // One level and one price: had both presses gone through, the demon would be at level 2 with
    // two prices gone.
    EXPECT_EQ(Card(1)->Level(), 1);
    EXPECT_EQ(Wallet().Gold(), gold - price);
    // Once the answer is in, the button pays again.
    ASSERT_TRUE(game->RunFor(2.5));
    // Closes the level-up popup directly, so the third press starts from a clear screen and takes
    // the demon from level 1 to 2.
    Find<UI::DemonLevelUpPopup>()->Hide();
    card->levelUpButton->Submit();
    ASSERT_TRUE(game->RunUntil([&] { return Card(1)->Level() == 2; }, 10));
}

TEST_F(DemonScreensTest, DemonCardTechTreeOnlyShowsTheTree) {
    ExpectStarterCollection();
    auto* card = OpenCard(1);
    UI::UITechPanel& panel = *card->techPanel;
    auto& tree = *Card(1)->TechTree();
    // Must stay at 0: on the demon card, pressing a tech opens its popup without raising a
    // preview.
    int previews = 0;
    panel.OnTechPreview.Add([&](const Utility::TechPreviewInfo&) { ++previews; });
    // A tier with fewer techs than buttons hides the extra buttons.
    for (int t = 0; t < 3; ++t)
        for (size_t b = 0; b < panel.tiers[t].size(); ++b)
            EXPECT_EQ(panel.tiers[t][b]->Object().ActiveSelf(), static_cast<int>(b) < static_cast<int>(tree.Tier(t).size()))
                << t << "/" << b;
    const int mana = Wallet().Mana();
    ASSERT_TRUE(Tap("TechButton_1_1"));
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(panel.techPopup->Object().ActiveSelf());
    // Without a buy button the tech can only be looked at, and the unchanged mana and empty list
    // of used techs below confirm it.
    EXPECT_FALSE(Visible("ButtonBuyTech"));
    ASSERT_TRUE(Tap("ButtonCancelTech"));
    EXPECT_FALSE(panel.techPopup->Object().ActiveSelf());
    EXPECT_EQ(Wallet().Mana(), mana);
    EXPECT_TRUE(tree.UsedTechs().empty());
}

TEST_F(DemonScreensTest, SlotPanelPreviewsWhatABoughtTechAppliesAndLocksOnceTheDemonIsReady) {
    ExpectStarterCollection();
    ASSERT_EQ(Summon(1), "");
    Gameplay::Detail::GoH& gate = *Data().GetGoH(Gate);
    Gameplay::Detail::GoHSlot& slot = *gate.SlotList()[0];
    Gameplay::Detail::Demon& demon = *Card(1)->TargetDemon;
    // The slot and the card have to share the same demon object, since the stats below are
    // computed from the card's demon and compared with what the slot applies.
    ASSERT_EQ(slot.CurrentDemon(), &demon);

    // A panel as the gate's slot card builds it.
    Engine::GameObject& holder = Engine::UI::CreateUIObject(*Find<UI::SelectDemonScreen>()->Object().Parent(), "SlotCardStandIn");
    UI::UITechPanel& panel = UI::BuildTechPanel(holder, true);
    // The order is build, inject, run a moment, then initialise with the card and the gate. The
    // listeners are added after that, so they hear only what the test itself triggers.
    UI::DemonInstances::Inject(holder);
    ASSERT_TRUE(game->RunFor(0.1));
    panel.InitializeTechPanel(Card(1), &gate);

    std::vector<Gameplay::DemonStats> previewed;
    int cancels = 0;
    // Stores the stats at the moment of the preview, so they can be compared with what the slot
    // applies after the purchase.
    panel.OnTechPreview.Add(
        [&](const Utility::TechPreviewInfo& info) { previewed.push_back(slot.TechManager().PreviewTech(demon, info.selfTechEffects)); });
    panel.OnPreviewCancel.Add([&] { ++cancels; });

    // The baseline without any tech, used to check that a cancelled preview leaves nothing behind
    // and that a real one differs.
    const Gameplay::DemonStats before = slot.TechManager().ApplyTechEffects(demon);
    UI::TechButton& first = *panel.tiers[0][0];
    EXPECT_EQ(first.CurrentState(), TechSlotState::available);
    // A cancelled preview changes nothing.
    first.Submit();
    ASSERT_EQ(previewed.size(), 1u);
    panel.techPopup->Cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(slot.TechManager().ApplyTechEffects(demon), before);

    // A bought tech applies exactly what its preview showed, for its mana.
    const int mana = Wallet().Mana();
    first.Submit();
    ASSERT_EQ(previewed.size(), 2u);
    // Without this check, a tech that does nothing would pass the comparison after the purchase.
    EXPECT_NE(previewed[1], before);
    panel.techPopup->Confirm();
    // The cancel event also fires when a confirmed purchase is finished. The count is 1 from the
    // cancelled preview, so 2 means the purchase has been answered.
    ASSERT_TRUE(game->RunUntil([&] { return cancels == 2; }, 10));
    EXPECT_EQ(slot.TechManager().ApplyTechEffects(demon), previewed[1]);
    EXPECT_EQ(Wallet().Mana(), mana - first.techCard()->TechCost());
    ASSERT_TRUE(game->RunFor(0.1));
    EXPECT_EQ(first.CurrentState(), TechSlotState::used);

    // Once the slot's demon has served its time, nothing can be bought.
    ASSERT_TRUE(game->RunUntil([&] { return slot.Ready(); }, 4 * 3600));
    ASSERT_TRUE(game->RunFor(0.1));
    for (int t = 0; t < 3; ++t)
        for (auto* button : panel.tiers[t])
            if (button->Object().ActiveSelf()) {
                // The state covers the bought tech as well: it goes from used to unavailable.
                // Buttons hidden because their tier is shorter are skipped.
                EXPECT_EQ(button->CurrentState(), TechSlotState::unavailable);
            }
    EXPECT_FALSE(first.IsInteractable());
}

}  // namespace

namespace {

TEST_F(DemonScreensTest, ArrivingCardsCountUpOnTheBarFromTheOldTotal) {
    auto* card = OpenCard(2);
    auto* bar = card->demonProgressBar;
    Gameplay::Detail::Demon& demon = *Card(2)->TargetDemon;
    // A level whose step needs more than ten cards, so the bar never looks complete here.
    while (bar->RequiredCards() <= 10) demon.LevelUp();
    // Adds just the difference, so the total is 10 whatever the starting number was. The expected
    // texts below depend on it.
    Wallet().GetDemonCollectible(2).AddCards(10 - OwnedCards(2));
    ASSERT_EQ(OwnedCards(2), 10);
    const std::string required = " / " + std::to_string(bar->RequiredCards());
    // Three cards arrive over one second. The bar starts from the total before them, 10 - 3 = 7.
    bar->DOFill(3, 1.0f);
    // The count climbs 7, 8, 9, 10 and never goes back.
    std::vector<std::string> shown{bar->progressText->GetText()};
    // 30 steps of 0.05 make 1.5 seconds, which outlasts the one-second fill. A text is stored only
    // when it differs from the last one, so a count that dropped back would add an entry and fail
    // the comparison.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(game->RunFor(0.05));
        if (bar->progressText->GetText() != shown.back()) shown.push_back(bar->progressText->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"7" + required, "8" + required, "9" + required, "10" + required}));
    EXPECT_FALSE(bar->Full());
}

}  // namespace

namespace {

TEST_F(DemonScreensTest, ATechWithoutTheManaForItIsRefusedWithTheReasonAndAppliesNothing) {
    ExpectStarterCollection();
    ASSERT_EQ(Summon(1), "");
    Gameplay::Detail::GoH& gate = *Data().GetGoH(Gate);
    Gameplay::Detail::GoHSlot& slot = *gate.SlotList()[0];
    Gameplay::Detail::Demon& demon = *Card(1)->TargetDemon;
    Engine::GameObject& holder = Engine::UI::CreateUIObject(*Find<UI::SelectDemonScreen>()->Object().Parent(), "SlotCardStandIn");
    UI::UITechPanel& panel = UI::BuildTechPanel(holder, true);
    UI::DemonInstances::Inject(holder);
    ASSERT_TRUE(game->RunFor(0.1));
    panel.InitializeTechPanel(Card(1), &gate);
    int cancels = 0;
    // Counts the end of the preview, which here comes from the refusal because the test never
    // cancels.
    panel.OnPreviewCancel.Add([&] { ++cancels; });

    UI::TechButton& first = *panel.tiers[0][0];
    const int cost = first.techCard()->TechCost();
    // Guarantees that one short of the price is still a positive amount of mana.
    ASSERT_GT(cost, 1);
    // Spend the mana down to one short of the tech's price.
    bool spent = false;
    // Spends the balance minus (cost - 1). With 100 mana and a cost of 30, for example, 71 is
    // spent and 29 is left, one too few. A failed spend is reported as a test failure.
    Wallet().SpendCurrency(Economy::CurrencyType::mana, Wallet().Mana() - (cost - 1), [&] { spent = true; },
                           [&](const std::string& error) { ADD_FAILURE() << error; });
    ASSERT_TRUE(game->RunUntil([&] { return spent; }, 10));
    ASSERT_EQ(Wallet().Mana(), cost - 1);

    const Gameplay::DemonStats before = slot.TechManager().ApplyTechEffects(demon);
    // Submitting opens the tech for confirmation although the mana is short; the refusal comes
    // only after Confirm.
    first.Submit();
    panel.techPopup->Confirm();
    // The event fires after a refusal as it does after a purchase, so it marks the point where the
    // answer is in and the state can be checked.
    ASSERT_TRUE(game->RunUntil([&] { return cancels == 1; }, 10));
    // Compared with the localised text for the key, so a change of wording in the content does not
    // break the test.
    EXPECT_EQ(ErrorShown(), game->Parts().Localization->GetTextFromKey("goh_noMana"));
    EXPECT_EQ(slot.TechManager().ApplyTechEffects(demon), before);
    EXPECT_EQ(Wallet().Mana(), cost - 1);
    EXPECT_TRUE(Card(1)->TechTree()->UsedTechs().empty());
    ASSERT_TRUE(game->RunFor(0.1));
    // The tech stays available after the refusal, not used or unavailable, so it can be tried
    // again.
    EXPECT_EQ(first.CurrentState(), TechSlotState::available);
}

}  // namespace
