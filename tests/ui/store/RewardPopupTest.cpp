// The reward popup's sequence for each kind of grant, on the screens of the UI scene (headless,
// no backend): what each step shows and in what order, driven by taps as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/store/PurchaseResults.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/store/ChestRewardPopupStep.h"
#include "ui/store/DisplayItemsPanel.h"
#include "ui/store/RewardPopup.h"
#include "ui/store/RewardPopupStep.h"
#include "ui/store/StoreRewardIcon.h"

namespace {

using Economy::StoreItemClass;
using Economy::StoreItemObject;

StoreItemObject Item(const std::string& id, StoreItemClass itemClass, int quantity = 1) {
    StoreItemObject item;
    item.ItemId = id;
    item.Name = "item_" + id + "_name";
    item.ItemClass = itemClass;
    item.Quantity = quantity;
    if (itemClass == StoreItemClass::resource)
        item.ItemCurrencyReward = id.rfind("ru", 0) == 0 ? Economy::CurrencyType::ruby : Economy::CurrencyType::gold;
    return item;
}
StoreItemObject Card(int demon, int quantity = 1) {
    return Item("demoncard_" + std::to_string(demon), StoreItemClass::demonCard, quantity);
}
StoreItemObject Gold(int amount) {
    return Item("go_0_" + std::to_string(amount), StoreItemClass::resource, amount);
}
StoreItemObject Chest(const std::string& id) {
    return Item(id, StoreItemClass::chest);
}

// A grant as a purchase answer gives it; `instance` tells one answer from another.
Economy::PurchaseResults Grant(const std::string& parent, std::vector<StoreItemObject> contents,
                               const std::string& instance = "i1") {
    Economy::PurchaseResults grant;
    grant.parentItem = Item(parent, StoreItemClass::customBundle);
    grant.bundledContents = std::move(contents);
    InGameData::PurchaseItemResult result;
    result.Items.emplace_back();
    result.Items.back().ItemInstanceId = instance;
    grant.result = result;
    return grant;
}

class RewardPopupTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadUIScene();
        popup = UI::RewardPopup::Instance();
        ASSERT_NE(popup, nullptr);
    }

    // The id of the reward a shown step holds, "summary" for the summary, "" when nothing shows.
    std::string Showing() {
        if (popup->summary->ActiveInHierarchy()) return "summary";
        auto* chest = popup->chestRewardPopup;
        for (UI::Detail::RewardPopupStep* step :
             {chest->demonRewardStep, chest->resourceRewardStep, popup->demonRewardPopup, popup->resourceRewardPopup})
            if (step->IsShown()) return step->rewardIcon->TargetItem().ItemId;
        if (chest->IsShown()) return "chest:" + chest->chestRewardIcon->TargetItem().ItemId;
        return "";
    }
    // Taps the control of what shows now and returns what shows after it.
    std::string Next() {
        const std::string now = Showing();
        const char* control = now == "summary"              ? "ButtonRewardDone"
                              : now.rfind("chest:", 0) == 0 ? "ButtonOpenChest"
                                                            : "ButtonRewardNext";
        EXPECT_TRUE(Tap(control, 0.7)) << "no " << control << " while showing " << now;
        return Showing();
    }
    std::vector<std::string> Summary() {
        std::vector<std::string> ids;
        for (auto* icon : popup->displayPanel->DisplayedItems()) ids.push_back(icon->TargetItem().ItemId);
        return ids;
    }
    void Show(const Economy::PurchaseResults& grant) {
        ASSERT_TRUE(UI::RewardPopup::Show(grant));
        driver.RunFor(0.5);
    }

    UI::RewardPopup* popup = nullptr;
};

TEST_F(RewardPopupTest, CardsAndResourcesShowOneStepEachThenTheSummary) {
    struct Case {
        const char* name;
        std::vector<StoreItemObject> granted;
        std::vector<std::string> steps;    // what each tap shows, from the first step on
        std::vector<std::string> summary;  // the summary's icons; empty: no summary
    };
    const std::vector<Case> cases = {
        {"two cards and gold",
         {Card(1, 2), Card(4), Gold(150)},
         {"demoncard_1", "demoncard_4", "go_0_150"},
         {"demoncard_1", "demoncard_4", "go_0_150"}},
        {"a single resource", {Gold(500)}, {"go_0_500"}, {}},
        {"a single card", {Card(7, 10)}, {"demoncard_7"}, {}},
        // A bundle inside a grant has no step of its own.
        {"a bundle is passed over",
         {Card(2), Item("bundle_x", StoreItemClass::customBundle), Gold(20)},
         {"demoncard_2", "go_0_20"},
         {"demoncard_2", "go_0_20"}},
    };
    int instance = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(Grant("bundle_test", c.granted, "g" + std::to_string(++instance)));
        ASSERT_TRUE(popup->IsShowing());
        EXPECT_EQ(Showing(), c.steps.front());
        for (size_t i = 1; i < c.steps.size(); ++i) EXPECT_EQ(Next(), c.steps[i]);
        if (c.summary.empty()) {
            EXPECT_EQ(Next(), "");
        } else {
            EXPECT_EQ(Next(), "summary");
            EXPECT_EQ(Summary(), c.summary);
            EXPECT_EQ(Next(), "");
        }
        EXPECT_FALSE(popup->IsShowing());
        EXPECT_FALSE(popup->panel->ActiveSelf());
    }
}

TEST_F(RewardPopupTest, AChestOpensItemByItemLastFirstThenSummarizesWhatItHeld) {
    // As a chest purchase answers: the chest, then what its drop tables drew; a second chest in
    // the same grant is not shown.
    Show(Grant("chest_2_0", {Chest("chest_2_0"), Card(3), Card(5, 2), Chest("chest_1_0"), Gold(200), Card(9)}));
    EXPECT_EQ(Showing(), "chest:chest_2_0");
    auto* chest = popup->chestRewardPopup;
    driver.RunFor(0.3);  // past the chest's drop-in
    EXPECT_TRUE(chest->animatorController->IsInState("idle"));
    EXPECT_EQ(chest->RewardSequence().size(), 4u);
    // Nothing comes out until the chest is tapped; the hint shows after a while.
    EXPECT_FALSE(chest->taptapText->ActiveSelf());
    driver.RunFor(UI::Detail::ChestRewardPopupStep::HintSeconds + 0.5);
    EXPECT_TRUE(chest->taptapText->ActiveSelf());
    EXPECT_EQ(Showing(), "chest:chest_2_0");

    EXPECT_EQ(Next(), "demoncard_9");
    EXPECT_FALSE(chest->taptapText->ActiveSelf());
    EXPECT_TRUE(chest->animatorController->IsInState("open_idle"));
    EXPECT_EQ(Next(), "go_0_200");
    EXPECT_EQ(Next(), "demoncard_5");
    EXPECT_EQ(Next(), "demoncard_3");
    EXPECT_EQ(Next(), "summary");
    EXPECT_EQ(Summary(), (std::vector<std::string>{"demoncard_3", "demoncard_5", "go_0_200", "demoncard_9"}));
    EXPECT_EQ(Next(), "");
}

TEST_F(RewardPopupTest, IgnoredItemsRepeatedGrantsAndQueuedGrants) {
    // Airplane prizes and the starter pack arrive without a popup.
    EXPECT_FALSE(UI::RewardPopup::Show(Grant("airplane_0_1", {Gold(3)}, "a")));
    EXPECT_FALSE(UI::RewardPopup::Show(Grant("StarterPack", {Card(1), Card(2)}, "b")));
    EXPECT_FALSE(UI::RewardPopup::Show(Grant("bundle_empty", {}, "c")));
    driver.RunFor(0.5);
    EXPECT_FALSE(popup->IsShowing());

    // The same answer shown twice (its purchase event and a caller's Show) is one sequence; a
    // second grant waits for the first to end.
    const auto first = Grant("gohreward_0_0", {Gold(150)}, "first");
    Show(first);
    EXPECT_FALSE(UI::RewardPopup::Show(first));
    ASSERT_TRUE(UI::RewardPopup::Show(Grant("callengereward_0", {Card(2)}, "second")));
    driver.RunFor(0.5);
    EXPECT_EQ(popup->Waiting(), 1u);
    EXPECT_EQ(Showing(), "go_0_150");
    Next();
    driver.RunFor(0.2);
    EXPECT_EQ(Showing(), "demoncard_2");
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(popup->Waiting(), 0u);
}

TEST_F(RewardPopupTest, EveryStepCelebratesAndAGoldRewardFliesToItsCounter) {
    Show(Grant("bundle_test", {Card(1), Gold(300)}));
    auto* embers = popup->demonRewardPopup->celebration;
    EXPECT_GT(embers->AliveCount(), 0u);
    EXPECT_GE(device.CountOf("reward"), 1);
    Next();
    EXPECT_GT(popup->resourceRewardPopup->celebration->AliveCount(), 0u);
    // The coins of the gold reward: an effect object under the popup, flying to the gold counter.
    EXPECT_NE(popup->Object().GetComponentInChildren<UI::CurrencyRewardParticles>(), nullptr);
}

}  // namespace
