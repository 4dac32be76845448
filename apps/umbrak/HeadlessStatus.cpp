/*
 * Turns the clock's turn ends into printed status lines and the data manager's maintenance errors
 * into the run's exit outcome. Inject stores the collaborators, Awake subscribes the two handlers
 * and OnDestroy takes them off again. OnTurnEnd updates the counts in the run record and prints
 * StatusLine, which puts Wallet and Gates together. Summary reads the same record and
 * collaborators for the closing text. Both texts fall back to a short form while the game data is
 * not loaded.
 */
#include "apps/umbrak/HeadlessStatus.h"

#include <fmt/core.h>

#include <ostream>

#include "accounts/localization/LocalizationManager.h"
#include "apps/umbrak/GameServices.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"

namespace UmbrakGame {

using Gameplay::Detail::GoHState;

void HeadlessStatus::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &HeadlessStatus::Inject);
}

void HeadlessStatus::Inject(InGameData::GameDataManager* data, CoreManagers* core, Economy::PlayerWallet* playerWallet,
                            Localization::LocalizationManager* texts, GameOutcome* gameOutcome,
                            GameServices* gameServices) {
    dataManager = data;
    wallet = playerWallet;
    managers = core;
    localization = texts;
    outcome = gameOutcome;
    services = gameServices;
    // Moves the counts from ownRecord to the record in the services, which outlives this
    // component, so a scene reload goes on counting. Without services the pointer stays on
    // ownRecord, so it is never null.
    if (services != nullptr) record = &services->Record();
}

void HeadlessStatus::Awake() {
    Gameplay::GameTurnManager::OnTurnEndPhase.Add(this, &HeadlessStatus::OnTurnEnd);
    // This subscription needs the injected data manager: if Inject has not run by now, it is
    // skipped and maintenance errors do not reach the outcome.
    if (dataManager != nullptr) dataManager->OnGameMantainanceError.Add(this, &HeadlessStatus::OnMaintenance);
}

std::string HeadlessStatus::English(const std::string& key) const {
    // An entry with the right key but an empty English text does not end the search, so a later
    // entry with the same key can still supply it.
    if (localization != nullptr && localization->LocalizedData())
        for (const auto& entry : localization->LocalizedData()->items)
            if (entry.key == key && !entry.eng.empty()) return entry.eng;
    return key;
}

void HeadlessStatus::OnDestroy() {
    // The turn event belongs to the class, not to one clock object, so a handler left on it could
    // be called on a destroyed component. Both removals must name the same methods as Awake.
    Gameplay::GameTurnManager::OnTurnEndPhase.Remove(this, &HeadlessStatus::OnTurnEnd);
    if (dataManager != nullptr) dataManager->OnGameMantainanceError.Remove(this, &HeadlessStatus::OnMaintenance);
}

void HeadlessStatus::OnMaintenance(InGameData::GameMantainanceError error) {
    if (outcome == nullptr) return;
    // No null check is needed for dataManager: Awake subscribes this handler only when it is set.
    const auto& config = dataManager->metaData().globalConfig;
    switch (error) {
        case InGameData::GameMantainanceError::underMantainance:
            outcome->Report(ExitCode::Maintenance,
                            fmt::format("The game is under maintenance (title data version {} is closed)",
                                        config.playFabVersionUnderMaintenance));
            break;
        case InGameData::GameMantainanceError::forceUpdate:
            outcome->Report(ExitCode::ForcedUpdate,
                            fmt::format("This version of the game must be updated (versions below {} are refused)",
                                        config.minPlayfabVersionAllowed));
            break;
        // A suggestion does not stop the game, so nothing is reported.
        case InGameData::GameMantainanceError::suggestUpdate:
            break;
    }
}

void HeadlessStatus::OnTurnEnd() {
    // A turn that ends while the clock is in another state than running counts as catch-up and
    // prints nothing, so a long replay does not flood the output.
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) {
        ++record->FastForwardTurns;
        return;
    }
    // Counted before the line is built, so the first live turn prints as "turn 1". The flush makes
    // each line visible at once, even through a pipe.
    ++record->LiveTurns;
    if (services != nullptr) services->Out() << StatusLine() << '\n' << std::flush;
}

// Callers check Ready() first, since dataManager is used here unchecked. With #1 open at 40/100,
// #3 open at 7/50 and one gate queued, the text is "open 2 (#1 40/100, #3 7/50) created 0 closed 0
// queued 1 destroyed 0".
std::string HeadlessStatus::Gates() const {
    std::string open;
    // Indexed by the numeric value of GoHState, so those values must stay within 0 to 4; a new
    // state needs a larger array and a place in the list below.
    int counts[5] = {0, 0, 0, 0, 0};
    for (const auto* gate : dataManager->GatesOfHell()) {
        const GoHState state = gate->State();
        ++counts[static_cast<int>(state)];
        if (state != GoHState::open) continue;
        if (!open.empty()) open += ", ";
        open += fmt::format("#{} {}/{}", gate->Id(), gate->CurrentPopulation(), gate->InitialPopulation());
    }
    std::string text = fmt::format("open {}", counts[static_cast<int>(GoHState::open)]);
    if (!open.empty()) text += " (" + open + ")";
    for (const GoHState state : {GoHState::created, GoHState::closed, GoHState::queued, GoHState::destroyed})
        text += fmt::format(" {} {}", Gameplay::Detail::GoHStateName(state), counts[static_cast<int>(state)]);
    return text;
}

std::string HeadlessStatus::Wallet() const {
    // Says "loading" rather than printing amounts, so a missing inventory is not mistaken for an
    // empty wallet.
    if (wallet == nullptr || !wallet->InventoryLoaded()) return "wallet loading";
    return fmt::format("wallet mana {} gold {} rubies {}", wallet->Mana(), wallet->Gold(), wallet->Ruby());
}

std::string HeadlessStatus::StatusLine() const {
    const auto date = Gameplay::GameTurnManager::CurrentDate();
    if (!Ready() || managers == nullptr) return fmt::format("{} loading", date.ToString());
    const auto& player = managers->Player();
    std::string line =
        fmt::format("{} turn {} | level {} xp {} souls {} | {} | gates {}", date.ToString(), record->LiveTurns,
                    player.PlayerLevel(), player.PlayerXP(), player.SoulsCollected(), Wallet(), Gates());
    for (const auto& addition : additions) {
        // The callbacks run anew for each line, so they show current values. An empty result is
        // dropped together with its separator.
        const std::string extra = addition();
        if (!extra.empty()) line += " | " + extra;
    }
    return line;
}

std::string HeadlessStatus::Summary() const {
    std::string text;
    text += fmt::format("turns: {} replayed at start, {} live\n", record->FastForwardTurns, record->LiveTurns);
    text += fmt::format("saves: {} stored, {} failed\n", record->SavesStored, record->SavesFailed);
    // The turn and save counts above need no game data, so they are reported even when loading
    // failed. This early return also leaves out the additions.
    if (!Ready() || managers == nullptr) return text + "game data: not loaded\n";
    const auto& player = managers->Player();
    text += fmt::format("player: level {}, xp {}, souls {}, gates annihilated {}\n", player.PlayerLevel(),
                        player.PlayerXP(), player.SoulsCollected(), player.GohsAnihilated());
    text += Wallet() + "\n";
    for (const auto* gate : dataManager->GatesOfHell()) {
        // Queued gates get no line here; only the status line counts them.
        if (gate->State() == GoHState::queued) continue;
        text += fmt::format("gate #{} {}: {} population {}/{} corruption {} heat {}{}\n", gate->Id(),
                            English(gate->MetaData().Name()), Gameplay::Detail::GoHStateName(gate->State()),
                            gate->CurrentPopulation(), gate->InitialPopulation(), gate->Corruption(), gate->Heat(),
                            gate->RewardClaimed() ? " reward claimed" : "");
    }
    for (const auto& addition : additions) {
        const std::string extra = addition();
        if (!extra.empty()) text += extra + "\n";
    }
    return text;
}

}  // namespace UmbrakGame
