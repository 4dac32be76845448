/*
 * Turns purchase grants into a queue of reward lists and plays them one list at a time. A grant
 * comes in through the economy event or the static Show; both meet in Enqueue, which filters it,
 * drops repeats by key and queues its list. Update starts the next list when nothing is showing,
 * and from then on each step's finished event moves stepIndex forward through NextStep until the
 * summary or Close. The showing flag ties it together: while it is set Update leaves the queue
 * alone, and only Close clears it.
 */
#include "ui/store/RewardPopup.h"

#include <algorithm>

#include "audio/IAudioManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/ChestRewardPopupStep.h"
#include "ui/store/DisplayItemsPanel.h"
#include "ui/store/RewardPopupStep.h"
#include "ui/store/StoreRewardIcon.h"

namespace UI {

using Economy::StoreItemClass;

namespace {

bool RewardPopupIsDemon(const Economy::StoreItemObject& item) {
    return item.ItemClass == StoreItemClass::demonCard || item.ItemClass == StoreItemClass::demonPack;
}

}  // namespace

bool RewardPopup::Show(const Economy::PurchaseResults& grant) {
    return instance != nullptr && instance->Enqueue(grant);
}

void RewardPopup::Inject(Economy::EconomyManager* economy, Economy::PlayerWallet* wallet, Audio::IAudioManager* audio) {
    // Leaving the previous manager first keeps a second injection from subscribing twice, which
    // would deliver each purchase two times.
    if (economyManager != nullptr) economyManager->OnItemPurchased.Remove(this, &RewardPopup::ItemPurchased);
    economyManager = economy;
    playerWallet = wallet;
    audioManager = audio;
    if (economyManager != nullptr) economyManager->OnItemPurchased.Add(this, &RewardPopup::ItemPurchased);
}

void RewardPopup::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &RewardPopup::Inject);
}

void RewardPopup::Awake() {
    instance = this;
    if (panel != nullptr) panel->SetActive(false);
    if (listening) return;
    listening = true;
    // The cast gives the braced list one element type, since the chest pointer has a derived type.
    // The listening flag above makes this run once; a second subscription would advance stepIndex
    // twice for one press and skip a reward.
    for (Detail::RewardPopupStep* step :
         {demonRewardPopup, resourceRewardPopup, static_cast<Detail::RewardPopupStep*>(chestRewardPopup)})
        if (step != nullptr) step->OnStepFinished.Add(this, &RewardPopup::StepFinished);
    if (summaryButton != nullptr) summaryButton->OnSubmitted.Add([this] { Close(); });
}

void RewardPopup::OnDestroy() {
    // The event holds a pointer to this object, so it has to be dropped before the object goes
    // away.
    if (economyManager != nullptr) economyManager->OnItemPurchased.Remove(this, &RewardPopup::ItemPurchased);
    if (instance == this) instance = nullptr;
}

bool RewardPopup::IsIgnored(const std::string& itemId) {
    return itemId.find("airplane") != std::string::npos || itemId.find("StarterPack") != std::string::npos;
}

std::vector<Economy::StoreItemObject> RewardPopup::RewardList(const Economy::PurchaseResults& grant) {
    const auto& granted = grant.bundledContents;
    const auto firstChest = std::find_if(granted.begin(), granted.end(), [](const Economy::StoreItemObject& item) {
        return item.ItemClass == StoreItemClass::chest;
    });
    if (firstChest == granted.end()) return granted;
    // For example gold, chest A, card, chest B becomes chest A, gold, card: the others keep their
    // order behind the first chest.
    std::vector<Economy::StoreItemObject> list{*firstChest};
    for (const Economy::StoreItemObject& item : granted)
        if (item.ItemClass != StoreItemClass::chest) list.push_back(item);
    return list;
}

// With a backend answer the key reads like "item|instance1|instance2", so the same answer gives
// the same key at any time. Without one it is "item@frame", so two grants of one item in the same
// frame count as one, and a frame later they are distinct.
std::string RewardPopup::GrantKey(const Economy::PurchaseResults& grant) {
    std::string key = grant.parentItem.ItemId;
    if (grant.result) {
        for (const auto& item : grant.result->Items) key += "|" + item.ItemInstanceId;
    } else {
        key += "@" + std::to_string(Engine::Time::FrameCount());
    }
    return key;
}

void RewardPopup::ItemPurchased(const Economy::PurchaseResults& results) {
    Enqueue(results);
}

bool RewardPopup::Enqueue(const Economy::PurchaseResults& grant) {
    if (IsIgnored(grant.parentItem.ItemId)) return false;
    const std::string key = GrantKey(grant);
    if (std::find(shownKeys.begin(), shownKeys.end(), key) != shownKeys.end()) return false;
    std::vector<Economy::StoreItemObject> list = RewardList(grant);
    // An empty list leaves before its key is stored, so it takes no place among the remembered
    // grants.
    if (list.empty()) return false;
    shownKeys.push_back(key);
    // The seventeenth key pushes out the oldest, after which that oldest grant could be shown
    // again.
    if (shownKeys.size() > RememberedGrants) shownKeys.pop_front();
    queue.push_back(std::move(list));
    return true;
}

void RewardPopup::Update() {
    if (showing || queue.empty()) return;
    // The reload every purchase asks: once it is in, the counters behind the popup are the new ones.
    if (playerWallet != nullptr && !playerWallet->InventoryLoaded()) return;
    rewardList = std::move(queue.front());
    queue.pop_front();
    StartSequence();
}

void RewardPopup::StartSequence() {
    showing = true;
    stepIndex = 0;
    if (panel != nullptr) panel->SetActive(true);
    if (summary != nullptr) summary->SetActive(false);
    NextStep();
}

void RewardPopup::HideSteps() {
    for (Detail::RewardPopupStep* step :
         {demonRewardPopup, resourceRewardPopup, static_cast<Detail::RewardPopupStep*>(chestRewardPopup)})
        if (step != nullptr) step->HidePopup();
}

void RewardPopup::NextStep() {
    while (stepIndex < static_cast<int>(rewardList.size())) {
        const Economy::StoreItemObject& item = rewardList[static_cast<size_t>(stepIndex)];
        Engine::EngineLog::Write(Engine::LogLevel::Info,
                                 std::string(StepLog) + std::to_string(stepIndex) + " \n " + item.Name);
        Detail::RewardPopupStep* step = nullptr;
        if (RewardPopupIsDemon(item))
            step = demonRewardPopup;
        else if (item.ItemClass == StoreItemClass::resource)
            step = resourceRewardPopup;
        // The chest step receives the whole list and presents the rest itself. Setting stepIndex
        // to the list's size means that its finished event leads NextStep past the loop and
        // straight to the summary.
        if (item.ItemClass == StoreItemClass::chest && chestRewardPopup != nullptr) {
            HideSteps();
            chestRewardPopup->SetPopupReward(item, rewardList);
            chestRewardPopup->ShowPopup();
            stepIndex = static_cast<int>(rewardList.size());
            return;
        }
        // A kind with no step, or a step pointer left null, is passed over here, though the item
        // still counts in the summary.
        if (step == nullptr) {
            ++stepIndex;
            continue;
        }
        HideSteps();
        step->SetPopupReward(item);
        step->ShowPopup();
        if (item.ItemClass == StoreItemClass::resource) FlyToCounter(item);
        return;
    }
    ShowSummary();
}

void RewardPopup::StepFinished(Detail::RewardPopupStep&) {
    if (!showing) return;
    ++stepIndex;
    NextStep();
}

void RewardPopup::ShowSummary() {
    HideSteps();
    std::vector<Economy::StoreItemObject> shown = rewardList;
    // The opened chest is not listed among its own contents. A chest holding only gold leaves one
    // item, so the popup closes without a summary; a chest with gold and a card shows both.
    if (!shown.empty() && shown.front().ItemClass == StoreItemClass::chest) shown.erase(shown.begin());
    if (shown.empty() || (shown.size() == 1 && shown.front().ItemClass != StoreItemClass::chest)) {
        Close();
        return;
    }
    if (summary != nullptr) summary->SetActive(true);
    if (displayPanel != nullptr) displayPanel->SetDisplayItems(shown, false);
}

void RewardPopup::Close() {
    HideSteps();
    if (summary != nullptr) summary->SetActive(false);
    if (displayPanel != nullptr) displayPanel->RemoveDisplayedItems();
    if (panel != nullptr) panel->SetActive(false);
    rewardList.clear();
    // Update can now take the next waiting grant; stepIndex is reset when that one starts.
    showing = false;
}

void RewardPopup::FlyToCounter(const Economy::StoreItemObject& item) {
    if (item.ItemCurrencyReward != Economy::CurrencyType::gold &&
        item.ItemCurrencyReward != Economy::CurrencyType::ruby)
        return;
    auto* counters = App().Scenes().FindObjectOfType<CurrenciesPanel>();
    if (counters == nullptr || resourceRewardPopup == nullptr || resourceRewardPopup->rewardIcon == nullptr) return;
    CurrencyRewardParticles& effect = BuildRewardEffect(Object(), counters, 64);
    effect.Inject(audioManager);
    const Engine::UI::Vec2 start = Engine::UI::RectOf(resourceRewardPopup->rewardIcon->Object()).WorldRect().Center();
    // One coin per ten units, held between 6 and 40: 50 gold gives 6, 250 gives 25 and 1000 gives
    // 40.
    const int coins = std::clamp(item.Quantity / 10, 6, 40);
    effect.EmitToCurrency(coins, start, item.ItemCurrencyReward == Economy::CurrencyType::ruby ? "ru" : "go",
                          *counters);
}

}  // namespace UI
