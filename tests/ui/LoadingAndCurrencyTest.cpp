/*
 * Drives the loading screen and the currency displays from the outside and checks what the player
 * would see. The loading tests raise events or flip a condition, the currency tests change the
 * numbers in a fake source, and both then run frames before they read progress, texts or labels.
 * LoadingScreenTest starts with the UI scene not yet loaded, since loading it is the result under
 * test, while CurrencyPanelTest loads it in SetUp to get at the panel. The last test needs no
 * scene, as it checks plain arithmetic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/screens/CurrencySource.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/PlayerLevelPanel.h"

namespace {

using ScreensTesting::ScreensFixture;

// The loading screen's steps come from three events and one condition.
class LoadingScreenTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The condition captures the fixture, not a copy of the flag, so a test can set playable
        // later and the screen sees it at its next check.
        main.keyart->Connect(&objectsReady, &storeLoaded, &inventoryUpdated, [this] { return playable; });
    }
    // The events die with the test, before the scene.
    void TearDown() override {
        if (main.keyart != nullptr) main.keyart->Connect(nullptr, nullptr, nullptr, {});
        ScreensFixture::TearDown();
    }
    Utility::Event<> objectsReady;
    Utility::Event<> storeLoaded;
    Utility::Event<> inventoryUpdated;
    bool playable = false;
};

TEST_F(LoadingScreenTest, FourStepsFillTheBarAndOnlyMoreThanFullLoadsTheScreens) {
    auto& keyart = *main.keyart;
    auto* fill = keyart.progressBarFill;
    // The bar starts one step in: 0.25, then three events of 0.25 each make exactly 1.0.
    EXPECT_FLOAT_EQ(keyart.progress, 0.25f);
    objectsReady.Raise();
    storeLoaded.Raise();
    inventoryUpdated.Raise();
    driver.RunFor(1);
    // Exactly full waits.
    EXPECT_FLOAT_EQ(keyart.progress, 1.0f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_EQ(keyart.CurrentPhase(), UI::KeyartPopup::Phase::Waiting);
    EXPECT_EQ(app.Scenes().FindLoadedScene(UI::UISceneName), nullptr);

    // Logged in with the clock running: the last step, once.
    playable = true;
    driver.Frame();
    // The second frame shows that a condition which stays true counts once: 1.25, not 1.5.
    driver.Frame();
    EXPECT_FLOAT_EQ(keyart.progress, 1.25f);
    EXPECT_TRUE(keyart.sceneLoading);
    driver.RunFor(0.1);
    EXPECT_NE(app.Scenes().FindLoadedScene(UI::UISceneName), nullptr);
    EXPECT_EQ(keyart.CurrentPhase(), UI::KeyartPopup::Phase::Dissolving);
    driver.RunFor(1);
    EXPECT_FLOAT_EQ(keyart.progress, 1.25f);
    EXPECT_FALSE(keyart.Object().ActiveSelf());
    // Later inventory updates move the bar on, but nothing loads twice.
    inventoryUpdated.Raise();
    driver.RunFor(0.2);
    // The scene that was there at the start and the UI scene; a second load would make three.
    EXPECT_EQ(app.Scenes().LoadedSceneCount(), 2u);
}

// Steps are counted, not told apart: 0.25 + 3 × 0.25 fills the bar although the other two events
// never came and the condition is false. The fourth update makes 1.25, which is more than full and
// loads the screens.
TEST_F(LoadingScreenTest, EveryInventoryUpdateIsAStep) {
    inventoryUpdated.Raise();
    inventoryUpdated.Raise();
    inventoryUpdated.Raise();
    driver.Frame();
    EXPECT_FLOAT_EQ(main.keyart->progress, 1.0f);
    inventoryUpdated.Raise();
    driver.RunFor(0.2);
    EXPECT_NE(app.Scenes().FindLoadedScene(UI::UISceneName), nullptr);
}

// Balances a test sets.
class FixedCurrencies final : public UI::ICurrencySource {
public:
    int gold = 0, ruby = 0, mana = 0, manaCap = 1000, manaRate = 5, manaSeconds = 60, souls = 0;
    std::vector<int> spent;
    int Gold() const override { return gold; }
    int Ruby() const override { return ruby; }
    int Mana() const override { return mana; }
    int ManaCap() const override { return manaCap; }
    int ManaRate() const override { return manaRate; }
    int ManaSecondsBetween() const override { return manaSeconds; }
    int Souls() const override { return souls; }
    // Lowers the balance as a real spend would, so the panel's trimming shows in mana afterwards.
    void SpendMana(int amount) override {
        spent.push_back(amount);
        mana -= amount;
    }
};

class CurrencyPanelTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The panel is part of the UI scene, so the scene has to be loaded before the search.
        LoadUIScene();
        panel = app.Scenes().FindObjectOfType<UI::CurrenciesPanel>();
        ASSERT_NE(panel, nullptr);
        // The panel reads through this pointer, so a test just changes the numbers and runs a
        // frame.
        panel->SetSource(&balances);
    }
    std::string Shown(Engine::UI::Text* t) { return t->GetText(); }
    bool LabelShown(Engine::UI::Text* t) { return t->Object().ActiveSelf(); }

    FixedCurrencies balances;
    UI::CurrenciesPanel* panel = nullptr;
};

TEST_F(CurrencyPanelTest, FollowsTheBalancesInTheGamesNumberFormat) {
    balances.gold = 1550;
    balances.ruby = 12345678;
    balances.mana = 1200;  // above the cap: the cap shows
    balances.souls = 1500000000;
    driver.Frame();
    // Extra digits are cut, not rounded up: 1550 gives 1.5K. The full amount is there after one
    // frame, so the first reading does not count up from zero.
    EXPECT_EQ(Shown(panel->goldText), "1.5K");
    EXPECT_EQ(Shown(panel->rubyText), "12.3M");
    // Mana is written out with a thin space between thousands, while the cap beside it is
    // shortened. The escape takes exactly four hex digits, so the three zeros after it are text.
    EXPECT_EQ(Shown(panel->manaText), "1\u2009000");
    EXPECT_EQ(Shown(panel->manaCapText), "/1K");
    EXPECT_EQ(Shown(panel->manaRegenText), "MAX");
    EXPECT_EQ(Shown(panel->soulsText), "1.5B");
    balances.mana = 400;
    driver.Frame();
    EXPECT_EQ(Shown(panel->manaText), "400");
    // Below the cap the text gives the rate: 5 mana per 60 seconds.
    EXPECT_EQ(Shown(panel->manaRegenText), "+5/1m");
}

TEST_F(CurrencyPanelTest, ARiseCountsUpAndAFallShowsAtOnce) {
    balances.gold = 100;
    driver.Frame();
    balances.gold = 1100;
    driver.Frame();
    const int early = panel->ShownGold();
    EXPECT_GT(early, 100);
    EXPECT_LT(early, 1100);
    driver.RunFor(0.2);
    EXPECT_GT(panel->ShownGold(), early);
    // Three times the count-up time leaves room for the last steps, so the shown number must have
    // landed on the balance exactly.
    driver.RunFor(UI::CurrenciesPanel::CountUpSeconds * 3);
    EXPECT_EQ(panel->ShownGold(), 1100);
    EXPECT_EQ(Shown(panel->goldText), "1.1K");
    balances.gold = 20;
    driver.Frame();
    EXPECT_EQ(panel->ShownGold(), 20);
}

TEST_F(CurrencyPanelTest, ChangeWatchLabelsRisesAndTrimsManaAboveTheCap) {
    struct Case {
        const char* what;
        int gold, ruby, mana;
        const char* goldLabel;
        const char* rubyLabel;
        const char* manaLabel;
        int endMana;
    };
    // Changes are measured from gold 100, rubies 0 and mana 100. A null label means it must stay
    // hidden: mana at 102 is too small a rise to show, 103 shows +3. At 1300 the label says MAX
    // instead of +1200.
    const std::vector<Case> cases = {
        {"gold rise", 150, 0, 100, "+50", nullptr, nullptr, 100},
        {"mana +2 is not a change", 100, 0, 102, nullptr, nullptr, nullptr, 102},
        {"mana +3 and rubies", 100, 7, 103, nullptr, "+7", "+3", 103},
        {"mana past the cap", 100, 0, 1300, nullptr, nullptr, "MAX", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        balances.gold = 100;
        balances.ruby = 0;
        balances.mana = 100;
        balances.spent.clear();
        // Going back to the starting balances is a change too, so any label from it or from the
        // previous case gets time to go before the next check.
        driver.RunFor(UI::CurrenciesPanel::LabelSeconds + 0.1);
        // Takes the current balances as the base for the next comparison, so each case starts from
        // the same numbers.
        panel->SetCurrencyValues();
        balances.gold = c.gold;
        balances.ruby = c.ruby;
        balances.mana = c.mana;
        driver.Frame();
        driver.Frame();
        auto expect = [&](Engine::UI::Text* label, const char* text) {
            EXPECT_EQ(LabelShown(label), text != nullptr);
            if (text != nullptr) {
                EXPECT_EQ(Shown(label), text);
            }
        };
        expect(panel->goldBalanceChange, c.goldLabel);
        expect(panel->rubiesBalanceChange, c.rubyLabel);
        expect(panel->manaBalanceChange, c.manaLabel);
        // For the last case the panel has spent 300 of the 1300 mana through the source, leaving
        // the cap of 1000.
        EXPECT_EQ(balances.mana, c.endMana);
        // The labels go after two seconds.
        driver.RunFor(UI::CurrenciesPanel::LabelSeconds + 0.1);
        EXPECT_FALSE(LabelShown(panel->goldBalanceChange));
        EXPECT_FALSE(LabelShown(panel->manaBalanceChange));
    }
}

TEST_F(CurrencyPanelTest, RewardParticlesFlyIntoTheCounterWithTheCoinSound) {
    driver.Frame();
    auto* canvas = app.Scenes().FindLoadedScene(UI::UISceneName)->FindRoot("UICanvas");
    auto& effect = UI::BuildRewardEffect(*canvas, panel);
    effect.Inject(&audio);
    driver.Frame();
    const Engine::UI::Vec2 goldAt = panel->goldPosition;
    EXPECT_GT(goldAt.x, 0);
    effect.EmitGoldParticles(40, {270, 600}, goldAt, 40);
    auto* label = panel->goldBalanceChange;
    EXPECT_TRUE(label->Object().ActiveSelf());
    EXPECT_EQ(label->GetText(), "+40");
    EXPECT_EQ(effect.particleSystem->AliveCount(), 40u);

    ASSERT_TRUE(driver.RunUntil([&] { return effect.Finished(); }, 3));
    EXPECT_EQ(effect.Arrived(), 40);
    EXPECT_GE(device.CountOf("coin"), 1);
    // Spaced out, not one per coin.
    EXPECT_LT(device.CountOf("coin"), 40);
    EXPECT_FALSE(label->Object().ActiveSelf());
    // Taken while the effect still exists. After the wait below it has removed itself, and the
    // failure message prints this address without reading the object.
    auto* root = &effect.Object();
    driver.RunFor(0.6);
    std::vector<UI::CurrencyRewardParticles*> left;
    app.Scenes().FindObjectsOfType<UI::CurrencyRewardParticles>(left, true);
    EXPECT_TRUE(left.empty()) << root;
}

TEST_F(CurrencyPanelTest, RewardTargetsFollowTheContentId) {
    driver.Frame();
    using UI::CurrencyRewardParticles;
    EXPECT_EQ(CurrencyRewardParticles::GetCurrencyPosition("RU_pack", *panel), panel->rubiesPosition);
    EXPECT_EQ(CurrencyRewardParticles::GetCurrencyPosition("item_go_1", *panel), panel->goldPosition);
    EXPECT_EQ(CurrencyRewardParticles::GetCurrencyPosition("Mana", *panel), panel->manaPosition);
    // An id that names none of the currencies gives the zero position. In the ones above, the
    // matching part may open the id or stand inside it.
    EXPECT_EQ(CurrencyRewardParticles::GetCurrencyPosition("cards", *panel), (Engine::UI::Vec2{0, 0}));
}

// The first number picks the tier: 200 at level 1 lies between 100 and 300, so (200 - 100) / (300
// - 100) = 0.5, and level 0 counts from zero. Exactly on the lower threshold is empty, past the
// last tier is full, and an empty list gives 0 instead of a division.
TEST(PlayerLevelPanelTest, ExperienceBarFillsBetweenThresholds) {
    const std::vector<int> tiers = {100, 300, 600};
    EXPECT_FLOAT_EQ(UI::PlayerLevelPanel::Progress(0, 50, tiers), 0.5f);
    EXPECT_FLOAT_EQ(UI::PlayerLevelPanel::Progress(1, 200, tiers), 0.5f);
    EXPECT_FLOAT_EQ(UI::PlayerLevelPanel::Progress(2, 300, tiers), 0.0f);
    EXPECT_FLOAT_EQ(UI::PlayerLevelPanel::Progress(3, 900, tiers), 1.0f);
    EXPECT_FLOAT_EQ(UI::PlayerLevelPanel::Progress(0, 0, {}), 0.0f);
}

}  // namespace
