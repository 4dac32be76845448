#include "progression/challenges/ChallengeManager.h"

#include <algorithm>
#include <string>

#include "data/messages/IUIMessageManager.h"
#include "data/records/DateSerializer.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/challenges/ChallengeRarity.h"
#include "progression/challenges/KillsChallenge.h"
#include "progression/challenges/SummonsChallenge.h"

namespace Gameplay {

ChallengeManager::ChallengeManager() : rnd(std::random_device{}()) {}

ChallengeManager::~ChallengeManager() { GameTurnManager::OnTurnStartPhase.Remove(this, &ChallengeManager::CheckNewChallenge); }

void ChallengeManager::Inject(GameplayEventManager* gameplayEvent, InGameData::GameDataManager* dataManager,
                              PlayerManager* playerManager, InGameData::IUIMessageManager* messageManager) {
    this->gameplayEvent = gameplayEvent;
    this->dataManager = dataManager;
    this->playerManager = playerManager;
    this->messageManager = messageManager;
    GameTurnManager::OnTurnStartPhase.Remove(this, &ChallengeManager::CheckNewChallenge);
    GameTurnManager::OnTurnStartPhase.Add(this, &ChallengeManager::CheckNewChallenge);
}

void ChallengeManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &ChallengeManager::Inject);
}

void ChallengeManager::Update() { retired.clear(); }

void ChallengeManager::OnDestroy() {
    GameTurnManager::OnTurnStartPhase.Remove(this, &ChallengeManager::CheckNewChallenge);
    for (auto& challenge : challenges) challenge->StopListening();
}

void ChallengeManager::LoadData(const InGameData::ChallengePool& challengePool,
                                const InGameData::ChallengeManagerData& challengeManagerData) {
    pool = challengePool;
    // The reader has checked the date; the fallback only guards a record built elsewhere.
    lastChallenge = InGameData::DateSerializer::DateFromString(challengeManagerData.lastChallengeDate)
                        .value_or(InGameData::DateSerializer::DefaultDateTime());
    for (const InGameData::ChallengeData& saved : challengeManagerData.challenges) {
        const auto meta = std::ranges::find(pool.challengesMetaData, saved.ChallengeId,
                                            &InGameData::ChallengeMetaData::challengeId);
        if (meta == pool.challengesMetaData.end()) {
            Engine::EngineLog::Warning("Challenge not found");
            continue;
        }
        const auto startDate = InGameData::DateSerializer::DateFromString(saved.StartDate)
                                   .value_or(InGameData::DateSerializer::DefaultDateTime());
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

void ChallengeManager::CheckNewChallenge() {
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    if ((lastChallenge.AddMinutes(minutesBetween) - GameTurnManager::CurrentDate()).TotalSeconds() > 0) return;
    // Nothing changes while the list is full, so the next turn checks again.
    if (challenges.size() >= MaxChallenges) return;
    if (pool.challengesMetaData.empty()) return;

    std::uniform_int_distribution<size_t> pick(0, pool.challengesMetaData.size() - 1);
    const InGameData::ChallengeMetaData& meta = pool.challengesMetaData[pick(rnd)];
    const std::vector<int> noWeights;
    const std::vector<int>& weights =
        dataManager->metaObjects() != nullptr ? dataManager->metaObjects()->challengeRarityWeights() : noWeights;
    const int rarity = ChallengeRarity::Draw(weights, rnd);
    auto challenge = CreateChallenge(meta, rarity, 0, GameTurnManager::CurrentDate());
    if (!challenge) return;
    lastChallenge = challenge->StartDate();
    challenges.push_back(std::move(challenge));

    RequestSave();
    OnChallengeUpdated.Raise();
    StartRoutine(AnnounceNewChallenge());
}

Engine::Routine ChallengeManager::AnnounceNewChallenge() {
    co_await Engine::WaitUntil{[this] { return dataManager != nullptr && dataManager->FinishedLoading(); }};
    co_await Engine::WaitSeconds{AnnounceDelaySeconds};
    NewChallengeAvailable.Raise();
}

void ChallengeManager::RemoveChallenge(ChallengeBase& challenge) {
    const auto it = std::ranges::find_if(challenges, [&](const auto& c) { return c.get() == &challenge; });
    if (it != challenges.end()) {
        std::unique_ptr<ChallengeBase> removed = std::move(*it);
        challenges.erase(it);
        Retire(std::move(removed));
    }
    RequestSave();
    OnChallengeUpdated.Raise();
    CheckCompletedChallenges();
}

void ChallengeManager::CheckCompletedChallenges() {
    const bool any = std::ranges::any_of(challenges, [](const auto& c) { return c->IsComplete(); });
    ChallengeRewardAvailable.Raise(any);
}

void ChallengeManager::SetFTUEChallenge(const InGameData::ChallengeMetaData& challengeMetaData,
                                        GameplayEventManager& gameplayEventManager,
                                        InGameData::GameDataManager& tutorialDataManager) {
    if (!ChallengeBase::FitsRarity(challengeMetaData, 0)) {
        Engine::EngineLog::Error("Challenge " + std::to_string(challengeMetaData.challengeId) +
                                 " has no values for rarity 0");
        return;
    }
    ChallengeTargets targets;
    if (challengeMetaData.demonId >= 0) targets.demon = tutorialDataManager.DemonCardsData().GetCard(challengeMetaData.demonId);
    if (challengeMetaData.gohId >= 0) targets.goh = tutorialDataManager.GetGoH(challengeMetaData.gohId);
    auto challenge = std::make_unique<SummonsChallenge>(challengeMetaData, 0, 0, GameTurnManager::CurrentDate(),
                                                        targets, gameplayEventManager);
    if (challenges.empty()) {
        challenges.push_back(std::move(challenge));
    } else {
        std::unique_ptr<ChallengeBase> replaced = std::move(challenges.front());
        challenges.front() = std::move(challenge);
        Retire(std::move(replaced));
    }
    lastChallenge = challenges.back()->StartDate();
    RequestSave();
    OnChallengeUpdated.Raise();
}

std::unique_ptr<ChallengeBase> ChallengeManager::CreateChallenge(const InGameData::ChallengeMetaData& meta, int rarity,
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
    if (kills) return std::make_unique<KillsChallenge>(meta, rarity, count, startDate, targets, *gameplayEvent);
    return std::make_unique<SummonsChallenge>(meta, rarity, count, startDate, targets, *gameplayEvent);
}

ChallengeTargets ChallengeManager::FindTargets(const InGameData::ChallengeMetaData& meta) const {
    ChallengeTargets targets;
    if (dataManager == nullptr) return targets;
    if (meta.demonId >= 0) targets.demon = dataManager->DemonCardsData().GetCard(meta.demonId);
    if (meta.gohId >= 0) targets.goh = dataManager->GetGoH(meta.gohId);
    return targets;
}

void ChallengeManager::Retire(std::unique_ptr<ChallengeBase> challenge) {
    challenge->StopListening();
    retired.push_back(std::move(challenge));
}

void ChallengeManager::RequestSave() {
    if (dataManager != nullptr) dataManager->RequestSave();
}

}  // namespace Gameplay
