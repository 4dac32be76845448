/*
 * Turns one milestone into a row of reward icons and a button state. SetUpButton binds the button
 * to a milestone, resolves its reward into units and passes each drawable one to AddReward, which
 * fills the slots from the left. It ends in UpdateButtonDisplay, which can also be called alone
 * later: that looks the milestone up again by its level and writes only what differs from the
 * display.
 */
#include "ui/progression/TrophyRoadRewardButton.h"

#include "accounts/localization/LocalizationReference.h"
#include "audio/IAudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "engine/core/EngineLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "progression/trophyroad/TrophyRoadMilestone.h"
#include "ui/progression/RewardIcons.h"

namespace UI {

void TrophyRoadRewardButton::Inject(InGameData::GameDataManager* data, Economy::EconomyManager* economy,
                                    Gameplay::TrophyRoadManager* trophyRoad, Gameplay::PlayerManager* player,
                                    Audio::IAudioManager* audio) {
    dataManager = data;
    economyManager = economy;
    trophyRoadManager = trophyRoad;
    playerManager = player;
    UIButtonBase::Inject(audio);
}

void TrophyRoadRewardButton::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &TrophyRoadRewardButton::Inject);
}

void TrophyRoadRewardButton::SetUpButton(const Gameplay::TrophyRoadMilestone& milestone) {
    milestoneLevel = milestone.MileStoneLevel();
    // Hiding the icons and zeroing shownIcons lets the button be set up again for another
    // milestone without leftovers from the earlier reward.
    for (Engine::UI::Image* icon : rewardIcons)
        if (icon != nullptr) icon->Object().SetActive(false);
    shownIcons = 0;
    rewardBundle = Economy::StoreItemObject(milestone.RewardId(), economyManager, dataManager);
    for (const Economy::StoreItemObject& unit : rewardBundle.GetBundledItems()) {
        // A unit with no sprite is logged and skipped before AddReward, so it takes up no slot and
        // the next unit moves into its place.
        if (RewardIcons::SpriteFor(unit).empty()) {
            Engine::EngineLog::Error(std::string(UnhandledLog) + unit.ItemId);
            continue;
        }
        AddReward(unit);
    }
    UpdateButtonDisplay();
}

void TrophyRoadRewardButton::AddReward(const Economy::StoreItemObject& item) {
    if (shownIcons >= static_cast<int>(rewardIcons.size())) return;
    Engine::UI::Image* icon = rewardIcons[static_cast<size_t>(shownIcons)];
    // The slot is counted before the null check, so a missing icon uses up its turn: with the
    // slots {a, null, b} and three units, the first and third are shown.
    ++shownIcons;
    if (icon == nullptr) return;
    icon->SetSprite(RewardIcons::SpriteFor(item));
    icon->Object().SetActive(true);
}

void TrophyRoadRewardButton::UpdateButtonDisplay() {
    if (trophyRoadManager == nullptr) return;
    const auto& milestones = trophyRoadManager->Milestones();
    // milestoneLevel is 0 until SetUpButton has run, and that is turned away here. Level n lies at
    // index n - 1, so level 3 reads milestones[2].
    if (milestoneLevel < 1 || milestoneLevel > static_cast<int>(milestones.size())) return;
    const Gameplay::TrophyRoadMilestone& milestone = milestones[static_cast<size_t>(milestoneLevel - 1)];
    const bool claimable = trophyRoadManager->CanClaimMilestone(milestone);
    SetInteractable(claimable);
    if (actionIcon != nullptr && actionIcon->Object().ActiveSelf() != claimable) actionIcon->Object().SetActive(claimable);
    const bool claimed = milestone.Claimed();
    if (claimedIcon != nullptr && claimedIcon->Object().ActiveSelf() != claimed) claimedIcon->Object().SetActive(claimed);
    // Without a player manager the level counts as 0, which makes milestone 1 the next reward.
    // With a player at level 4 it is milestone 5.
    const int level = playerManager != nullptr ? playerManager->PlayerLevel() : 0;
    const char* key = milestoneLevel == level + 1 ? NextRewardKey : EmptyKey;
    // This compares pointers, not text, which is enough because key is one of two class constants.
    // shownKey starts null, so the first call writes the text.
    if (rewardClaimText != nullptr && key != shownKey) {
        shownKey = key;
        rewardClaimText->SetText(Localization::LocalizationReference::GetString(key));
    }
}

void TrophyRoadRewardButton::OnSubmit() { OnButtonSubmited.Raise(); }

}  // namespace UI
