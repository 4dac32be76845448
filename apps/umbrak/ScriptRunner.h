// ScriptRunner: performs a headless run's timed player actions through the player actions (the
// same calls the screens make), each once the game clock reaches its time, and reports each
// outcome as a line on the status output, in the simulator's form
// ("script.json: /3: summon done at 2026-12-23 16:10:44" / "… summon refused at …: reason").
// Seconds in the script count from the moment live turns begin; dates are game-clock dates.
// Actions whose time has passed when live turns begin run at once, in file order. A reload
// of the scene goes on with the next action (the progress is kept in the run's record).
//
// A main-scene component; main thread. Collaborators (injected): GameDataManager, the popup
// manager, the wallet and economy manager (payments go through them; without them, to a tally
// wallet that accepts every payment and adds it up), the challenge manager, the trophy road,
// the daily chest, the backend session and the outside identities, and GameServices.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/PlayerActions.h"
#include "actions/TallyWallet.h"
#include "actions/WalletPayments.h"
#include "apps/umbrak/GameScript.h"
#include "apps/umbrak/RunRecord.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Component.h"

namespace Gameplay {
class ChallengeManager;
class TrophyRoadManager;
}  // namespace Gameplay
namespace Economy {
class DailyChestManager;
}
namespace Accounts {
class PlayFabAuth;
class FacebookAuth;
class GooglePlayAuth;
}  // namespace Accounts

namespace UmbrakGame {

class GameServices;

class ScriptRunner final : public Engine::Component {
public:
    // Game seconds a claim that reports nothing back is waited for.
    static constexpr double ClaimWaitSeconds = 30.0;

    explicit ScriptRunner(const GameScript& script) : script(script) {}

    void Inject(InGameData::GameDataManager* dataManager, InGameData::IUIMessageManager* messages,
                Economy::PlayerWallet* wallet, Economy::EconomyManager* economy, Gameplay::ChallengeManager* challenges,
                Gameplay::TrophyRoadManager* trophyRoad, Economy::DailyChestManager* dailyChest,
                Accounts::PlayFabAuth* auth, Accounts::FacebookAuth* facebook, Accounts::GooglePlayAuth* googlePlay,
                GameServices* services);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Game seconds until the next action is due (zero or less: due now); none before live turns
    // begin or when every action has run.
    std::optional<double> SecondsUntilNextAction() const;
    // Over the whole run, reloads of the scene included.
    int Performed() const { return record->ActionsPerformed; }
    int Refused() const { return static_cast<int>(record->Refusals.size()); }
    int Pending() const { return pending; }
    bool Finished() const { return record->NextAction >= script.Actions.size() && pending == 0; }
    const std::vector<std::string>& Refusals() const { return record->Refusals; }
    const Actions::WalletTally& Tally() const { return tallyWallet.Tally(); }
    // Payments go to the game's wallet (else to the tally wallet).
    bool UsesGameWallet() const { return payments != nullptr; }
    std::string Summary() const;

protected:
    void Update() override;

private:
    Utility::DateTime DueDate(const Actions::TimedAction& action) const;
    void Perform(const Actions::TimedAction& action);
    void Report(const Actions::TimedAction& action, const std::optional<Actions::ActionRefusal>& refusal);
    void Buy(const Actions::TimedAction& action, const Actions::ActionDone& done);
    void ClaimChallenge(const Actions::TimedAction& action, const Actions::ActionDone& done);
    void ClaimMilestone(const Actions::TimedAction& action, const Actions::ActionDone& done);
    void OpenDailyChest(const Actions::ActionDone& done);
    void Link(const Actions::TimedAction& action, const Actions::ActionDone& done);
    void Nickname(const Actions::TimedAction& action, const Actions::ActionDone& done);

    const GameScript& script;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::IUIMessageManager* messages = nullptr;
    Economy::PlayerWallet* wallet = nullptr;
    Economy::EconomyManager* economy = nullptr;
    Gameplay::ChallengeManager* challenges = nullptr;
    Gameplay::TrophyRoadManager* trophyRoad = nullptr;
    Economy::DailyChestManager* dailyChest = nullptr;
    Accounts::PlayFabAuth* auth = nullptr;
    Accounts::FacebookAuth* facebook = nullptr;
    Accounts::GooglePlayAuth* googlePlay = nullptr;
    GameServices* services = nullptr;
    Actions::TallyWallet tallyWallet;
    std::unique_ptr<Actions::WalletPayments> payments;
    std::unique_ptr<Actions::PlayerActions> actions;
    RunRecord ownRecord;
    RunRecord* record = &ownRecord;
    int pending = 0;
};

}  // namespace UmbrakGame
