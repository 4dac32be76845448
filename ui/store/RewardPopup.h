// RewardPopup: what the player was just granted, walked through one reward at a time — a card
// per demon card or pack and per resource, a chest opened item by item (ChestRewardPopupStep),
// then a summary of everything when there was more than one thing (a single card or resource
// needs none). Each step pops in with a celebration; a gold or ruby reward flies into its
// counter of the currency panel.
//
// Entry points:
//   - Every purchase through Economy::EconomyManager (store, gate rewards, the daily chest,
//     challenges, the trophy road) shows here by itself: the popup listens to OnItemPurchased.
//     Airplane prizes and the starter pack are left out (ids containing "airplane" or
//     "StarterPack").
//   - UI::RewardPopup::Show(grant) shows a grant made another way, or one the caller wants
//     shown again. A grant already shown or waiting (the same purchase answer: the same item
//     instances) is not shown twice, so calling Show for a purchase that also raised
//     OnItemPurchased is harmless.
// Grants that arrive while one is on screen wait their turn. A grant is shown once the
// wallet's inventory is loaded (the reload every purchase asks), so the counters and card
// counts behind it are already the new ones.
//
// The grant's list: when it holds a chest, the first chest goes first (the rest of the chest
// step shows what it granted) and any other chest is dropped; otherwise the granted items in
// order. Items of other kinds are skipped.
//
// Main thread. A component of the UI scene on an object that stays active (its panel is a
// child it shows and hides); collaborators (injected): the economy manager, the wallet, the
// audio manager. Instance() is the last one that woke.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "economy/store/PurchaseResults.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Audio {
class IAudioManager;
}
namespace Economy {
class EconomyManager;
class PlayerWallet;
}  // namespace Economy
namespace UI {
class CurrenciesPanel;
class UtilityButton;
}  // namespace UI

namespace UI::Detail {
class ChestRewardPopupStep;
class DisplayItemsPanel;
class RewardPopupStep;
}  // namespace UI::Detail

namespace UI {

class RewardPopup final : public Engine::Component {
public:
    static constexpr const char* StepLog = "Step: ";
    // How many shown grants are remembered so a second Show of one is dropped.
    static constexpr size_t RememberedGrants = 16;

    Detail::RewardPopupStep* demonRewardPopup = nullptr;
    Detail::RewardPopupStep* resourceRewardPopup = nullptr;
    Detail::ChestRewardPopupStep* chestRewardPopup = nullptr;
    Detail::DisplayItemsPanel* displayPanel = nullptr;
    Engine::GameObject* summary = nullptr;
    Engine::GameObject* panel = nullptr;
    UtilityButton* summaryButton = nullptr;

    static RewardPopup* Instance() { return instance; }
    // Shows `grant` through the popup of the UI scene; false when there is none (no screens)
    // or the grant shows nothing (no reward to show, already shown, or an ignored item).
    static bool Show(const Economy::PurchaseResults& grant);

    void Inject(Economy::EconomyManager* economy, Economy::PlayerWallet* wallet, Audio::IAudioManager* audio);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Queues the grant (see above); false when it shows nothing.
    bool Enqueue(const Economy::PurchaseResults& grant);

    // The list a grant shows, by the rule above.
    static std::vector<Economy::StoreItemObject> RewardList(const Economy::PurchaseResults& grant);
    static bool IsIgnored(const std::string& itemId);

    bool IsShowing() const { return showing; }
    size_t Waiting() const { return queue.size(); }
    const std::vector<Economy::StoreItemObject>& RewardItems() const { return rewardList; }
    int StepIndex() const { return stepIndex; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ItemPurchased(const Economy::PurchaseResults& results);
    void StartSequence();
    void NextStep();
    void StepFinished(Detail::RewardPopupStep& step);
    void ShowSummary();
    void Close();
    void HideSteps();
    void FlyToCounter(const Economy::StoreItemObject& item);
    // What identifies a grant: its item instances, or for a grant without a backend answer
    // (real money) its item and the frame.
    static std::string GrantKey(const Economy::PurchaseResults& grant);

    static inline RewardPopup* instance = nullptr;
    Economy::EconomyManager* economyManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    Audio::IAudioManager* audioManager = nullptr;
    std::deque<std::vector<Economy::StoreItemObject>> queue;
    std::deque<std::string> shownKeys;
    std::vector<Economy::StoreItemObject> rewardList;
    int stepIndex = 0;
    bool showing = false;
    bool listening = false;
};

}  // namespace UI
