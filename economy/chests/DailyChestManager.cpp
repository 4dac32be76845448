/*
 * Connects the daily chest to the running game. Each load rebuilds the chest from the saved record
 * and registers this component as the source that later snapshots read; summon events raise the
 * count, and a successful purchase stamps the date and restarts it. Inject must run before events
 * can arrive, and OnDestroy undoes both subscriptions and the registration.
 */
#include "economy/chests/DailyChestManager.h"

#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"

namespace Economy {

DailyChestManager::~DailyChestManager() = default;

void DailyChestManager::Inject(InGameData::GameDataManager* dataManager, Gameplay::GameplayEventManager* gameplayEvents,
                               EconomyManager* economyManager, PlayerWallet* playerWallet,
                               InGameData::IUIMessageManager* messageManager) {
    this->dataManager = dataManager;
    dataManagerRef = dataManager;
    this->gameplayEvents = gameplayEvents;
    this->economyManager = economyManager;
    this->playerWallet = playerWallet;
    this->messageManager = messageManager;
    if (dataManager != nullptr) {
        // Removing first keeps a repeated Inject with the same objects from subscribing twice; for
        // the summon event below, that would count one summon as two.
        dataManager->ObjectsReady().Remove(this, &DailyChestManager::HandleObjectsReady);
        dataManager->ObjectsReady().Add(this, &DailyChestManager::HandleObjectsReady);
    }
    if (gameplayEvents != nullptr) {
        gameplayEvents->OnDemonSummoned.Remove(this, &DailyChestManager::HandleDemonSummoned);
        gameplayEvents->OnDemonSummoned.Add(this, &DailyChestManager::HandleDemonSummoned);
    }
}

void DailyChestManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DailyChestManager::Inject);
}

void DailyChestManager::OnDestroy() {
    // The data manager may go first when the scene unloads; its registry goes with it.
    if (InGameData::GameDataManager* manager = dataManagerRef.Get()) {
        // The registry holds a plain pointer to this component, so it must be cleared before the
        // component goes. Later snapshots then carry the stored chest record over.
        if (InGameData::PlayerObjects* players = manager->playerObjects()) players->SetDailyChest(nullptr);
        manager->ObjectsReady().RemoveAllOf(this);
    }
    if (gameplayEvents != nullptr) gameplayEvents->OnDemonSummoned.RemoveAllOf(this);
}

void DailyChestManager::HandleObjectsReady() {
    InGameData::PlayerObjects* players = dataManager->playerObjects();
    if (players == nullptr) return;
    // Replaces the whole chest, so summons counted before this load give way to the count in the
    // record.
    chest = DailyChest(players->playerGameData().dailyChestData);
    players->SetDailyChest(this);
    loaded = true;
}

void DailyChestManager::HandleDemonSummoned(Gameplay::Detail::GoH&, Gameplay::Detail::GoHSlot&,
                                            Gameplay::Detail::Demon&) {
    chest.AddToSummonCount();
}

int DailyChestManager::DailyRewardCoin() const {
    // Until the inventory has loaded this reports 0 coins, which makes the wait count as not
    // completed and keeps the chest shut.
    return playerWallet != nullptr && playerWallet->InventoryLoaded() ? playerWallet->DailyRewardCoin() : 0;
}

bool DailyChestManager::IsWaitCompleted() const {
    return chest.IsWaitCompleted(DailyRewardCoin(), Gameplay::GameTurnManager::CurrentDate());
}

bool DailyChestManager::CanOpen() const {
    // Before a load the chest holds its default date in 2000, so with a coin its wait would
    // already look completed; the loaded flag rules that out.
    return loaded && !opening && Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running &&
           chest.CanBeOpened(DailyRewardCoin(), Gameplay::GameTurnManager::CurrentDate());
}

Utility::DateTime DailyChestManager::NextMidnight() const {
    // Date() drops the time of day, so 00:00 and 14:30 on the 5th both give 00:00 on the 6th.
    return Gameplay::GameTurnManager::CurrentDate().Date().AddDays(1);
}

std::string DailyChestManager::TimeToNextDayText() const {
    return Gameplay::GameTurnManager::TimeUntilDateMsg(NextMidnight(), 2);
}

void DailyChestManager::OpenChest(std::function<void()> onOpened, std::function<void(const std::string&)> onError) {
    if (!CanOpen() || economyManager == nullptr) {
        if (onError) onError(NotReadyMessage);
        return;
    }
    // A second press while the purchase is in flight would spend nothing (the coin is gone) but
    // would show the player a refusal for a chest that is opening.
    opening = true;
    std::weak_ptr<bool> guard = alive;
    // ClaimReward can report a failure before it returns, when there is no store or no chest on
    // show. The opening flag is therefore already set here: set after the call, it would stay true
    // and block later openings.
    chest.ClaimReward(
        *economyManager,
        [this, guard, onOpened](const InGameData::PurchaseItemResult&) {
            if (guard.expired()) return;
            opening = false;
            // The date and the count change before the event and the save request, so listeners
            // and the next snapshot see the chest as opened, with 0 summons.
            chest.SetLastTimeOpened(Gameplay::GameTurnManager::CurrentDate());
            chest.ResetSummonsCount();
            OnChestOpened.Raise();
            if (dataManager != nullptr) dataManager->RequestSave();
            if (onOpened) onOpened();
        },
        [this, guard, onError](const InGameData::BackendError& error) {
            if (guard.expired()) return;
            opening = false;
            if (messageManager != nullptr) messageManager->DisplayErrorMessage(error.ErrorMessage, false);
            if (onError) onError(error.ErrorMessage);
        });
}

}  // namespace Economy
