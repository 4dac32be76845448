#include <gtest/gtest.h>

#include "accounts/localization/Numbers.h"
#include "economy/store/CurrencyType.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/Text.h"
#include "tests/support/EconomyScene.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIScene.h"

namespace {

// The screens over the game's economy on the embedded backend: the loading screen's steps come
// from the real data manager, economy manager and wallet, and the currency panel follows the
// wallet's balances as the backend confirms them.
class WalletPanelTest : public GameTesting::EconomyScene {
protected:
    void AddComponents(Engine::Scene& scene) override {
        app->SetDisplay(&display);
        screens = UI::AddMainSceneObjects(scene, {});
        if (app->Scenes().BuildIndexOf(UI::UISceneName) < 0) UI::RegisterUIScene(*app, {});
    }
    void OnEndProcess() override {
        if (app) app->SetDisplay(nullptr);
    }

    Engine::HeadlessDisplay display;
    UI::MainSceneScreens screens;
};

TEST_F(WalletPanelTest, LoadingStepsComeFromTheGameAndThePanelFollowsTheWallet) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // Objects ready, store loaded, inventory loaded: three steps after the first quarter; the
    // last one (logged in with the clock running) needs the login component this scene lacks.
    EXPECT_FLOAT_EQ(screens.keyart->progress, 1.0f);
    EXPECT_EQ(app->Scenes().FindLoadedScene(UI::UISceneName), nullptr);
    screens.keyart->AddStep();
    ASSERT_TRUE(RunUntil([&] { return app->Scenes().FindObjectOfType<UI::CurrenciesPanel>() != nullptr; }));
    auto* panel = app->Scenes().FindObjectOfType<UI::CurrenciesPanel>();
    RunUntil([&] { return panel->ShownGold() == wallet->Gold(); });
    const int gold = wallet->Gold();
    EXPECT_EQ(panel->goldText->GetText(), Localization::Numbers::DisplayAsShortNumber(gold));

    const Answer added = RunWallet([&](auto ok, auto fail) { wallet->AddCurrency(Economy::CurrencyType::gold, 5000, ok, fail); });
    ASSERT_TRUE(added.ok) << added.error;
    ASSERT_EQ(wallet->Gold(), gold + 5000);
    driver->Frame(1.0 / 30.0);
    // Counting up, not there yet in the first frame.
    EXPECT_GT(panel->ShownGold(), gold);
    EXPECT_LT(panel->ShownGold(), gold + 5000);
    ASSERT_TRUE(RunUntil([&] { return panel->ShownGold() == gold + 5000; }));
    EXPECT_EQ(panel->goldText->GetText(), Localization::Numbers::DisplayAsShortNumber(gold + 5000));
}

}  // namespace
