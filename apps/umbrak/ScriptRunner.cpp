#include "apps/umbrak/ScriptRunner.h"

#include <fmt/core.h>

#include <ostream>

#include "apps/umbrak/GameServices.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"

namespace UmbrakGame {

namespace {
using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;
}  // namespace

void ScriptRunner::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &ScriptRunner::Inject); }

void ScriptRunner::Inject(InGameData::GameDataManager* data, InGameData::IUIMessageManager* popups,
                          GameServices* gameServices) {
    dataManager = data;
    messages = popups;
    services = gameServices;
}

Utility::DateTime ScriptRunner::DueDate(const ScriptAction& action) const {
    if (const auto* date = std::get_if<Utility::DateTime>(&action.At)) return *date;
    return liveSince->AddSeconds(std::get<double>(action.At));
}

std::optional<double> ScriptRunner::SecondsUntilNextAction() const {
    if (!liveSince || next >= script.Actions.size()) return std::nullopt;
    return (DueDate(script.Actions[next]) - GameTurnManager::CurrentDate()).TotalSeconds();
}

void ScriptRunner::Update() {
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    if (!liveSince) {
        if (GameTurnManager::GameClockState != GameClockStates::running) return;
        liveSince = GameTurnManager::CurrentDate();
        tallyWallet.SetLevelCosts(&dataManager->DemonLevelUpData());
        actions = std::make_unique<Actions::PlayerActions>(*dataManager, tallyWallet, messages);
    }
    while (next < script.Actions.size() && DueDate(script.Actions[next]) <= GameTurnManager::CurrentDate())
        Perform(script.Actions[next++]);
}

void ScriptRunner::Perform(const ScriptAction& action) {
    ++pending;
    Engine::Ref<ScriptRunner> self(this);
    auto done = [self, &action](const std::optional<Actions::ActionRefusal>& refusal) {
        if (auto* me = self.Get()) me->Report(action, refusal);
    };
    switch (action.Kind) {
    case ScriptActionKind::Summon: return actions->Summon(action.GoH, action.Slot, action.Demon, done);
    case ScriptActionKind::Collect: return actions->Collect(action.GoH, action.Slot, done);
    case ScriptActionKind::Accelerate: return actions->Accelerate(action.GoH, action.Slot, done);
    case ScriptActionKind::Tech: return actions->BuyTech(action.Demon, action.Tech, done);
    case ScriptActionKind::LevelUp: return actions->LevelUp(action.Demon, done);
    case ScriptActionKind::ClaimReward: return actions->ClaimGateReward(action.GoH, done);
    case ScriptActionKind::Save:
        dataManager->RequestSave();
        return done(std::nullopt);
    case ScriptActionKind::Buy:
    case ScriptActionKind::ClaimChallenge:
    case ScriptActionKind::ClaimMilestone:
    case ScriptActionKind::OpenDailyChest:
    case ScriptActionKind::Link:
    case ScriptActionKind::Nickname:
        return done(Actions::ActionRefusal{"not available in this build yet"});
    }
}

void ScriptRunner::Report(const ScriptAction& action, const std::optional<Actions::ActionRefusal>& refusal) {
    --pending;
    std::string line = fmt::format("action #{} {}: ", action.Index, ScriptActionName(action.Kind));
    if (refusal) {
        line += "refused: " + refusal->Message;
        refusals.push_back(line);
    } else {
        line += "done";
        ++performed;
    }
    if (services != nullptr) services->Out() << line << '\n' << std::flush;
}

std::string ScriptRunner::Summary() const {
    std::string text = fmt::format("actions: {} done, {} refused, {} not reached\n", performed, refusals.size(),
                                   script.Actions.size() - next);
    const auto& tally = tallyWallet.Tally();
    text += fmt::format("paid: gold collected {}, rubies spent {}, mana spent {}, level-up cards {} and currency {}\n",
                        tally.GoldCollected, tally.RubiesSpent, tally.ManaSpent, tally.LevelUpCards,
                        tally.LevelUpCurrency);
    for (const auto& refusal : refusals) text += refusal + "\n";
    return text;
}

}  // namespace UmbrakGame
