/*
 * Shows one milestone of the road and sends its claim. InitializeTRCard ties the card to a level
 * and stores the experience range for it; UpdateParameters then redraws the bar, the button and
 * the marker from the player's current values. A claim starts at the reward button's event, goes
 * through ClaimReward to the trophy road manager, and is matched by HandleItemPurchased when the
 * economy manager reports the purchase.
 */
#include "ui/progression/TrophyRoadCard.h"

#include <algorithm>
#include <string>

#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/PurchaseResults.h"
#include "engine/core/EngineLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "progression/trophyroad/TrophyRoadMilestone.h"
#include "ui/progression/TrophyRoadRewardButton.h"

namespace UI {

TrophyRoadCard::~TrophyRoadCard() { Unsubscribe(); }

void TrophyRoadCard::Unsubscribe() {
    if (economyManager) economyManager->OnItemPurchased.Remove(this, &TrophyRoadCard::HandleItemPurchased);
    // Uses the button remembered at subscription and not rewardButton, which may have been set to
    // another button since.
    if (subscribedButton) subscribedButton->OnButtonSubmited.Remove(this, &TrophyRoadCard::ClaimReward);
}

void TrophyRoadCard::OnDestroy() { Unsubscribe(); }

void TrophyRoadCard::Inject(InGameData::GameDataManager* data, Gameplay::PlayerManager* player,
                            Gameplay::TrophyRoadManager* trophyRoad, Economy::EconomyManager* economy) {
    // Drops the subscriptions to the previous collaborators before the pointers change, so that
    // injecting twice does not run the handlers twice.
    Unsubscribe();
    dataManager = data;
    playerManager = player;
    trophyRoadManager = trophyRoad;
    economyManager = economy;
    if (economyManager) economyManager->OnItemPurchased.Add(this, &TrophyRoadCard::HandleItemPurchased);
    subscribedButton = rewardButton;
    if (subscribedButton) subscribedButton->OnButtonSubmited.Add(this, &TrophyRoadCard::ClaimReward);
}

void TrophyRoadCard::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &TrophyRoadCard::Inject);
}

float TrophyRoadCard::Fill(int xp, int lower, int upper) {
    // An empty range would divide by zero, so the bar is either full or empty. Otherwise, 150
    // experience in a range of 100 to 300 gives 50 / 200 = 0.25.
    if (upper <= lower) return xp >= upper ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(xp, lower, upper) - lower) / static_cast<float>(upper - lower);
}

void TrophyRoadCard::InitializeTRCard(int level) {
    milestoneLevel = level;
    if (progressBarFill != nullptr) barWidth = Engine::UI::RectOf(progressBarFill->Object()).SizeDelta().x;
    if (levelText != nullptr) levelText->SetText(std::to_string(level));
    xpLowerBound = 0;
    xpUpperBound = 0;
    if (playerManager != nullptr) {
        const auto& tiers = playerManager->levelXPTires();
        // An index outside the table yields the last tier, or 0 if there are none. With tiers
        // {100, 250}, level 2 spans 100 to 250; level 3 gets 250 for both bounds, which Fill
        // treats as an empty range.
        auto tier = [&](int index) { return index >= 0 && index < static_cast<int>(tiers.size()) ? tiers[static_cast<size_t>(index)] : (tiers.empty() ? 0 : tiers.back()); };
        xpLowerBound = level >= 2 ? tier(level - 2) : 0;
        xpUpperBound = tier(level - 1);
    }
    if (rewardButton != nullptr && trophyRoadManager != nullptr) {
        const auto& milestones = trophyRoadManager->Milestones();
        if (level >= 1 && level <= static_cast<int>(milestones.size()))
            rewardButton->SetUpButton(milestones[static_cast<size_t>(level - 1)]);
    }
    UpdateParameters();
}

void TrophyRoadCard::UpdateParameters() {
    const int xp = playerManager != nullptr ? playerManager->PlayerXP() : 0;
    const float fill = Fill(xp, xpLowerBound, xpUpperBound);
    if (progressBarFill != nullptr) progressBarFill->SetFillAmount(fill);
    if (rewardButton != nullptr) rewardButton->UpdateButtonDisplay();
    if (positionIndicator == nullptr) return;
    // The marker belongs to the card the player is working towards: at level 3 it shows on the
    // card of level 4.
    const bool here = playerManager != nullptr && milestoneLevel == playerManager->PlayerLevel() + 1;
    if (positionIndicator->ActiveSelf() != here) positionIndicator->SetActive(here);
    if (here) {
        auto& rect = Engine::UI::RectOf(*positionIndicator);
        const Engine::UI::Vec2 at{fill * barWidth, rect.AnchoredPosition().y};
        if (rect.AnchoredPosition().x != at.x) rect.SetAnchoredPosition(at);
    }
}

void TrophyRoadCard::ClaimReward() {
    // Without a player manager the level counts as 0, so milestones from level 1 up are refused.
    const int level = playerManager != nullptr ? playerManager->PlayerLevel() : 0;
    if (level < milestoneLevel) {
        Engine::EngineLog::Error(BlockedLog);
        return;
    }
    if (trophyRoadManager == nullptr) return;
    // Set before the call, so a purchase event raised while ClaimMilestone is still running is
    // already recognised as this card's.
    claimSent = true;
    trophyRoadManager->ClaimMilestone(milestoneLevel);
}

void TrophyRoadCard::HandleItemPurchased(const Economy::PurchaseResults& results) {
    // The event reports purchases in general, so the card reacts only while its own claim is
    // pending and the item bought is its milestone's reward.
    if (!claimSent || trophyRoadManager == nullptr) return;
    const auto& milestones = trophyRoadManager->Milestones();
    if (milestoneLevel < 1 || milestoneLevel > static_cast<int>(milestones.size())) return;
    if (results.parentItem.ItemId != milestones[static_cast<size_t>(milestoneLevel - 1)].RewardId()) return;
    claimSent = false;
    // REWARD POPUP: the store's reward popup shows `results` here once it exists.
}

}  // namespace UI
