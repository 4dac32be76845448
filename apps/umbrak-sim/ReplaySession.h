// ReplaySession: one replay of a player against a title, on the real game objects: the data
// manager's start-up (registries, cards, player manager, event hub, restored techs), the clock's
// anchor and fast-forward, live turns between the actions, and each action performed through the
// same calls the screens make. Refused actions (the game's own rules: "Slot Occupied", a demon
// not ready, a locked tech tier) are recorded and the replay goes on.
//
// One per process at a time (the clock is class-level), main thread. The actions are the game's
// player actions; the simulator keeps no wallet: a tally wallet accepts every payment and the
// prices are added up in the summary, never checked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/PlayerActions.h"
#include "actions/TallyWallet.h"
#include "apps/umbrak-sim/ReplayScene.h"
#include "apps/umbrak-sim/ReplaySummary.h"
#include "apps/umbrak-sim/SimActions.h"
#include "data/pipeline/DataType.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/DateTime.h"
#include "engine/core/ILogger.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"

namespace Simulator {

struct ReplaySettings {
    ::Utility::DateTime Now;  // server time when the app starts
    int TurnSeconds = 60;
};

// A game log line and how often it was written during the replay.
struct LoggedLine {
    Engine::LogLevel Level = Engine::LogLevel::Info;
    std::string Text;
    int Count = 0;
};

class ReplaySession {
public:
    ReplaySession();
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Open and Load in one step.
    Gameplay::Status Start(InGameData::MetaData metaData, InGameData::PlayerGameData playerGameData,
                           const ReplaySettings& settings);
    // Starts the app with its clock; from here until the session ends, the clock's class-level
    // events may be subscribed to (subscribers come before every game object). Once per session.
    void Open(const ReplaySettings& settings);
    // The data arrives as the game loads it at start (`Now` becomes the starting date): the
    // registries are built, the clock catches up from the save, and the start-up runs until live
    // turns run. Fails when the meta data cannot be built or its data version stops this client.
    // Precondition: Open, once.
    Gameplay::Status Load(InGameData::MetaData metaData, InGameData::PlayerGameData playerGameData);
    // Live turns until the clock reads `date`. Precondition: Start succeeded; not before now.
    void RunUntil(::Utility::DateTime date);
    // Performs the action now. Returns the reason when the game refuses it.
    std::optional<std::string> Perform(const Actions::TimedAction& action);
    // A save requested now, as the game requests one (stamped with the clock's date).
    InGameData::PlayerGameData Save();

    ::Utility::DateTime CurrentDate() const { return scene->CurrentDate(); }
    // Preconditions: Open; for the registries, a successful Load.
    InGameData::GameDataManager& DataManager() { return scene->DataManager(); }
    ReplaySummary Summary() const;
    // Warnings and errors of the game objects and the engine, in first-seen order.
    const std::vector<LoggedLine>& Log() const { return log; }

private:
    class LogRedirect;

    std::optional<std::string> Summon(const Actions::TimedAction& action);
    std::optional<std::string> Collect(const Actions::TimedAction& action);
    std::optional<std::string> Accelerate(const Actions::TimedAction& action);
    std::optional<std::string> ApplyTech(const Actions::TimedAction& action);
    std::optional<std::string> LevelUp(const Actions::TimedAction& action);
    std::optional<std::string> ClaimReward(const Actions::TimedAction& action);
    std::optional<std::string> Finished(const std::optional<Actions::ActionRefusal>& refusal) const;

    void HandleFastForwardStart(int seconds);
    void HandleMaintenanceError(InGameData::GameMantainanceError error);
    InGameData::PlayerObjects& Player() { return *scene->DataManager().playerObjects(); }
    void Record(Engine::LogLevel level, std::string_view text);
    // Lines logged while an action ran explain its refusal.
    std::string RefusalReason(const std::string& fallback) const;

    ReplaySettings settings;
    ::Utility::DateTime lastSaveBefore;
    std::vector<LoggedLine> log;
    std::map<std::string, size_t, std::less<>> logIndex;
    bool capturing = false;
    std::vector<std::string> captured;
    std::unique_ptr<LogRedirect> logRedirect;

    // Deaths per gate (in gate order) and souls when the catch-up begins: what this replay killed
    // is the difference, at no cost per attack.
    std::vector<int> deathsAtLoad;
    uint64_t soulsAtLoad = 0;
    int actionsPerformed = 0;
    std::vector<ActionRefusal> refusals;
    Actions::TallyWallet wallet;
    std::optional<std::string> loadRefusal;

    // Declaration order is the wiring order; destruction runs backwards: the scene goes first
    // (with the data manager and the live objects), then the player manager and the hub they
    // raise into.
    Gameplay::GameplayEventManager gameplayEvents;
    Gameplay::PlayerManager playerManager;
    std::unique_ptr<ReplayScene> scene;
    // After the scene: destroyed first, while the data manager it acts on still exists.
    std::unique_ptr<Actions::PlayerActions> actions;
};

}  // namespace Simulator
