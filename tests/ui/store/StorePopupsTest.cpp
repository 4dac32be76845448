// The store's two confirmations as other screens use them, tapped as a finger would: the
// handler runs once when the price tag is pressed, never when the popup is closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/store/PaymentPopup.h"
#include "ui/store/PriceTag.h"
#include "ui/store/ProductPopup.h"
#include "ui/store/StorePopups.h"

namespace {

class StorePopupsTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadUIScene();
        popups = UI::StorePopups::Instance();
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
