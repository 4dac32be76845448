// ChallengeManager: hands out a new challenge every 480 minutes of game-clock time (at most three
// at a time), keeps the active ones, pays their rewards (the reward item bought in "DC", then
// the experience) and removes them once claimed or expired. The data manager loads and saves it
// through IChallengeManagerLink.
//
// A main-scene component; main thread. Collaborators (injected): the event hub, the data
// manager, the economy manager, the player manager and the popup manager; all must outlive it.
// Injection subscribes the new-challenge check to the clock's turn-start phase, before any gate
// exists, so that it runs first in every turn, live or replayed. Nothing is handed out until the
// data manager has finished loading. Registered in the scene container under its own type and
// under InGameData::IChallengeManagerLink.
#pragma once

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "data/pipeline/GameDataManager.h"
#include "data/pipeline/IGameDataCollaborators.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"
#include "progression/challenges/ChallengeBase.h"

namespace Economy {
class EconomyManager;
}
namespace InGameData {
class IUIMessageManager;
}

namespace Gameplay {

class ChallengeManager : public Engine::Component, public InGameData::IChallengeManagerLink {
public:
    static constexpr int DefaultMinutesBetweenChallenges = 480;
    // The timer adds a challenge only while fewer than this many are active.
    static constexpr size_t MaxChallenges = 3;
    // Game-time seconds between a new challenge and its announcement.
    static constexpr double AnnounceDelaySeconds = 5.0;
    static constexpr const char* RewardCurrency = "DC";

    ChallengeManager();
    ~ChallengeManager() override;

    void Inject(GameplayEventManager* gameplayEvent, InGameData::GameDataManager* dataManager,
                Economy::EconomyManager* economyManager, PlayerManager* playerManager,
                InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // IChallengeManagerLink: keeps the pool, reads the date and adds the saved challenges (those
    // whose definition is gone are logged "Challenge not found" and dropped).
    void LoadData(const InGameData::ChallengePool& challengePool,
                  const InGameData::ChallengeManagerData& challengeManagerData) override;
    InGameData::ChallengeManagerData ChallengeManagerToData() const override;

    // Buys the reward item in "DC"; on success adds the experience and removes the challenge. A
    // backend failure shows "Purchase Error: <message>", a purchase that cannot start (no store,
    // an item the store lacks) "On Purchase Item\n<message>". Only an active, complete challenge
    // with no claim in flight is bought, so one challenge pays once; a reference to a challenge
    // removed earlier (a stale card) is safe to pass.
    void ClaimReward(ChallengeBase& challenge);
    // A claim of it is waiting for the backend.
    bool IsClaiming(const ChallengeBase& challenge) const { return claiming.contains(&challenge); }

    // Drops the challenge if it is active, requests a save, raises OnChallengeUpdated, then
    // CheckCompletedChallenges. It stops counting at once; the object stays readable until the
    // next frame, so a caller inside one of its events is safe.
    void RemoveChallenge(ChallengeBase& challenge);
    // Raises ChallengeRewardAvailable(true) when some active challenge is complete, else false.
    void CheckCompletedChallenges();
    // The tutorial's challenge: a summons challenge of rarity 0 from `challengeMetaData`,
    // appended to an empty list or replacing the first challenge.
    void SetFTUEChallenge(const InGameData::ChallengeMetaData& challengeMetaData,
                          GameplayEventManager& gameplayEventManager, InGameData::GameDataManager& dataManager);

    // The turn-start check (subscribed at injection): adds a challenge when one is due.
    void CheckNewChallenge();

    const std::vector<std::shared_ptr<ChallengeBase>>& Challenges() const { return challenges; }
    ::Utility::DateTime lastChallengeDate() const { return lastChallenge; }
    int minutesBetweenChallenges() const { return minutesBetween; }
    const InGameData::ChallengePool& challengePool() const { return pool; }
    // Makes the pool pick and the rarity draw repeatable.
    void SetRandomSeed(unsigned int seed) { rnd.seed(seed); }

    ::Utility::Event<> OnChallengeUpdated;
    ::Utility::Event<> NewChallengeAvailable;
    ::Utility::Event<bool> ChallengeRewardAvailable;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The challenge of the definition's type (nullptr for another type, or when the definition
    // has no values for the rarity, which is logged).
    std::shared_ptr<ChallengeBase> CreateChallenge(const InGameData::ChallengeMetaData& meta, int rarity, int count,
                                                   ::Utility::DateTime startDate);
    ChallengeTargets FindTargets(const InGameData::ChallengeMetaData& meta) const;
    void Retire(std::shared_ptr<ChallengeBase> challenge);
    bool IsActive(const ChallengeBase& challenge) const;
    void ShowError(const std::string& message) const;
    void RequestSave();
    Engine::Routine AnnounceNewChallenge();

    GameplayEventManager* gameplayEvent = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    Economy::EconomyManager* economyManager = nullptr;
    PlayerManager* playerManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;

    std::mt19937 rnd;
    std::vector<std::shared_ptr<ChallengeBase>> challenges;
    // Removed challenges, let go at the next frame (a listener may still be on their stack).
    std::vector<std::shared_ptr<ChallengeBase>> retired;
    std::set<const ChallengeBase*> claiming;
    // Cleared when the component goes, so answers that arrive later touch nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    InGameData::ChallengePool pool;
    ::Utility::DateTime lastChallenge;
    int minutesBetween = DefaultMinutesBetweenChallenges;
};

}  // namespace Gameplay
