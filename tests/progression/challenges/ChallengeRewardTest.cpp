// Challenge rewards with the real economy on the embedded backend: the reward bought in "DC"
// once, the experience added, the challenge gone from the saved state; and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/messages/HeadlessUIMessageManager.h"
#include "tests/progression/support/EconomyScene.h"

namespace Gameplay {
namespace {

using ProgressionTesting::EconomyScene;

class ChallengeRewardTest : public EconomyScene {
protected:
    // The default title's definition 5 (any three summons at rarity 0, reward
    // "callengereward_0", 10 experience), completed, in the first place of the list.
    ChallengeBase& CompleteChallenge(std::string rewardItemId = "callengereward_0") {
        InGameData::ChallengeMetaData definition = challenges->challengePool().challengesMetaData.at(4);
        EXPECT_EQ(definition.challengeId, 5);
        definition.rewardItemId[0] = std::move(rewardItemId);
        challenges->SetFTUEChallenge(definition, *gameplayEvents, *dataManager);
        ChallengeBase& challenge = *challenges->Challenges().front();
        Summon(3);
        EXPECT_TRUE(challenge.IsComplete());
        return challenge;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& shown : messages->History())
            if (shown.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Error && !shown.IsKey)
                errors.push_back(shown.Text);
        return errors;
    }
    void SpendAllDC() {
        auto spent = OperatorCall("/Server/SubtractUserVirtualCurrency",
                                  {{"PlayFabId", playFabId}, {"VirtualCurrency", "DC"}, {"Amount", Currency("DC")}});
        ASSERT_EQ(spent.value("code", 0), 200) << spent.dump();
    }
};

TEST_F(ChallengeRewardTest, AClaimBuysTheRewardOnceAddsTheExperienceAndRemovesTheChallenge) {
    Start();
    // Three days away on a new account: the timer handed out three challenges meanwhile.
    ASSERT_EQ(challenges->Challenges().size(), 3u);
    ChallengeBase& challenge = CompleteChallenge();
    const int coins = Currency("DC");
    const int xp = playerManager->PlayerXP();
    ASSERT_GT(coins, 0);

    int saves = 0;
    writer->OnDataWrite.Add([&](InGameData::DataType type) { saves += type == InGameData::DataType::Player; });
    challenges->ClaimReward(challenge);
    challenges->ClaimReward(challenge);  // a second tap before the answer
    EXPECT_TRUE(challenges->IsClaiming(challenge));
    ASSERT_TRUE(RunUntil([&] { return PurchaseCount() == 1 && challenges->Challenges().size() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return wallet->InventoryLoaded() && Owned("callengereward_0") == 1; }));
    Settle();
    EXPECT_EQ(PurchaseCount(), 1);
    EXPECT_EQ(Currency("DC"), coins - 1);
    EXPECT_EQ(playerManager->PlayerXP(), xp + 10);
    EXPECT_EQ(playerManager->PlayerLevel(), 1);  // the first tier is 10
    EXPECT_TRUE(Errors().empty());

    // Gone: a stale card cannot buy it again, and the next run does not bring it back.
    challenges->ClaimReward(challenge);
    Settle();
    EXPECT_EQ(PurchaseCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return saves > 0; }));  // the removal's save has reached the backend
    std::vector<int> ids;
    for (const auto& c : challenges->Challenges()) ids.push_back(c->MetaChallengeId());
    NewProcess();
    Start();
    std::vector<int> restored;
    for (const auto& c : challenges->Challenges()) restored.push_back(c->MetaChallengeId());
    // The kept challenges come back in order; on a slow machine the restart may reach the
    // timer's next due moment and hand out one more after them.
    ASSERT_GE(restored.size(), ids.size());
    EXPECT_TRUE(std::equal(ids.begin(), ids.end(), restored.begin()));
    EXPECT_LE(restored.size(), ids.size() + 1);
    EXPECT_EQ(playerManager->PlayerXP(), xp + 10);
}

TEST_F(ChallengeRewardTest, AnIncompleteChallengeIsNotBought) {
    Start();
    ChallengeBase& challenge = CompleteChallenge();
    challenges->SetFTUEChallenge(challenges->challengePool().challengesMetaData.at(4), *gameplayEvents, *dataManager);
    ChallengeBase& fresh = *challenges->Challenges().front();
    ASSERT_NE(&fresh, &challenge);
    ASSERT_FALSE(fresh.IsComplete());
    challenges->ClaimReward(fresh);
    Settle();
    EXPECT_EQ(PurchaseCount(), 0);
    EXPECT_FALSE(challenges->IsClaiming(fresh));
}

TEST_F(ChallengeRewardTest, FailuresAreShownAndTheChallengeStays) {
    Start();
    const int xp = playerManager->PlayerXP();

    // An item the store does not sell: the purchase never starts.
    ChallengeBase& unsold = CompleteChallenge("callengereward_9");
    challenges->ClaimReward(unsold);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("On Purchase Item\n", 0), 0u) << Errors()[0];
    EXPECT_FALSE(challenges->IsClaiming(unsold));

    // The backend refuses: no challenge coins left.
    SpendAllDC();
    ChallengeBase& challenge = CompleteChallenge();
    challenges->ClaimReward(challenge);
    ASSERT_TRUE(RunUntil([&] { return Errors().size() == 2; }));
    EXPECT_EQ(Errors()[1].rfind("Purchase Error: ", 0), 0u) << Errors()[1];
    EXPECT_GT(Errors()[1].size(), std::string("Purchase Error: ").size());
    Settle();
    EXPECT_EQ(PurchaseCount(), 0);
    EXPECT_EQ(playerManager->PlayerXP(), xp);
    EXPECT_EQ(challenges->Challenges().front().get(), &challenge);

    // With a coin it goes through.
    auto added = OperatorCall("/Server/AddUserVirtualCurrency",
                              {{"PlayFabId", playFabId}, {"VirtualCurrency", "DC"}, {"Amount", 1}});
    ASSERT_EQ(added.value("code", 0), 200) << added.dump();
    challenges->ClaimReward(challenge);
    ASSERT_TRUE(RunUntil([&] { return PurchaseCount() == 1; }));
    EXPECT_EQ(playerManager->PlayerXP(), xp + 10);
}

}  // namespace
}  // namespace Gameplay
