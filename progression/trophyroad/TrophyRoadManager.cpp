/*
 * Turns the store catalogue into a list of level rewards and buys them for the player. Injection
 * subscribes to the store-loaded event, whose handler starts a routine that waits for the
 * inventory, fills the list and raises the ready event. A claim is checked against that list, the
 * set of requested levels, the wallet and the player's level before a purchase is sent. The
 * purchase callbacks share a flag with the component and do nothing once it is gone. Until the
 * list is filled, every claim is refused.
 */
#include "progression/trophyroad/TrophyRoadManager.h"

#include <algorithm>
#include <memory>

#include "economy/store/EconomyManager.h"
#include "economy/store/StoreSettings.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "progression/PlayerManager.h"

namespace Gameplay {

TrophyRoadManager::~TrophyRoadManager() {
    *alive = false;
    // Does nothing after OnDestroy, which nulls the manager pointer; it matters when the object is
    // destroyed without that call.
    Unsubscribe();
}

void TrophyRoadManager::Inject(Economy::EconomyManager* economyManager, PlayerManager* playerManager,
                               Economy::PlayerWallet* playerWallet) {
    // Must run while the pointer still names the previous manager, so a repeated injection leaves
    // no handler behind on it.
    Unsubscribe();
    this->economyManager = economyManager;
    this->playerManager = playerManager;
    this->playerWallet = playerWallet;
    if (economyManager != nullptr) economyManager->OnStoreLoaded.Add(this, &TrophyRoadManager::HandleStoreLoaded);
}

void TrophyRoadManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &TrophyRoadManager::Inject);
}

void TrophyRoadManager::OnDestroy() {
    *alive = false;
    Unsubscribe();
    // It may be freed before this component is.
    economyManager = nullptr;
}

void TrophyRoadManager::Unsubscribe() {
    if (economyManager != nullptr) economyManager->OnStoreLoaded.Remove(this, &TrophyRoadManager::HandleStoreLoaded);
}

void TrophyRoadManager::HandleStoreLoaded() {
    // Makes the handler one-shot: a later store load does not rebuild the list. The pointer stays
    // set, since claims still need it.
    Unsubscribe();
    StartRoutine(SetUpWhenInventoryLoaded());
}

Engine::Routine TrophyRoadManager::SetUpWhenInventoryLoaded() {
    // The condition reads the member at each check, so a null wallet keeps the routine waiting.
    co_await Engine::WaitUntil{[this] { return playerWallet != nullptr && playerWallet->InventoryLoaded(); }};
    SetUpMilestones();
}

void TrophyRoadManager::SetUpMilestones() {
    milestones.clear();
    // Without a manager or a store the road is empty, yet it still counts as set up and the event
    // is raised.
    Economy::UmbrakStore* store = economyManager != nullptr ? economyManager->Store() : nullptr;
    if (store != nullptr) {
        const auto& group = store->GetItemsInGroup(Economy::StoreSettings::TROPHYR_GROUP_STRING);
        const std::string prefix = std::string(Economy::StoreSettings::TROPHYROAD_ID_PREFIX) + "_";
        // The road ends at the first missing number; later ones are unreachable.
        for (int level = 1;; ++level) {
            const std::string rewardId = prefix + std::to_string(level);
            const bool offered = std::ranges::any_of(
                group, [&](const Economy::StoreCatalogItem& item) { return item.ItemId() == rewardId; });
            // With items 1, 2 and 4 on offer, level 3 is not found and the road keeps two
            // milestones. Having no gaps is what lets a level be used as index + 1.
            if (!offered) break;
            milestones.emplace_back(MilestonePrefix + std::to_string(level), level, rewardId, playerWallet);
        }
    }
    // Set before the event, so a listener that calls HasMilestoneToClaim gets a real answer.
    setUp = true;
    OnTrophyRoadReady.Raise();
}

bool TrophyRoadManager::CanClaimMilestone(const TrophyRoadMilestone& milestone) const {
    return CanClaimMilestone(milestone.MileStoneLevel());
}

bool TrophyRoadManager::CanClaimMilestone(int milestoneLevel) const {
    // With three milestones only 1 to 3 pass. Level 0 would slip under the upper bound and index
    // before the first element.
    if (milestoneLevel < 1 || static_cast<size_t>(milestoneLevel) > milestones.size()) return false;
    if (requested.contains(milestoneLevel)) return false;
    if (milestones[static_cast<size_t>(milestoneLevel - 1)].Claimed()) return false;
    return playerManager != nullptr && playerManager->PlayerLevel() >= milestoneLevel;
}

bool TrophyRoadManager::HasMilestoneToClaim() const {
    if (!setUp) return false;
    return std::ranges::any_of(milestones, [this](const TrophyRoadMilestone& m) { return CanClaimMilestone(m); });
}

void TrophyRoadManager::ClaimMilestone(const TrophyRoadMilestone& milestone) {
    ClaimMilestone(milestone.MileStoneLevel());
}

void TrophyRoadManager::ClaimMilestone(int level) {
    if (!CanClaimMilestone(level) || economyManager == nullptr) {
        Engine::EngineLog::Warning(AlreadyClaimedLog);
        return;
    }
    Engine::EngineLog::Info(ClaimingLog + std::to_string(level));
    // Recorded before the purchase is sent, so a second claim is refused while the answer is
    // pending, and an error callback always finds the entry to erase.
    requested.insert(level);
    economyManager->PurchaseItem(
        milestones[static_cast<size_t>(level - 1)].RewardId(), Economy::StoreSettings::TR_CURRENCYID,
        [alive = alive](const InGameData::PurchaseItemResult& result) {
            // The captured copy of the pointer keeps the flag readable after the component is
            // freed.
            if (!*alive) return;
            std::string line = ClaimedLog;
            for (const InGameData::ItemInstance& item : result.Items) {
                line += " \n   " + item.ItemId;
                for (const std::string& content : item.BundleContents) line += " \n       " + content;
            }
            Engine::EngineLog::Info(line);
        },
        [this, alive = alive, level](const InGameData::BackendError& error) {
            if (!*alive) return;
            // A failed purchase frees the level for another try; after a success it stays in the
            // set.
            requested.erase(level);
            Engine::EngineLog::Error(ClaimErrorLog + error.ErrorMessage);
        });
}

}  // namespace Gameplay
