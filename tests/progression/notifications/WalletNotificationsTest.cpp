// The notifications manager as the wallet's mana-full scheduler, in the main scene with the real
// economy on the embedded backend.
#include <gtest/gtest.h>

#include <optional>

#include "economy/store/CurrencyType.h"
#include "progression/notifications/AndroidNotification.h"
#include "tests/progression/support/EconomyScene.h"

namespace Gameplay {
namespace {

class WalletNotificationsTest : public ProgressionTesting::EconomyScene {
protected:
    std::optional<Platform::LocalNotification> ManaFull() const {
        for (const auto& n : phone.Scheduled())
            if (n.Id == AndroidNotification::IdFor("manaFull")) return n;
        return std::nullopt;
    }
};

TEST_F(WalletNotificationsTest, SpendingManaSchedulesTheMomentItIsFullAgain) {
    phone.Send({AndroidNotification::IdFor("manaFull"), "default", "old", "old", Utility::DateTime(2026, 1, 1), 0});
    Start();
    // Cancelled at start; the inventory's full mana schedules nothing.
    ASSERT_EQ(wallet->Mana(), wallet->ManaCap());
    EXPECT_FALSE(ManaFull());
    EXPECT_TRUE(notificationsManager->StartUpScheduled());
    EXPECT_FALSE(phone.Scheduled().empty());  // the gates still to open, the new day

    bool spent = false;
    wallet->SpendCurrency(
        Economy::CurrencyType::mana, 100, [&] { spent = true; }, [](const std::string& error) { FAIL() << error; });
    ASSERT_TRUE(RunUntil([&] { return spent; }));
    const Utility::DateTime now = GameTurnManager::CurrentDate();
    const auto scheduled = ManaFull();
    ASSERT_TRUE(scheduled);
    const double inSeconds = (scheduled->FireTime - now).TotalSeconds();
    const double expected = wallet->ManaSecondsBetween() * (wallet->ManaCap() - wallet->Mana());
    EXPECT_NEAR(inSeconds, expected, 1.0);
    EXPECT_GT(inSeconds, 0.0);
}

}  // namespace
}  // namespace Gameplay
