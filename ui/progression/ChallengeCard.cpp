/*
 * Shows one challenge slot and sends its claim. SetChallenge switches between the active and
 * inactive panels; after that the card redraws from events: the challenge's update, the manager's
 * update and the clock's turn end. UpdateParameters is the central step: the percentage text it
 * writes decides whether the claim button works, and ClaimReward reads that same text back before
 * asking the manager. The button must be set before Inject runs, because its subscription is made
 * there.
 */
#include "ui/progression/ChallengeCard.h"

#include <algorithm>
#include <cmath>

#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/Numbers.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/PurchaseResults.h"
#include "economy/store/StoreItemObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/MetaGoH.h"
#include "progression/challenges/ChallengeBase.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/notifications/NotificationsManager.h"
#include "ui/progression/RewardIcons.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

namespace {

// The search resumes after the inserted value, so a value that itself contains the placeholder
// can't cause an endless loop.
void ChallengeCardReplace(std::string& text, std::string_view placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// The results are localization keys rather than display text; DescriptionFor passes them through
// GetString.
const char* ChallengeCardClanName(Gameplay::DemonClans clan) {
    switch (clan) {
        case Gameplay::DemonClans::destroyer: return "destroyer";
        case Gameplay::DemonClans::corruptor: return "corruptor";
        case Gameplay::DemonClans::wanderer: return "wanderer";
        default: return "";
    }
}

// Turn ends rebuild the same strings again and again, so the widget is touched only when the text
// differs. A widget the builder left out is skipped.
void ChallengeCardSetText(Engine::UI::Text* text, const std::string& value) {
    if (text != nullptr && text->GetText() != value) text->SetText(value);
}

}  // namespace

ChallengeCard::~ChallengeCard() { Unsubscribe(); }

void ChallengeCard::Inject(Gameplay::ChallengeManager* challenges, Economy::EconomyManager* economy,
                           InGameData::GameDataManager* data, Gameplay::NotificationsManager* notifications,
                           InGameData::IUIMessageManager* messages) {
    // Must come first: it needs the old collaborators, which the assignments below overwrite.
    Unsubscribe();
    challengeManager = challenges;
    economyManager = economy;
    dataManager = data;
    notificationsManager = notifications;
    messageManager = messages;
    if (challengeManager) challengeManager->OnChallengeUpdated.Add(this, &ChallengeCard::HandleManagerUpdated);
    if (economyManager) economyManager->OnItemPurchased.Add(this, &ChallengeCard::HandleItemPurchased);
    Gameplay::GameTurnManager::OnTurnEndPhase.Add(this, &ChallengeCard::HandleTurnEnd);
    subscribedToClock = true;
    // Keeps its own reference to the button subscribed to, so Unsubscribe reaches that one even if
    // the public pointer changes later.
    claimButton = utilityButton;
    if (claimButton) claimButton->OnSubmitted.Add(this, &ChallengeCard::ClaimReward);
}

void ChallengeCard::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &ChallengeCard::Inject);
}

void ChallengeCard::Start() { UpdateTimeUntilAvailable(); }

void ChallengeCard::OnDestroy() { Unsubscribe(); }

// Runs from Inject, OnDestroy and the destructor, so it can be called more than once for one card.
// The clock event is static and has no pointer to test, hence the separate flag.
void ChallengeCard::Unsubscribe() {
    if (auto current = challenge.lock()) current->OnChallengeUpdated.Remove(this, &ChallengeCard::HandleChallengeUpdated);
    if (challengeManager)
        challengeManager->OnChallengeUpdated.Remove(this, &ChallengeCard::HandleManagerUpdated);
    if (economyManager) economyManager->OnItemPurchased.Remove(this, &ChallengeCard::HandleItemPurchased);
    if (subscribedToClock) Gameplay::GameTurnManager::OnTurnEndPhase.Remove(this, &ChallengeCard::HandleTurnEnd);
    subscribedToClock = false;
    if (claimButton) claimButton->OnSubmitted.Remove(this, &ChallengeCard::ClaimReward);
}

void ChallengeCard::SetChallenge(const std::shared_ptr<Gameplay::ChallengeBase>& value) {
    // Removing before adding keeps a single handler when the same challenge is set again, which
    // happens whenever the screen refreshes its cards.
    if (auto previous = challenge.lock()) previous->OnChallengeUpdated.Remove(this, &ChallengeCard::HandleChallengeUpdated);
    challenge = value;
    if (value != nullptr) {
        value->OnChallengeUpdated.Add(this, &ChallengeCard::HandleChallengeUpdated);
        UpdateParameters();
    }
    if (activePanel != nullptr) activePanel->SetActive(value != nullptr);
    if (inactivePanel != nullptr) inactivePanel->SetActive(value == nullptr);
    if (value != nullptr) {
        ShowReward(*value);
    } else if (Gameplay::ChallengeManager* manager = challengeManager.Get(); manager != nullptr && notificationsManager != nullptr) {
        // The date is one interval after the last challenge whatever the slot, so several empty
        // cards ask for the same notification at the same time.
        notificationsManager->Notify(NotificationId,
                                     manager->lastChallengeDate().AddMinutes(manager->minutesBetweenChallenges()), "", "");
    }
    UpdateTimeUntilAvailable();
}

void ChallengeCard::ShowReward(const Gameplay::ChallengeBase& shown) {
    // A time limit of -1 means the challenge is untimed.
    if (timePanel != nullptr) timePanel->SetActive(shown.TimeLimit() != -1);
    // A negative rarity becomes 0 before the cast, as it would otherwise turn into a huge index.
    // Too high a rarity takes the last entry below: rarity 5 with four colours uses index 3.
    const auto rarity = static_cast<size_t>(std::max(0, shown.Rarity()));
    if (progressFill != nullptr && !fillColors.empty())
        progressFill->SetColor(fillColors[std::min(rarity, fillColors.size() - 1)]);
    if (backgroundImage != nullptr && !backgroundSprites.empty())
        backgroundImage->SetSprite(backgroundSprites[std::min(rarity, backgroundSprites.size() - 1)]);
    ChallengeCardSetText(xpReward, "XP " + std::to_string(shown.XPReward()));
    if (rewardIcon == nullptr) return;
    // The reward is a bundle; its first entry is what the card shows.
    std::string_view sprite;
    if (economyManager && economyManager->Store() != nullptr) {
        const Economy::StoreItemObject bundle(shown.RewardItemId(), economyManager.Get(), dataManager);
        const auto contents = bundle.GetBundledItems();
        if (!contents.empty()) sprite = RewardIcons::SpriteFor(contents.front());
    }
    // Without a store, bundle contents or a sprite, the icon is hidden rather than left showing
    // the previous challenge's reward.
    rewardIcon->Object().SetActive(!sprite.empty());
    if (!sprite.empty()) rewardIcon->SetSprite(sprite);
}

std::string ChallengeCard::PercentageFor(float progress) {
    // The cast cuts off the fraction: 0.996 gives "99%". Since this text also serves as the
    // completeness test, rounding it up would open the claim too early.
    return std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

// A placeholder is filled only when the challenge has the matching target or limit; otherwise it
// stays in the text as written.
std::string ChallengeCard::DescriptionFor(const Gameplay::ChallengeBase& shown) {
    std::string text = Localization::LocalizationReference::GetString(shown.Description());
    ChallengeCardReplace(text, "_Q_", Localization::Numbers::DisplayWithSimpleSpaces(shown.Quantity()));
    if (shown.TargetDemon() != nullptr)
        ChallengeCardReplace(text, "_D_", Localization::LocalizationReference::GetString(shown.TargetDemon()->DemonName()));
    if (shown.TargetClan() != Gameplay::DemonClans::None)
        ChallengeCardReplace(text, "_C_", Localization::LocalizationReference::GetString(ChallengeCardClanName(shown.TargetClan())));
    if (shown.TargetGoH() != nullptr)
        ChallengeCardReplace(text, "_G_", Localization::LocalizationReference::GetString(shown.TargetGoH()->MetaData().Name()));
    if (shown.TimeLimit() != -1)
        ChallengeCardReplace(text, "_T_", Localization::Numbers::DisplayTime(shown.TimeLimit()));
    return text;
}

void ChallengeCard::UpdateParameters() {
    // The strong pointer keeps the challenge alive through this method, even if the manager drops
    // it in RemoveChallenge below.
    auto shown = challenge.lock();
    if (shown == nullptr) return;
    const float progress = shown->Progress();
    const std::string percentage = PercentageFor(progress);
    ChallengeCardSetText(percentageText, percentage);
    if (progressFill != nullptr) progressFill->SetFillAmount(progress);
    ChallengeCardSetText(descriptionText, DescriptionFor(*shown));
    const bool complete = percentage == CompleteText;
    ChallengeCardSetText(titleText, Localization::LocalizationReference::GetString(complete ? ClaimTitleKey : shown->Title()));
    if (claimRewardPanel != nullptr) claimRewardPanel->SetActive(complete);
    // A claim already under way keeps the button disabled, so a redraw in the meantime doesn't
    // enable it again.
    const bool claimable = complete && (!challengeManager || !challengeManager->IsClaiming(*shown));
    if (utilityButton != nullptr) utilityButton->SetInteractable(claimable);
    if (claimBackground != nullptr) claimBackground->SetSprite(claimable ? "button_primary" : "button_disabled");
    if (shown->TimeLimit() == -1) return;
    const Utility::DateTime now = Gameplay::GameTurnManager::CurrentDate();
    // Zero minutes left still counts as running; only a negative result means the time is up.
    int minutes = shown->MinutesLeft(now);
    if (minutes < 0) {
        // Run out: an unfinished challenge goes, a finished one waits for its claim.
        if (!complete && challengeManager) challengeManager->RemoveChallenge(*shown);
        minutes = 0;
    }
    const std::string args[] = {Localization::Numbers::DisplayTimeShort(minutes)};
    ChallengeCardSetText(timeLeftText, Localization::LocalizationReference::GetString(TimeLeftKey, args));
}

// Slot 0 waits one interval, and later slots wait longer while fewer challenges are active. With
// the last challenge at 12:00 and 60 minutes between, slot 2 expects 15:00 with none active, 14:00
// with one and 13:00 with two.
Utility::DateTime ChallengeCard::NextChallengeDate(Utility::DateTime lastChallengeDate, int minutesBetween, int slot,
                                                   size_t count) {
    int intervals = 1;
    if (slot == 1 && count == 0) intervals += 1;
    if (slot == 2) intervals += count == 0 ? 2 : (count == 1 ? 1 : 0);
    return lastChallengeDate.AddMinutes(static_cast<double>(minutesBetween) * intervals);
}

// For example, 125.4 minutes gives 2h 6m, and 119.5 gives 1h 60m, which carries to 2h 0m. Exactly
// zero gives 0h 1m, while a negative total gives 0h 0m.
void ChallengeCard::CountdownParts(double totalMinutes, int& hours, int& minutes) {
    hours = 0;
    minutes = 0;
    if (totalMinutes < 0) return;
    hours = static_cast<int>(std::floor(totalMinutes / 60.0));
    // The minute under way counts as a whole one; a full hour of them carries.
    minutes = static_cast<int>(totalMinutes - hours * 60.0) + 1;
    if (minutes >= 60) {
        hours += 1;
        minutes -= 60;
    }
}

void ChallengeCard::UpdateTimeUntilAvailable() {
    Gameplay::ChallengeManager* manager = challengeManager.Get();
    if (manager == nullptr || timeUntilAvailableText == nullptr) return;
    const Utility::DateTime next = NextChallengeDate(manager->lastChallengeDate(), manager->minutesBetweenChallenges(),
                                                     challengeIndex, manager->Challenges().size());
    int hours = 0;
    int minutes = 0;
    // The time to go is measured against the game clock's date, so the countdown moves with game
    // time.
    CountdownParts((next - Gameplay::GameTurnManager::CurrentDate()).TotalMinutes(), hours, minutes);
    const std::string args[] = {std::to_string(hours), std::to_string(minutes)};
    ChallengeCardSetText(timeUntilAvailableText, Localization::LocalizationReference::GetString(NextChallengeKey, args));
}

void ChallengeCard::ClaimReward() {
    auto shown = challenge.lock();
    if (shown == nullptr || !challengeManager) return;
    // The test uses the text last written to the card, not fresh progress, so a card without a
    // percentage widget can't claim.
    if (percentageText == nullptr || percentageText->GetText() != CompleteText) return;
    // Stored before the call, so a purchase announced while the manager is still handling the
    // claim can be matched to it.
    claimedRewardItem = shown->RewardItemId();
    challengeManager->ClaimReward(*shown);
    // Disabled at once to stop a second press, without waiting for the next redraw.
    if (utilityButton != nullptr) utilityButton->SetInteractable(false);
    if (claimBackground != nullptr) claimBackground->SetSprite("button_disabled");
}

void ChallengeCard::HandleChallengeUpdated(Gameplay::ChallengeBase&) { UpdateParameters(); }

// Time passing changes both countdowns without any challenge or manager event, so the turn end has
// to refresh them. This is also where an expired, unfinished challenge gets noticed and removed.
void ChallengeCard::HandleTurnEnd() {
    UpdateTimeUntilAvailable();
    UpdateParameters();
}

void ChallengeCard::HandleManagerUpdated() { UpdateTimeUntilAvailable(); }

void ChallengeCard::HandleItemPurchased(const Economy::PurchaseResults& results) {
    if (claimedRewardItem.empty() || results.parentItem.ItemId != claimedRewardItem) return;
    claimedRewardItem.clear();
    // REWARD POPUP: the store's reward popup shows `results` here once it exists.
}

}  // namespace UI
