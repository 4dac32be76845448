/*
 * Plays a script's timed actions against the game's managers. Update waits for loaded data and a
 * running clock, sets up payments and the player actions once, then hands due actions to Perform
 * in file order. Perform routes by kind and passes on a `done` callback, which each handler calls
 * with nothing on success or with a refusal. Those calls end in Report, which writes the status
 * line and counts the outcome. Progress and outcomes live in the record, while `pending` counts
 * the actions started by this component and not yet answered.
 */
#include "apps/umbrak/ScriptRunner.h"

#include <fmt/core.h>

#include <ostream>

#include "accounts/auth/FacebookAuth.h"
#include "accounts/auth/GooglePlayAuth.h"
#include "accounts/auth/PlayFabAuth.h"
#include "apps/umbrak/GameServices.h"
#include "economy/chests/DailyChestManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/UmbrakStore.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Time.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"

namespace UmbrakGame {

namespace {
using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;
}  // namespace

void ScriptRunner::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &ScriptRunner::Inject);
}

void ScriptRunner::Inject(InGameData::GameDataManager* data, InGameData::IUIMessageManager* popups,
                          Economy::PlayerWallet* playerWallet, Economy::EconomyManager* economyManager,
                          Gameplay::ChallengeManager* challengeManager, Gameplay::TrophyRoadManager* trophyRoadManager,
                          Economy::DailyChestManager* dailyChestManager, Accounts::PlayFabAuth* playFabAuth,
                          Accounts::FacebookAuth* facebookAuth, Accounts::GooglePlayAuth* googlePlayAuth,
                          GameServices* gameServices) {
    dataManager = data;
    messages = popups;
    wallet = playerWallet;
    economy = economyManager;
    challenges = challengeManager;
    trophyRoad = trophyRoadManager;
    dailyChest = dailyChestManager;
    auth = playFabAuth;
    facebook = facebookAuth;
    googlePlay = googlePlayAuth;
    services = gameServices;
    // With services, the run's shared record replaces `ownRecord`, so a component made after a
    // scene reload picks up the same NextAction and LiveSince. Without them `record` keeps
    // pointing at `ownRecord`, so it is not null in either case.
    if (services != nullptr) record = &services->Record();
}

// Dereferences LiveSince, so it may be called only once that is set. Update sets it before it
// creates `actions`, and SecondsUntilNextAction checks `actions` first for that reason.
Utility::DateTime ScriptRunner::DueDate(const Actions::TimedAction& action) const {
    return action.DueDate(*record->LiveSince);
}

// An action due at 16:10:44 gives 4 when the game clock shows 16:10:40, and -6 at 16:10:50. The
// two guards keep an unset LiveSince and an index past the end from being read.
std::optional<double> ScriptRunner::SecondsUntilNextAction() const {
    if (actions == nullptr || record->NextAction >= script.Actions.size()) return std::nullopt;
    return (DueDate(script.Actions[record->NextAction]) - GameTurnManager::CurrentDate()).TotalSeconds();
}

// Setup runs in the first call that finds the data loaded and the clock running; `actions` being
// non-null marks it as done. After that the clock state is not looked at again, only the date.
void ScriptRunner::Update() {
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    if (actions == nullptr) {
        if (GameTurnManager::GameClockState != GameClockStates::running) return;
        // Filled only when empty: after a reload the shared record still holds the first start,
        // and restarting the count here would push the due dates of the remaining actions back.
        if (!record->LiveSince) record->LiveSince = GameTurnManager::CurrentDate();
        tallyWallet.SetLevelCosts(&dataManager->DemonLevelUpData());
        Actions::IActionWallet* paying = &tallyWallet;
        // Real payments need both the wallet and the economy manager. If either is null,
        // `payments` stays null, and UsesGameWallet and Summary take that as the sign that the
        // tally wallet paid.
        if (wallet != nullptr && economy != nullptr) {
            payments = std::make_unique<Actions::WalletPayments>(*wallet, *economy, *dataManager);
            paying = payments.get();
        }
        // Created last, since it is handed the chosen wallet. `tallyWallet` and `payments` are
        // declared before `actions` in the class, so they are destroyed after it; keep that order.
        actions = std::make_unique<Actions::PlayerActions>(*dataManager, *paying, messages);
    }
    // Only the action at NextAction is tested, so one that is not yet due holds back those behind
    // it, even if their own times have passed. With times 5, 20, 10 and 12 seconds gone, only the
    // first runs. Actions due together start in the same call, without waiting for each other's
    // answers. NextAction is raised before Perform's body runs, so a reload caused by an action
    // does not start it again.
    while (record->NextAction < script.Actions.size() &&
           DueDate(script.Actions[record->NextAction]) <= GameTurnManager::CurrentDate())
        Perform(script.Actions[record->NextAction++]);
}

// Each branch must lead to exactly one call of `done`. Without it `pending` stays above zero and
// Finished() stays false; a second call would count the action twice.
void ScriptRunner::Perform(const Actions::TimedAction& action) {
    ++pending;
    // Answers can arrive after this component is gone, so the callback goes through a Ref and
    // drops the outcome when Get() gives null. `action` is captured by reference: it is an element
    // of the script's list, which therefore must stay alive and unchanged until the last answer.
    Engine::Ref<ScriptRunner> self(this);
    auto done = [self, &action](const std::optional<Actions::ActionRefusal>& refusal) {
        if (auto* me = self.Get()) me->Report(action, refusal);
    };
    switch (action.Kind) {
        case Actions::TimedActionKind::Summon:
            return actions->Summon(action.GoH, action.Slot, action.Demon, done);
        case Actions::TimedActionKind::Collect:
            return actions->Collect(action.GoH, action.Slot, done);
        case Actions::TimedActionKind::Accelerate:
            return actions->Accelerate(action.GoH, action.Slot, done);
        case Actions::TimedActionKind::Tech:
            return actions->BuyTech(action.Demon, action.Tech, done);
        case Actions::TimedActionKind::LevelUp:
            return actions->LevelUp(action.Demon, done);
        case Actions::TimedActionKind::ClaimReward:
            return actions->ClaimGateReward(action.GoH, done);
        // Counts as done once the save is requested; the line says nothing about whether the save
        // was stored.
        case Actions::TimedActionKind::Save:
            dataManager->RequestSave();
            return done(std::nullopt);
        case Actions::TimedActionKind::Buy:
            return Buy(action, done);
        case Actions::TimedActionKind::ClaimChallenge:
            return ClaimChallenge(action, done);
        case Actions::TimedActionKind::ClaimMilestone:
            return ClaimMilestone(action, done);
        case Actions::TimedActionKind::OpenDailyChest:
            return OpenDailyChest(done);
        case Actions::TimedActionKind::Link:
            return Link(action, done);
        case Actions::TimedActionKind::Nickname:
            return Nickname(action, done);
    }
}

// An action without a currency pays in the first one listed in the item's price map. The outcome
// comes from the purchase callbacks, which hold their own copy of `done` because the parameter is
// only a reference.
void ScriptRunner::Buy(const Actions::TimedAction& action, const Actions::ActionDone& done) {
    if (economy == nullptr || economy->Store() == nullptr)
        return done(Actions::ActionRefusal{"The store is not loaded"});
    std::string currency = action.Currency;
    if (currency.empty()) {
        // The store card's own price.
        const auto item = economy->Store()->GetItem(action.Item);
        if (!item.storeItem || item.storeItem->VirtualCurrencyPrices.empty())
            return done(Actions::ActionRefusal{fmt::format("Item {} has no price in the store", action.Item)});
        currency = item.storeItem->VirtualCurrencyPrices.begin()->first;
    }
    economy->PurchaseItem(
        action.Item, currency, [done](const InGameData::PurchaseItemResult&) { done(std::nullopt); },
        [done](const InGameData::BackendError& error) { done(Actions::ActionRefusal{error.ErrorMessage}); });
}

// Starts the claim, then polls in a routine, as ClaimReward is given no callback. The first
// challenge with the wanted id settles the action, and the last line is reached only when none has
// it.
void ScriptRunner::ClaimChallenge(const Actions::TimedAction& action, const Actions::ActionDone& done) {
    if (challenges == nullptr) return done(Actions::ActionRefusal{"No challenges in this scene"});
    for (const auto& challenge : challenges->Challenges()) {
        // Ids are compared as text, so the script must write the plain decimal form: "7" matches
        // id 7, "07" does not.
        if (std::to_string(challenge->MetaChallengeId()) != action.Challenge) continue;
        if (!challenge->IsComplete())
            return done(Actions::ActionRefusal{fmt::format("Challenge {} is not completed", action.Challenge)});
        challenges->ClaimReward(*challenge);
        // The claim is over when its purchase has answered: paid challenges leave the list.
        StartRoutine([](Engine::Ref<ScriptRunner> runner, std::shared_ptr<Gameplay::ChallengeBase> claimed,
                        Actions::ActionDone finished) -> Engine::Routine {
            // The routine gets its values as parameters, not captures. Parameters are copied into
            // the coroutine frame, while the lambda object is a temporary that is gone by the time
            // the wait resumes.
            co_await Engine::WaitUntil{[runner, claimed] {
                auto* me = runner.Get();
                return me == nullptr || !me->challenges->IsClaiming(*claimed);
            }};
            // Looked up again after the wait, which also ends when the component has gone; then
            // there is nobody left to report to.
            auto* me = runner.Get();
            if (me == nullptr) co_return;
            // A challenge still in the list once claiming has stopped was not paid out, hence the
            // refusal.
            for (const auto& active : me->challenges->Challenges())
                if (active == claimed) co_return finished(Actions::ActionRefusal{"The reward was not granted"});
            finished(std::nullopt);
        }(Engine::Ref<ScriptRunner>(this), challenge, done));
        return;
    }
    done(Actions::ActionRefusal{fmt::format("Challenge {} is not active", action.Challenge)});
}

// CanClaimMilestone serves twice: true is required to start, and its turning false afterwards is
// the sign of success.
void ScriptRunner::ClaimMilestone(const Actions::TimedAction& action, const Actions::ActionDone& done) {
    if (trophyRoad == nullptr || !trophyRoad->IsSetUp())
        return done(Actions::ActionRefusal{"The trophy road is not set up"});
    if (!trophyRoad->CanClaimMilestone(action.Level))
        return done(Actions::ActionRefusal{fmt::format("Milestone {} cannot be claimed", action.Level)});
    trophyRoad->ClaimMilestone(action.Level);
    // Claimed once its item is in the reloaded inventory; the road reports a failed purchase
    // only in the log, so the wait is bounded.
    StartRoutine([](Engine::Ref<ScriptRunner> runner, int level, Actions::ActionDone finished) -> Engine::Routine {
        // With ClaimWaitSeconds at 30, a wait that begins at 100 s on the engine's real-time clock
        // ends at 130 s at the latest.
        const double deadline = Engine::Time::RealtimeSinceStartup() + ClaimWaitSeconds;
        co_await Engine::WaitUntil{[runner, level, deadline] {
            auto* me = runner.Get();
            return me == nullptr || !me->trophyRoad->CanClaimMilestone(level) ||
                   Engine::Time::RealtimeSinceStartup() >= deadline;
        }};
        auto* me = runner.Get();
        if (me == nullptr) co_return;
        // Tells a grant from a timeout. The state is asked again rather than the clock, so a
        // milestone granted right at the deadline still counts as done.
        if (me->trophyRoad->CanClaimMilestone(level))
            co_return finished(Actions::ActionRefusal{"The milestone was not granted"});
        finished(std::nullopt);
    }(Engine::Ref<ScriptRunner>(this), action.Level, done));
}

void ScriptRunner::OpenDailyChest(const Actions::ActionDone& done) {
    if (dailyChest == nullptr) return done(Actions::ActionRefusal{"No daily chest in this scene"});
    if (!dailyChest->CanOpen()) return done(Actions::ActionRefusal{"The daily chest cannot be opened yet"});
    dailyChest->OpenChest([done] { done(std::nullopt); },
                          [done](const std::string& message) { done(Actions::ActionRefusal{message}); });
}

// Three steps chained by callbacks: initialize, sign in, link. Each starts only if the one before
// succeeded, and a failure at any of them ends the chain with its own refusal. The callbacks keep
// `service` as a raw pointer, so it must live until the chain ends.
void ScriptRunner::Link(const Actions::TimedAction& action, const Actions::ActionDone& done) {
    Accounts::PlayFabAuthService* service = nullptr;
    if (action.Provider == "facebook") service = facebook;
    if (action.Provider == "google") service = googlePlay;
    // Covers an unknown provider name as well as a known one whose service was not injected.
    if (service == nullptr) return done(Actions::ActionRefusal{fmt::format("No {} sign-in", action.Provider)});
    service->Initialize([service, done](bool ready) {
        if (!ready) return done(Actions::ActionRefusal{"The sign-in service is not available"});
        service->LoginAndRun(
            [service, done] {
                service->LinkToPlayFab(false, [done](const Accounts::PlayFabAuthResult& result) {
                    if (result.Success()) return done(std::nullopt);
                    done(Actions::ActionRefusal{result.ToString()});
                });
            },
            [done] { done(Actions::ActionRefusal{"Sign-in failed"}); });
    });
}

// Both a missing auth object and one without a client end as "No backend session".
void ScriptRunner::Nickname(const Actions::TimedAction& action, const Actions::ActionDone& done) {
    auto* client = auth != nullptr ? auth->BackendClient() : nullptr;
    if (client == nullptr) return done(Actions::ActionRefusal{"No backend session"});
    InGameData::UpdateUserTitleDisplayNameRequest request;
    request.DisplayName = action.Name;
    client->UpdateUserTitleDisplayName(
        request, [done](const InGameData::UpdateUserTitleDisplayNameResult&) { done(std::nullopt); },
        [done](const InGameData::BackendError& error) {
            done(Actions::ActionRefusal{"Error: " + error.ErrorMessage});
        });
}

// The date in the line is the action's due date, not the moment of the answer, so a slow backend
// does not change the output. Refusals are stored as finished lines, which Summary prints
// unchanged.
void ScriptRunner::Report(const Actions::TimedAction& action, const std::optional<Actions::ActionRefusal>& refusal) {
    --pending;
    std::string line;
    if (refusal) {
        line = Actions::ActionScript::RefusalLine(script.File, action.Index, Actions::TimedActionName(action.Kind),
                                                   DueDate(action), refusal->Message);
        record->Refusals.push_back(line);
    } else {
        line = Actions::ActionScript::DoneLine(script.File, action.Index, Actions::TimedActionName(action.Kind),
                                                DueDate(action));
        ++record->ActionsPerformed;
    }
    // Flushed per line, so a reader of the status output sees each outcome as it happens.
    if (services != nullptr) services->Out() << line << '\n' << std::flush;
}

// Actions started but unanswered appear in none of the three counts: of 10 actions with NextAction
// at 7 and one pending, it may read 5 done, 1 refused, 3 not reached.
std::string ScriptRunner::Summary() const {
    std::string text = fmt::format("actions: {} done, {} refused, {} not reached\n", record->ActionsPerformed,
                                   record->Refusals.size(), script.Actions.size() - record->NextAction);
    const auto& tally = tallyWallet.Tally();
    if (!UsesGameWallet())
        text += fmt::format(
            "paid (tally): gold collected {}, rubies spent {}, mana spent {}, level-up cards {} and currency {}\n",
            tally.GoldCollected, tally.RubiesSpent, tally.ManaSpent, tally.LevelUpCards, tally.LevelUpCurrency);
    for (const auto& refusal : record->Refusals) text += refusal + "\n";
    return text;
}

}  // namespace UmbrakGame
