// The airplanes' prizes over the game's economy on the embedded backend: the wave's prize is
// bought with "FP" as "airplane_<rarity>_<shot down>", its coins fly into the currency panel,
// the rarity follows the player's level, and a prize the backend refuses is logged while the
// waves go on.
#include <gtest/gtest.h>

#include <vector>

#include "data/records/PlayerGameData.h"
#include "data/records/UserDataLayout.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/EconomyScene.h"
#include "ui/collectables/Airplane.h"
#include "ui/collectables/AirplaneExplosion.h"
#include "ui/collectables/AirplanesManager.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"

namespace {

class AirplanePrizeTest : public GameTesting::EconomyScene {
protected:
    void AddComponents(Engine::Scene& scene) override {
        app->SetDisplay(&display);
        screens = UI::AddMainSceneObjects(scene, {});
        if (app->Scenes().BuildIndexOf(UI::UISceneName) < 0) UI::RegisterUIScene(*app, {});
    }
    void OnEndProcess() override {
        if (app) app->SetDisplay(nullptr);
    }

    UI::AirplanesManager* Manager() { return app->Scenes().FindObjectOfType<UI::AirplanesManager>(); }

    // The loading screen's last step: the screens load and the map shows, so the waves begin.
    void ShowMap() {
        screens.keyart->AddStep();
        ASSERT_TRUE(RunUntil([&] {
            auto* screensManager = app->Scenes().FindObjectOfType<UI::UIScreenManager>();
            return screensManager != nullptr && screensManager->IsHomeScreenActive() && Manager()->Running();
        }));
    }

    // A start whose saved player is at `level`.
    void StartAtLevel(int level) {
        NewProcess();
        LogIn();
        ASSERT_FALSE(HasFatalFailure());
        InGameData::PlayerGameData saved;
        saved.playerStats.playerLevel = level;
        InGameData::UpdateUserDataRequest request;
        for (auto& [key, value] : InGameData::UserDataLayout::Split(saved)) request.Data[key] = value;
        InGameData::Testing::Outcome<InGameData::UpdateUserDataResult> stored;
        client->UpdateUserData(request, stored.OnSuccess(), stored.OnError());
        Pump([&] { return stored.Calls > 0 || stored.Error.has_value(); });
        ASSERT_TRUE(stored.Value.has_value());
        reader->ReadStartingDate();
        reader->ReadMetaData();
        reader->ReadPlayerGameData();
        ASSERT_TRUE(RunUntil([&] { return dataManager->FinishedLoading(); }));
    }

    std::vector<UI::CurrencyRewardParticles*> RewardEffects() {
        std::vector<UI::CurrencyRewardParticles*> effects;
        app->Scenes().FindObjectsOfType<UI::CurrencyRewardParticles>(effects, true);
        return effects;
    }

    Engine::HeadlessDisplay display;
    UI::MainSceneScreens screens;
};

TEST_F(AirplanePrizeTest, ShotDownAirplanesBuyTheirPrizeAndItsCoinsFlyIntoTheGoldCounter) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    UI::AirplanesManager* manager = Manager();
    manager->airplanesPerTurn = 3;
    ShowMap();
    ASSERT_FALSE(HasFatalFailure());
    // The pace comes from the title's configuration: its spacing, and a whole pause drawn from
    // [low, high).
    const auto& config = *dataManager->metaData().globalConfig.floatingBarrels;
    EXPECT_FLOAT_EQ(manager->delayBetweenAirplanes, static_cast<float>(config.secondsBetweenAirplanes));
    EXPECT_GE(manager->delayBetweenTurns, config.frequencyRange[0]);
    EXPECT_LT(manager->delayBetweenTurns, config.frequencyRange[1]);
    EXPECT_FLOAT_EQ(manager->delayBetweenTurns, static_cast<float>(static_cast<int>(manager->delayBetweenTurns)));

    const int fp = Currency("FP");
    const int gold = wallet->Gold();
    // Each one shot down as it takes off.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(RunUntil([&] { return manager->Launched() > i; }));
        manager->flyingAirplanes.back()->InvokeOnUserTap();
    }
    ASSERT_TRUE(RunUntil([&] { return PurchaseCount() == 1 && Currency("FP") == fp - 1; }));
    const std::string prize = "airplane_" + std::to_string(dataManager->GetPlayerRarityByLevel()) + "_3";
    EXPECT_EQ(PurchasedIds(), std::vector<std::string>{prize});

    // One burst per explosion, each flying to the gold counter (the prize is gold).
    ASSERT_TRUE(RunUntil([&] { return RewardEffects().size() == 3; }));
    auto* panel = app->Scenes().FindObjectOfType<UI::CurrenciesPanel>();
    for (UI::CurrencyRewardParticles* effect : RewardEffects()) {
        EXPECT_EQ(effect->Emitted(), UI::AirplaneExplosion::ParticleCount(dataManager->GetPlayerRarityByLevel()));
        EXPECT_EQ(effect->particleSystem->GetSettings().lifetime.max, effect->timeCreating + effect->timeCollecting);
    }
    EXPECT_GT(wallet->Gold(), gold);
    // The panel's change watch shows the rise.
    ASSERT_TRUE(RunUntil([&] { return panel->goldBalanceChange->Object().ActiveSelf(); }));
    EXPECT_EQ(panel->goldBalanceChange->GetText(), "+" + std::to_string(wallet->Gold() - gold));
    ASSERT_TRUE(RunUntil([&] { return RewardEffects().empty(); }));
}

TEST_F(AirplanePrizeTest, ThePrizesRarityFollowsThePlayersLevelBySegments) {
    // The shipped segments [4, 8, 12, 18]: the first segment above the level; past the last,
    // the last.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {11, 2}, {12, 3}, {17, 3}, {18, 3}, {40, 3}};
    for (const auto& [level, rarity] : cases) {
        SCOPED_TRACE(level);
        StartAtLevel(level);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(dataManager->metaData().globalConfig.floatingBarrels->segmentsByLevel,
                  (std::vector<int>{4, 8, 12, 18}));
        EXPECT_EQ(Manager()->PrizeId(2), "airplane_" + std::to_string(rarity) + "_2");
    }
}

TEST_F(AirplanePrizeTest, EveryPrizeAWaveCanAskForIsSoldForFreePackCoins) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const auto& segments = dataManager->metaData().globalConfig.floatingBarrels->segmentsByLevel;
    const int perWave = Manager()->airplanesPerTurn;
    for (int rarity = 0; rarity < static_cast<int>(segments.size()); ++rarity)
        for (int hits = 1; hits <= perWave; ++hits) {
            const std::string id = "airplane_" + std::to_string(rarity) + "_" + std::to_string(hits);
            const Economy::StoreCatalogItem item = economyManager->Store()->GetItem(id);
            ASSERT_TRUE(item.storeItem.has_value()) << id << " is not in the store";
            EXPECT_EQ(item.storeItem->VirtualCurrencyPrices.count(UI::AirplanesManager::PrizeCurrency), 1u) << id;
        }
}

TEST_F(AirplanePrizeTest, ARefusedPrizeIsLoggedWithoutAPopupAndTheWavesGoOn) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // No prize coins left: the backend refuses the next prize.
    while (Currency("FP") > 0) ASSERT_TRUE(Purchase("airplane_0_1", "FP").ok);
    const int bought = PurchaseCount();
    UI::AirplanesManager* manager = Manager();
    manager->airplanesPerTurn = 1;
    ShowMap();
    ASSERT_FALSE(HasFatalFailure());
    manager->delayBetweenTurns = 2;
    ASSERT_EQ(manager->Launched(), 1);
    const std::size_t shown = messages->History().size();
    manager->flyingAirplanes.front()->InvokeOnUserTap();
    const std::string prize = manager->LastPrizeId();
    ASSERT_TRUE(RunUntil([&] { return log.CountContaining("Airplane prize " + prize + " refused: ") == 1; }));
    EXPECT_EQ(PurchaseCount(), bought);
    for (std::size_t i = shown; i < messages->History().size(); ++i)
        EXPECT_NE(messages->History()[i].Kind, InGameData::HeadlessUIMessageManager::ShownKind::Error)
            << messages->History()[i].Text;
    ASSERT_TRUE(RunUntil([&] { return manager->WavesStarted() == 2 && manager->Launched() == 1; }));
    EXPECT_EQ(manager->crashesPerTurn, 0);
}

}  // namespace
