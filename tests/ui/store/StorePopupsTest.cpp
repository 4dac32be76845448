// The store's two confirmations as other screens use them, tapped as a finger would: the
// handler runs once when the price tag is pressed, never when the popup is closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/store/ChestRewardPopupStep.h"
#include "ui/store/PaymentPopup.h"
#include "ui/store/PriceTag.h"
#include "ui/store/ProductPopup.h"
#include "ui/store/RewardPopup.h"
#include "ui/store/StorePopups.h"

namespace {

// Drives the product and payment popups through taps and reads back what their price tags show.
// The first fixture loads the UI scene and fetches the shared popups, and a table then puts both
// through the same steps: open, close, open again, confirm. The second fixture loads the scene in
// Spanish and scans the texts at several stages of the popups and of a chest's reward sequence.
// Each opening is followed by a short run of frames before anything is checked or tapped.
class StorePopupsTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadUIScene();
        popups = UI::StorePopups::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use popups
        // without a null check.
        ASSERT_NE(popups, nullptr);
    }
    UI::StorePopups* popups = nullptr;
};

TEST_F(StorePopupsTest, ConfirmingRunsTheHandlerOnceAndClosingNever) {
    Economy::StoreItemObject item;
    item.ItemId = "chest_1_0";
    item.Name = "item_chest_1_0_name";
    item.Description = "item_chest_1_0_desc";
    item.ItemClass = Economy::StoreItemClass::chest;
    item.ItemCostCurrency = Economy::CurrencyType::gold;
    item.Cost = 1200;
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> open;
        std::function<bool()> isOpen;
        const char* confirm;
        const char* close;
    };
    // The lambdas hide the popups' different arguments behind one signature. They capture item by
    // reference, so it has to outlive this table.
    const Case cases[] = {
        {"product", [&](auto handler) { popups->DisplayProductPopup(item, handler); },
         [&] { return popups->productPopup->IsOpen(); }, "ButtonConfirmPurchase", "ButtonCloseProduct"},
        {"payment",
         [&](auto handler) { popups->DisplayPaymentPopup(Economy::CurrencyType::ruby, "Hurry", 12, 1500, handler); },
         [&] { return popups->paymentPopup->IsOpen(); }, "ButtonConfirmPayment", "ButtonClosePayment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int confirmed = 0;
        c.open([&] { ++confirmed; });
        driver.RunFor(0.2);
        ASSERT_TRUE(c.isOpen());
        ASSERT_TRUE(Tap(c.close));
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(confirmed, 0);

        // Both openings count into the same variable. If the handler of the closed opening were
        // still held and ran on this confirmation, the count would end at 2 instead of 1.
        c.open([&] { ++confirmed; });
        driver.RunFor(0.2);
        ASSERT_TRUE(Tap(c.confirm));
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(Tap(c.confirm)) << "closed: nothing left to press";
        EXPECT_EQ(confirmed, 1);
    }
    // What the tags showed: the price in its currency, the gain of the payment.
    EXPECT_EQ(popups->productPopup->priceTag->Value(), 1200);
    EXPECT_EQ(popups->productPopup->priceTag->priceText->GetText(), "1\u2009200");
    EXPECT_EQ(popups->paymentPopup->priceTag->Currency(), Economy::CurrencyType::ruby);
    EXPECT_EQ(popups->paymentPopup->currencyGain->GetText(), "X 1\u2009500");
}

}  // namespace

namespace {

class SpanishStorePopupsTest : public ScreensTesting::ScreensFixture {
protected:
    SpanishStorePopupsTest() : ScreensFixture(Localization::Language::esp) {}

    // Every visible text fits its box (best fit, never cut) at 14 points or more.
    void CheckTexts(const char* where) {
        std::vector<Engine::UI::Text*> texts;
        app.Scenes().FindObjectsOfType<Engine::UI::Text>(texts, false);
        for (auto* t : texts) {
            // An empty text has nothing to cut or shrink, so its size says nothing about the fit.
            if (t->GetText().empty()) continue;
            EXPECT_FALSE(t->Truncated()) << where << ": " << t->GetText();
            EXPECT_GE(t->DrawnFontSize(), Engine::UI::Text::SmallestSize) << where << ": " << t->GetText();
        }
    }
};

Economy::StoreItemObject SpanishItem(const std::string& id, Economy::StoreItemClass itemClass, int quantity) {
    Economy::StoreItemObject item;
    item.ItemId = id;
    item.Name = "item_" + id + "_name";
    item.Description = "item_" + id + "_desc";
    item.ItemClass = itemClass;
    item.Quantity = quantity;
    item.ItemCostCurrency = Economy::CurrencyType::ruby;
    item.Cost = 1200;
    return item;
}

TEST_F(SpanishStorePopupsTest, TheLongerSpanishTextsFitThePopups) {
    LoadUIScene();
    auto* popups = UI::StorePopups::Instance();
    ASSERT_NE(popups, nullptr);
    popups->DisplayProductPopup(SpanishItem("bundle_launch", Economy::StoreItemClass::resource, 10000), [] {});
    driver.RunFor(0.3);
    CheckTexts("product");
    ASSERT_TRUE(Tap("ButtonCloseProduct"));
    popups->DisplayPaymentPopup(Economy::CurrencyType::ruby, "Acelerar", 1200, 123456, [] {});
    driver.RunFor(0.3);
    CheckTexts("payment");
    ASSERT_TRUE(Tap("ButtonClosePayment"));

    // The reward popup's steps, the chest's hint and the summary.
    Economy::PurchaseResults grant;
    grant.parentItem = SpanishItem("chest_2_2", Economy::StoreItemClass::chest, 1);
    // The granted chest is listed among its own contents but is no reward step. Items come out
    // last first: opening shows ru_2, the next tap go_2, and the second one the summary.
    grant.bundledContents = {grant.parentItem, SpanishItem("go_2", Economy::StoreItemClass::resource, 123456),
                             SpanishItem("ru_2", Economy::StoreItemClass::resource, 1200)};
    ASSERT_TRUE(UI::RewardPopup::Show(grant));
    // The hint appears only after the chest has been left alone for HintSeconds; the extra second
    // makes sure it is among the texts scanned.
    driver.RunFor(UI::Detail::ChestRewardPopupStep::HintSeconds + 1);
    CheckTexts("chest");
    ASSERT_TRUE(Tap("ButtonOpenChest", 0.7));
    CheckTexts("chest item");
    ASSERT_TRUE(Tap("ButtonRewardNext", 0.7));
    ASSERT_TRUE(Tap("ButtonRewardNext", 0.7));
    CheckTexts("summary");
    ASSERT_TRUE(Tap("ButtonRewardDone", 0.7));
}

}  // namespace
