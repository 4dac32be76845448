// HeadlessStatus: what a headless game tells its operator — one status line per live turn
// (date, player level and experience, souls, the open gates with their populations, the other
// gates by state, the wallet when the scene has one) and the final summary: turns replayed and
// live, saves the backend acknowledged and saves it refused or never answered, the player, the
// wallet, the gates by their English names. It also turns the service gate's verdicts that stop
// the game (maintenance, forced update) into the game's outcome.
//
// A main-scene component; main thread. Collaborators (injected): GameDataManager, CoreManagers,
// the wallet, the localization, GameOutcome and GameServices (the output and the run's counts).
// Subscribes to the clock's class-level turn events at Awake; the clock clears them when it is
// destroyed.
#pragma once

#include <functional>
#include <string>

#include "apps/umbrak/CoreManagers.h"
#include "apps/umbrak/GameOutcome.h"
#include "apps/umbrak/RunRecord.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Component.h"

namespace Economy {
class PlayerWallet;
}
namespace Localization {
class LocalizationManager;
}

namespace UmbrakGame {

class GameServices;

class HeadlessStatus final : public Engine::Component {
public:
    // Extra text for the status line (the wallet once the scene holds one).
    using LineAddition = std::function<std::string()>;
    // What the status line's fields are, for --help and the documentation.
    static constexpr const char* LineLegend =
        "Status line, one per live turn:\n"
        "  2026-12-23 16:10:44 turn 1 | level 0 xp 0 souls 0 | wallet mana 1000 gold 350 rubies 100 | gates open 1\n"
        "  (#1 4750000/4750000) created 0 closed 0 queued 31 destroyed 0\n"
        "  date time        the game clock (UTC; on virtual time it runs ahead of the wall clock)\n"
        "  turn N           live turns played so far (the catch-up at start is not counted)\n"
        "  level, xp, souls the player's level, experience and souls collected\n"
        "  wallet           mana, gold and rubies ('wallet loading' until the inventory arrives)\n"
        "  gates open N     the open gates, each as #id population left/initial population;\n"
        "                   then how many gates are created, closed, queued and destroyed";

    void Inject(InGameData::GameDataManager* dataManager, CoreManagers* managers, Economy::PlayerWallet* wallet,
                Localization::LocalizationManager* localization, GameOutcome* outcome, GameServices* services);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void AddToLine(LineAddition addition) { additions.push_back(std::move(addition)); }

    // Counted over the whole run, reloads included.
    int FastForwardTurns() const { return record->FastForwardTurns; }
    int LiveTurns() const { return record->LiveTurns; }
    int SavesStored() const { return record->SavesStored; }
    int SavesFailed() const { return record->SavesFailed; }
    bool Ready() const { return dataManager != nullptr && dataManager->FinishedLoading(); }

    // The status line as it would print now.
    std::string StatusLine() const;
    // The closing summary (several lines, each ending in "\n").
    std::string Summary() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTurnEnd();
    void OnMaintenance(InGameData::GameMantainanceError error);
    std::string Gates() const;
    std::string Wallet() const;
    // The English text of a meta-data name key; the key itself when no text exists.
    std::string English(const std::string& key) const;

    InGameData::GameDataManager* dataManager = nullptr;
    CoreManagers* managers = nullptr;
    Economy::PlayerWallet* wallet = nullptr;
    Localization::LocalizationManager* localization = nullptr;
    GameOutcome* outcome = nullptr;
    GameServices* services = nullptr;
    std::vector<LineAddition> additions;
    RunRecord ownRecord;
    RunRecord* record = &ownRecord;
};

}  // namespace UmbrakGame
