/*
 * Keeps the list of active challenges: it restores saved ones, draws new ones at turn starts and
 * pays out completed ones. Draws need LoadData first, because the definitions come from its copy
 * of the pool, and both paths build through CreateChallenge. A claim buys the reward item and
 * grants experience only in the purchase's success callback, which then removes the challenge.
 * Dropped challenges wait in a retired list until Update clears it, so code still running on one
 * does not lose it in mid-call.
 */
#include "progression/challenges/ChallengeManager.h"

#include <algorithm>
#include <string>

#include "data/messages/IUIMessageManager.h"
#include "data/records/DateSerializer.h"
#include "economy/store/EconomyManager.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/challenges/ChallengeRarity.h"
#include "progression/challenges/KillsChallenge.h"
#include "progression/challenges/SummonsChallenge.h"

namespace Gameplay {

ChallengeManager::ChallengeManager() : rnd(std::random_device{}()) {}

ChallengeManager::~ChallengeManager() {
    *alive = false;
    // The turn event is static and can outlast this object, so the handler has to be taken off.
    GameTurnManager::OnTurnStartPhase.Remove(this, &ChallengeManager::CheckNewChallenge);
}

void ChallengeManager::Inject(GameplayEventManager* gameplayEvent, InGameData::GameDataManager* dataManager,
                              Economy::EconomyManager* economyManager, PlayerManager* playerManager,
                              InGameData::IUIMessageManager* messageManager) {
    this->gameplayEvent = gameplayEvent;
    this->dataManager = dataManager;
    this->economyManager = economyManager;
    this->playerManager = playerManager;
    this->messageManager = messageManager;
    // Removing first keeps a repeated Inject from leaving two subscriptions, which would run the
    // check twice a turn.
    GameTurnManager::OnTurnStartPhase.Remove(this, &ChallengeManager::CheckNewChallenge);
    GameTurnManager::OnTurnStartPhase.Add(this, &ChallengeManager::CheckNewChallenge);
}

void ChallengeManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &ChallengeManager::Inject);
}

void ChallengeManager::Update() {
    retired.clear();
}

// Purchase callbacks share the alive flag, so answers arriving after this return without touching
// the manager.
void ChallengeManager::OnDestroy() {
    *alive = false;
    GameTurnManager::OnTurnStartPhase.Remove(this, &ChallengeManager::CheckNewChallenge);
    for (auto& challenge : challenges) challenge->StopListening();
}

void ChallengeManager::LoadData(const InGameData::ChallengePool& challengePool,
                                const InGameData::ChallengeManagerData& challengeManagerData) {
    // The pool has to be in place first, because each saved challenge is matched to its definition
    // there by id.
    pool = challengePool;
    // The reader has checked the date; the fallback only guards a record built elsewhere.
    lastChallenge = InGameData::DateSerializer::DateFromString(challengeManagerData.lastChallengeDate)
                        .value_or(InGameData::DateSerializer::DefaultDateTime());
    for (const InGameData::ChallengeData& saved : challengeManagerData.challenges) {
        const auto meta =
            std::ranges::find(pool.challengesMetaData, saved.ChallengeId, &InGameData::ChallengeMetaData::challengeId);
        if (meta == pool.challengesMetaData.end()) {
            Engine::EngineLog::Warning("Challenge not found");
            continue;
        }
        const auto startDate = InGameData::DateSerializer::DateFromString(saved.StartDate)
                                   .value_or(InGameData::DateSerializer::DefaultDateTime());
        // A null result drops the saved challenge. As ChallengeManagerToData writes only the list,
        // the next save no longer contains it.
        if (auto challenge = CreateChallenge(*meta, saved.Rarity, saved.Count, startDate))
            challenges.push_back(std::move(challenge));
    }
    OnChallengeUpdated.Raise();
}

InGameData::ChallengeManagerData ChallengeManager::ChallengeManagerToData() const {
    InGameData::ChallengeManagerData data;
    data.lastChallengeDate = InGameData::DateSerializer::DateToString(lastChallenge);
    for (const auto& challenge : challenges) data.challenges.push_back(challenge->ToData());
    return data;
}

// Runs at the start of each turn and adds at most one challenge. The early returns leave
// lastChallenge alone, so a later turn can try again.
void ChallengeManager::CheckNewChallenge() {
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    // The exact end of the interval counts as due: if minutesBetween were 30 and the last
    // challenge came at 10:00, 10:29 returns and 10:30 goes on.
    if ((lastChallenge.AddMinutes(minutesBetween) - GameTurnManager::CurrentDate()).TotalSeconds() > 0) return;
    // Nothing changes while the list is full, so the next turn checks again.
    if (challenges.size() >= MaxChallenges) return;
    if (pool.challengesMetaData.empty()) return;

    // Both bounds are inclusive, hence size minus one. On an empty pool that would wrap around to
    // a huge index, which the check above prevents.
    std::uniform_int_distribution<size_t> pick(0, pool.challengesMetaData.size() - 1);
    const InGameData::ChallengeMetaData& meta = pool.challengesMetaData[pick(rnd)];
    // Declared outside the expression because weights may refer to it until the draw.
    const std::vector<int> noWeights;
    const std::vector<int>& weights =
        dataManager->metaObjects() != nullptr ? dataManager->metaObjects()->challengeRarityWeights() : noWeights;
    const int rarity = ChallengeRarity::Draw(weights, rnd);
    auto challenge = CreateChallenge(meta, rarity, 0, GameTurnManager::CurrentDate());
    if (!challenge) return;
    // Read before the move below, which leaves the local pointer null.
    lastChallenge = challenge->StartDate();
    challenges.push_back(std::move(challenge));

    RequestSave();
    OnChallengeUpdated.Raise();
    StartRoutine(AnnounceNewChallenge());
}

// OnChallengeUpdated has already refreshed the list by now; this separate event follows after the
// delay. The wait on loading covers a load that begins in between.
Engine::Routine ChallengeManager::AnnounceNewChallenge() {
    co_await Engine::WaitUntil{[this] { return dataManager != nullptr && dataManager->FinishedLoading(); }};
    co_await Engine::WaitSeconds{AnnounceDelaySeconds};
    NewChallengeAvailable.Raise();
}

bool ChallengeManager::IsActive(const ChallengeBase& challenge) const {
    return std::ranges::any_of(challenges, [&](const auto& c) { return c.get() == &challenge; });
}

// The message is logged in any case; the popup needs a message manager.
void ChallengeManager::ShowError(const std::string& message) const {
    Engine::EngineLog::Error(message);
    if (messageManager != nullptr) messageManager->DisplayErrorMessage(message, false);
}

void ChallengeManager::ClaimReward(ChallengeBase& challenge) {
    // A second tap while the first purchase runs, or a stale card, would buy the reward again.
    // A challenge no longer in the list may be gone already: only its address is compared.
    if (!IsActive(challenge))
        return Engine::EngineLog::Warning("Challenge reward not claimable: not an active challenge");
    if (!challenge.IsComplete() || IsClaiming(challenge)) {
        Engine::EngineLog::Warning("Challenge reward not claimable: " + std::to_string(challenge.MetaChallengeId()));
        return;
    }
    // Checked before the challenge is marked as claiming, so this refusal leaves it claimable.
    if (economyManager == nullptr) return ShowError("On Purchase Item\nNo economy manager");
    const auto it = std::ranges::find_if(challenges, [&](const auto& c) { return c.get() == &challenge; });
    // A weak pointer lets the challenge be destroyed while the purchase runs. The experience is
    // copied for the same reason, and key serves only as an address to look up.
    std::weak_ptr<ChallengeBase> claimed = *it;
    const int xpReward = challenge.XPReward();
    const ChallengeBase* key = &challenge;
    // Marked before the purchase starts, because onError may run before PurchaseItem returns.
    // Inserting afterwards would leave the mark in place and block further claims.
    claiming.insert(key);
    // The economy manager reports a purchase it cannot start through onError before returning.
    auto starting = std::make_shared<bool>(true);
    economyManager->PurchaseItem(
        challenge.RewardItemId(), RewardCurrency,
        [this, alive = alive, claimed, xpReward, key](const InGameData::PurchaseItemResult&) {
            // Has to come before any use of a member, since the manager may be destroyed by the
            // time the answer arrives.
            if (!*alive) return;
            claiming.erase(key);
            // The item is bought; the experience belongs to it even if the challenge went meanwhile.
            if (playerManager != nullptr) playerManager->AddXP(xpReward);
            // The challenge may have left the list already, for example replaced by
            // SetFTUEChallenge, yet still be held in the retired list. Hence both tests.
            if (const auto challenge = claimed.lock(); challenge && IsActive(*challenge)) RemoveChallenge(*challenge);
        },
        [this, alive = alive, starting, key](const InGameData::BackendError& error) {
            if (!*alive) return;
            // Clearing the mark lets the player try the claim again after a failure.
            claiming.erase(key);
            // The flag is true only while PurchaseItem is still running, so the prefix separates a
            // purchase refused at the start from one that failed later.
            ShowError((*starting ? "On Purchase Item\n" : "Purchase Error: ") + error.ErrorMessage);
        },
        // ShowError is the one popup of a refusal.
        Economy::EconomyManager::PurchaseErrors::Silent);
    *starting = false;
}

void ChallengeManager::RemoveChallenge(ChallengeBase& challenge) {
    const auto it = std::ranges::find_if(challenges, [&](const auto& c) { return c.get() == &challenge; });
    if (it != challenges.end()) {
        // Ownership is taken out before the erase and passed to Retire, so the caller's reference
        // remains valid for the rest of this call.
        std::shared_ptr<ChallengeBase> removed = std::move(*it);
        challenges.erase(it);
        Retire(std::move(removed));
    }
    RequestSave();
    OnChallengeUpdated.Raise();
    CheckCompletedChallenges();
}

// Raised with false as well, so listeners also learn when no completed challenge is left.
void ChallengeManager::CheckCompletedChallenges() {
    const bool any = std::ranges::any_of(challenges, [](const auto& c) { return c->IsComplete(); });
    ChallengeRewardAvailable.Raise(any);
}

// Puts a summons challenge of rarity 0 at the front of the list, whatever type the definition
// names. It works with the managers passed in, not the injected ones, so it does not depend on
// Inject.
void ChallengeManager::SetFTUEChallenge(const InGameData::ChallengeMetaData& challengeMetaData,
                                        GameplayEventManager& gameplayEventManager,
                                        InGameData::GameDataManager& tutorialDataManager) {
    if (!ChallengeBase::FitsRarity(challengeMetaData, 0)) {
        Engine::EngineLog::Error("Challenge " + std::to_string(challengeMetaData.challengeId) +
                                 " has no values for rarity 0");
        return;
    }
    ChallengeTargets targets;
    if (challengeMetaData.demonId >= 0)
        targets.demon = tutorialDataManager.DemonCardsData().GetCard(challengeMetaData.demonId);
    if (challengeMetaData.gohId >= 0) targets.goh = tutorialDataManager.GetGoH(challengeMetaData.gohId);
    auto challenge = std::make_shared<SummonsChallenge>(challengeMetaData, 0, 0, GameTurnManager::CurrentDate(),
                                                        targets, gameplayEventManager);
    if (challenges.empty()) {
        challenges.push_back(std::move(challenge));
    } else {
        // Replacing the front entry keeps the list's length, so this cannot push it over
        // MaxChallenges.
        std::shared_ptr<ChallengeBase> replaced = std::move(challenges.front());
        challenges.front() = std::move(challenge);
        Retire(std::move(replaced));
    }
    lastChallenge = challenges.back()->StartDate();
    RequestSave();
    OnChallengeUpdated.Raise();
}

// Returns null for an unknown type, a missing event hub or a rarity the definition does not cover;
// callers must test for it. Only the unknown type goes unlogged.
std::shared_ptr<ChallengeBase> ChallengeManager::CreateChallenge(const InGameData::ChallengeMetaData& meta, int rarity,
                                                                 int count, ::Utility::DateTime startDate) {
    const bool kills = meta.challengeType == static_cast<int>(ChallengeType::kills);
    const bool summons = meta.challengeType == static_cast<int>(ChallengeType::summons);
    if (!kills && !summons) return nullptr;
    if (gameplayEvent == nullptr) {
        Engine::EngineLog::Error("ChallengeManager: no gameplay events to count from");
        return nullptr;
    }
    if (!ChallengeBase::FitsRarity(meta, rarity)) {
        Engine::EngineLog::Error("Challenge " + std::to_string(meta.challengeId) + " has no values for rarity " +
                                 std::to_string(rarity));
        return nullptr;
    }
    const ChallengeTargets targets = FindTargets(meta);
    if (kills) return std::make_shared<KillsChallenge>(meta, rarity, count, startDate, targets, *gameplayEvent);
    return std::make_shared<SummonsChallenge>(meta, rarity, count, startDate, targets, *gameplayEvent);
}

ChallengeTargets ChallengeManager::FindTargets(const InGameData::ChallengeMetaData& meta) const {
    ChallengeTargets targets;
    if (dataManager == nullptr) return targets;
    // A negative id means the definition names no target, and the pointer stays null.
    if (meta.demonId >= 0) targets.demon = dataManager->DemonCardsData().GetCard(meta.demonId);
    if (meta.gohId >= 0) targets.goh = dataManager->GetGoH(meta.gohId);
    return targets;
}

void ChallengeManager::Retire(std::shared_ptr<ChallengeBase> challenge) {
    // The object lives on until the next Update, and without this it could go on counting events
    // after leaving the list.
    challenge->StopListening();
    retired.push_back(std::move(challenge));
}

void ChallengeManager::RequestSave() {
    if (dataManager != nullptr) dataManager->RequestSave();
}

}  // namespace Gameplay
