// ScriptRunner: performs a headless run's timed player actions through the player actions (the
// same calls the screens make), each once the game clock reaches its time, and reports each
// outcome as a line on the status output ("action #3 summon: done" / "… refused: reason").
// Seconds in the script count from the moment live turns begin; dates are game-clock dates.
// Actions whose time has passed when live turns begin run at once, in file order.
//
// A main-scene component; main thread. Collaborators (injected): GameDataManager, the popup
// manager and GameServices. Until the scene holds the backend wallet, payments go to a tally
// wallet that accepts them and adds them up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/PlayerActions.h"
#include "actions/TallyWallet.h"
#include "apps/umbrak/GameScript.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Component.h"

namespace UmbrakGame {

class GameServices;

class ScriptRunner final : public Engine::Component {
public:
    explicit ScriptRunner(const GameScript& script) : script(script) {}

    void Inject(InGameData::GameDataManager* dataManager, InGameData::IUIMessageManager* messages,
                GameServices* services);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Game seconds until the next action is due (zero or less: due now); none before live turns
    // begin or when every action has run.
    std::optional<double> SecondsUntilNextAction() const;
    int Performed() const { return performed; }
    int Refused() const { return static_cast<int>(refusals.size()); }
    int Pending() const { return pending; }
    bool Finished() const { return next >= script.Actions.size() && pending == 0; }
    const std::vector<std::string>& Refusals() const { return refusals; }
    const Actions::WalletTally& Tally() const { return tallyWallet.Tally(); }
    std::string Summary() const;

protected:
    void Update() override;

private:
    Utility::DateTime DueDate(const ScriptAction& action) const;
    void Perform(const ScriptAction& action);
    void Report(const ScriptAction& action, const std::optional<Actions::ActionRefusal>& refusal);

    const GameScript& script;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::IUIMessageManager* messages = nullptr;
    GameServices* services = nullptr;
    Actions::TallyWallet tallyWallet;
    std::unique_ptr<Actions::PlayerActions> actions;
    std::optional<Utility::DateTime> liveSince;
    size_t next = 0;
    int performed = 0;
    int pending = 0;
    std::vector<std::string> refusals;
};

}  // namespace UmbrakGame
