/*
 * Runs one replay on the live game objects and works out what it changed. Open builds the scene
 * and hooks two events, Load delivers the data and runs the start-up, then RunUntil and Perform
 * move the replay on, and Summary compares the gates with figures noted when the catch-up began.
 * Log lines take their own path: LogRedirect passes them to Record, which counts problems for the
 * session and, while `capturing` is set, also collects the lines that later explain a refusal.
 * That buffer is cleared before each load and action, so a reason quotes its own lines.
 */
#include "apps/umbrak-sim/ReplaySession.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "data/records/DateSerializer.h"
#include "engine/core/EngineLog.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/techs/TechCard.h"

namespace Simulator {

// Game objects and the engine write through two process-wide logs; during a replay both come
// here, so the turn-by-turn information lines stay quiet and problems are counted once each.
class ReplaySession::LogRedirect : public Engine::ILogger {
public:
    // Takes over both logs at construction. The game's level is cast to the engine's by number, so
    // the two enums must keep their levels in the same order.
    explicit LogRedirect(ReplaySession& session) : session(session) {
        previousEngineLog = Engine::EngineLog::Redirect(this);
        Gameplay::GameplayLog::SetSink([this](Gameplay::LogLevel level, std::string_view text) {
            this->session.Record(static_cast<Engine::LogLevel>(level), text);
        });
    }
    // The sink holds `this`, so it has to be removed before this object goes; the engine gets back
    // the logger it had before.
    ~LogRedirect() override {
        Gameplay::GameplayLog::SetSink({});
        Engine::EngineLog::Redirect(previousEngineLog);
    }
    LogRedirect(const LogRedirect&) = delete;
    LogRedirect& operator=(const LogRedirect&) = delete;

    void Write(Engine::LogLevel level, std::string_view message) override { session.Record(level, message); }

private:
    ReplaySession& session;
    Engine::ILogger* previousEngineLog = nullptr;
};

// The redirect is live from here on. `log`, `logIndex` and `captured` are declared before
// `logRedirect`, so they exist when the first line arrives and outlast the redirect.
ReplaySession::ReplaySession() : logRedirect(std::make_unique<LogRedirect>(*this)) {}

// Defined here because LogRedirect is incomplete in the header, and the unique_ptr needs the full
// type to delete it.
ReplaySession::~ReplaySession() = default;

void ReplaySession::Record(Engine::LogLevel level, std::string_view text) {
    // Capturing comes before the level check, so information lines can explain a refusal even
    // though they stay out of the log.
    if (capturing) captured.emplace_back(text);
    if (level == Engine::LogLevel::Info) return;
    // Lines are matched by exact text: the same warning three times makes one entry with Count 3,
    // at its first position and with its first level. The map's transparent comparison looks up
    // the view without building a string.
    const auto it = logIndex.find(text);
    if (it != logIndex.end()) {
        ++log[it->second].Count;
        return;
    }
    // The index must be taken before push_back: with two entries in the log, the new text maps to
    // 2, which is where it then lands.
    logIndex.emplace(std::string(text), log.size());
    log.push_back(LoggedLine{level, std::string(text), 1});
}

// Joins the captured lines with "; " in the order they were written; the fallback is used when
// they give no text.
std::string ReplaySession::RefusalReason(const std::string& fallback) const {
    std::string reason;
    for (const auto& line : captured) {
        if (!reason.empty()) reason += "; ";
        reason += line;
    }
    return reason.empty() ? fallback : reason;
}

Gameplay::Status ReplaySession::Start(InGameData::MetaData metaData, InGameData::PlayerGameData playerGameData,
                                      const ReplaySettings& replaySettings) {
    Open(replaySettings);
    return Load(std::move(metaData), std::move(playerGameData));
}

void ReplaySession::Open(const ReplaySettings& replaySettings) {
    settings = replaySettings;
    // The scene comes first because its constructor clears the clock's class-level events; a
    // handler added to OnFastForwardStart earlier would be lost.
    scene = std::make_unique<ReplayScene>(playerManager, gameplayEvents, settings.TurnSeconds);
    scene->DataManager().OnGameMantainanceError.Add(this, &ReplaySession::HandleMaintenanceError);
    Gameplay::GameTurnManager::OnFastForwardStart.Add(this, &ReplaySession::HandleFastForwardStart);
}

Gameplay::Status ReplaySession::Load(InGameData::MetaData metaData, InGameData::PlayerGameData playerGameData) {
    // The save's date as loaded: the fast-forward reads it, only a snapshot moves it.
    lastSaveBefore = InGameData::DateSerializer::DateFromString(playerGameData.lastSaveDate)
                         .value_or(::Utility::DateTime::MinValue());
    // The data arrives as the app starts: the server's time then is the starting date.
    scene->Reader().SetData(std::move(metaData), std::move(playerGameData), settings.Now);
    // Drops lines left from before the load, so a failure quotes what was logged during delivery.
    captured.clear();
    capturing = true;
    scene->Reader().Deliver();
    capturing = false;
    if (!scene->DataManager().FinishedLoading()) {
        // A maintenance or forced-update message takes precedence over logged lines, which in turn
        // take precedence over the general text.
        const std::string reason = loadRefusal ? *loadRefusal : RefusalReason("the game data did not load");
        captured.clear();
        return Gameplay::GameplayError{Gameplay::GameplayErrorKind::InvalidData, reason};
    }
    captured.clear();
    // The costs come from the loaded data, so the wallet and the player actions are set up after
    // the load is known to have succeeded.
    wallet.SetLevelCosts(&scene->DataManager().DemonLevelUpData());
    actions = std::make_unique<Actions::PlayerActions>(scene->DataManager(), wallet, nullptr);
    scene->RunStartUp();
    return {};
}

// Turns a version stop into the message that Load returns. A suggested update sets no message,
// since it is not a reason to refuse.
void ReplaySession::HandleMaintenanceError(InGameData::GameMantainanceError error) {
    const auto& config = scene->DataManager().metaData().globalConfig;
    const int version = InGameData::UmbrakGameSettings::DefaultPlayFabVersion;
    switch (error) {
    case InGameData::GameMantainanceError::underMantainance:
        loadRefusal = fmt::format("globalConfig: /playFabVersionUnderMaintenance: {} puts clients of data version {} under "
                                  "maintenance; the game does not load",
                                  config.playFabVersionUnderMaintenance, version);
        break;
    case InGameData::GameMantainanceError::forceUpdate:
        loadRefusal = fmt::format("globalConfig: /minPlayfabVersionAllowed: {} forces clients of data version {} to "
                                  "update; the game does not load",
                                  config.minPlayfabVersionAllowed, version);
        break;
    case InGameData::GameMantainanceError::suggestUpdate: break;
    }
}

// Notes the state from which this replay's kills are measured. It runs as the catch-up begins, so
// kills made while catching up count as the replay's own. The length passed in is not needed.
void ReplaySession::HandleFastForwardStart(int) {
    // The objects are built: what the catch-up logs explains nothing about the load.
    capturing = false;
    captured.clear();
    // One entry per gate, in the order of GatesOfHell(), because Summary pairs them by position. A
    // gate loaded with 900 of 1000 left is noted as 100 deaths.
    deathsAtLoad.clear();
    for (const auto* gate : scene->DataManager().GatesOfHell())
        deathsAtLoad.push_back(gate->InitialPopulation() - gate->CurrentPopulation());
    soulsAtLoad = playerManager.SoulsCollected();
}

void ReplaySession::RunUntil(::Utility::DateTime date) { scene->AdvanceTo(date); }

// Runs one action with capturing on, then files it either as performed or as a refusal. A refusal
// does not stop the replay; the caller gets the reason and may go on.
std::optional<std::string> ReplaySession::Perform(const Actions::TimedAction& action) {
    captured.clear();
    capturing = true;
    std::optional<std::string> refusal;
    using Actions::TimedActionKind;
    switch (action.Kind) {
    case TimedActionKind::Summon: refusal = Summon(action); break;
    case TimedActionKind::Collect: refusal = Collect(action); break;
    case TimedActionKind::Accelerate: refusal = Accelerate(action); break;
    case TimedActionKind::Tech: refusal = ApplyTech(action); break;
    case TimedActionKind::LevelUp: refusal = LevelUp(action); break;
    case TimedActionKind::ClaimReward: refusal = ClaimReward(action); break;
    // A save has no refusal path here, so it counts as performed.
    case TimedActionKind::Save: scene->DataManager().RequestSave(); break;
    // The reader refuses these for the simulator; a request built in code gets the same answer.
    case TimedActionKind::Buy:
    case TimedActionKind::ClaimChallenge:
    case TimedActionKind::ClaimMilestone:
    case TimedActionKind::OpenDailyChest:
    case TimedActionKind::Link:
    case TimedActionKind::Nickname:
        refusal = fmt::format("{} goes through the game's backend; umbrak-sim has none",
                              Actions::TimedActionName(action.Kind));
        break;
    }
    capturing = false;
    captured.clear();
    if (refusal) {
        // The date recorded is the action's due date, worked out from the start time, not the
        // clock's reading.
        refusals.push_back(ActionRefusal{action.Index, action.DueDate(settings.Now),
                                         std::string(Actions::TimedActionName(action.Kind)), *refusal});
    } else {
        ++actionsPerformed;
    }
    return refusal;
}

// Turns the callback's outcome into Perform's result, where nullopt means accepted. It must run
// before Perform clears the captured lines.
std::optional<std::string> ReplaySession::Finished(const std::optional<Actions::ActionRefusal>& refusal) const {
    // Lines logged while the action ran explain a refusal best ("Slot Occupied").
    if (refusal) return RefusalReason(refusal->Message);
    return std::nullopt;
}

// The game's player actions, paid by the tally wallet: every payment is accepted at once, so
// each action has finished when its call returns.
std::optional<std::string> ReplaySession::Summon(const Actions::TimedAction& action) {
    // The callback writes to this local by reference, so it has to run before the call returns. A
    // wallet that answered later would write to a dead variable, and the action would already have
    // been reported as accepted. The same holds for the five methods below.
    std::optional<std::string> result;
    actions->Summon(action.GoH, action.Slot, action.Demon, [&](const auto& refusal) { result = Finished(refusal); });
    return result;
}

std::optional<std::string> ReplaySession::Collect(const Actions::TimedAction& action) {
    std::optional<std::string> result;
    actions->Collect(action.GoH, action.Slot, [&](const auto& refusal) { result = Finished(refusal); });
    return result;
}

std::optional<std::string> ReplaySession::Accelerate(const Actions::TimedAction& action) {
    std::optional<std::string> result;
    actions->Accelerate(action.GoH, action.Slot, [&](const auto& refusal) { result = Finished(refusal); });
    return result;
}

std::optional<std::string> ReplaySession::ApplyTech(const Actions::TimedAction& action) {
    std::optional<std::string> result;
    actions->BuyTech(action.Demon, action.Tech, [&](const auto& refusal) { result = Finished(refusal); });
    return result;
}

std::optional<std::string> ReplaySession::LevelUp(const Actions::TimedAction& action) {
    std::optional<std::string> result;
    actions->LevelUp(action.Demon, [&](const auto& refusal) { result = Finished(refusal); });
    return result;
}

std::optional<std::string> ReplaySession::ClaimReward(const Actions::TimedAction& action) {
    std::optional<std::string> result;
    actions->ClaimGateReward(action.GoH, [&](const auto& refusal) { result = Finished(refusal); });
    return result;
}

// Goes through the game's own save request and then reads back what the writer received. If the
// writer holds no save, the result is an empty record.
InGameData::PlayerGameData ReplaySession::Save() {
    scene->DataManager().RequestSave();
    const auto& saved = scene->Writer().LastSave();
    return saved ? *saved : InGameData::PlayerGameData{};
}

// Reads the live objects as they stand now, so it needs a successful Load and reflects every turn
// and action so far.
ReplaySummary ReplaySession::Summary() const {
    ReplaySummary summary;
    summary.Now = settings.Now;
    summary.Until = scene->CurrentDate();
    summary.LastSaveBefore = lastSaveBefore;
    summary.TurnSeconds = settings.TurnSeconds;
    summary.FastForwardTurns = scene->FastForwardTurns();
    summary.LiveTurns = scene->LiveTurns();
    summary.ActionsPerformed = actionsPerformed;
    summary.Refusals = refusals;
    summary.Saves = scene->Writer().SaveCount();
    summary.PlayerLevel = playerManager.PlayerLevel();
    summary.PlayerXP = playerManager.PlayerXP();
    summary.SoulsCollected = playerManager.SoulsCollected();
    summary.GohsAnihilated = playerManager.GohsAnihilated();
    // Souls are measured like the gates' deaths: the current total less the total noted when the
    // catch-up began.
    summary.KillsDuringReplay = static_cast<int64_t>(playerManager.SoulsCollected() - soulsAtLoad);
    const auto& tally = wallet.Tally();
    summary.Economy = EconomySummary{tally.GoldCollected, tally.RubiesSpent, tally.ManaSpent, tally.LevelUpCards,
                                     tally.LevelUpCurrency};
    const auto& gates = scene->DataManager().GatesOfHell();
    // Counted by index because `deathsAtLoad` is matched to the gates by position.
    for (size_t i = 0; i < gates.size(); ++i) {
        const auto* gate = gates[i];
        GateSummary g;
        g.Id = gate->Id();
        g.Name = gate->MetaData().Name();
        // The scan does not stop at a match, so the last item with this key wins. Without a match
        // the English name is left unset.
        for (const auto& item : scene->DataManager().metaData().localizationData.items)
            if (item.key == g.Name) g.EnglishName = item.eng;
        g.State = Gameplay::Detail::GoHStateName(gate->State());
        g.InitialPopulation = gate->InitialPopulation();
        g.CurrentPopulation = gate->CurrentPopulation();
        g.Kills = g.InitialPopulation - g.CurrentPopulation;
        // A gate of 1000 that loaded with 900 and now has 850 shows 150 kills, 50 of them in this
        // replay. A gate without a noted figure is measured from 0.
        g.KillsDuringReplay = g.Kills - (i < deathsAtLoad.size() ? deathsAtLoad[i] : 0);
        g.Corruption = gate->Corruption();
        g.CorruptionCap = gate->CorruptionCap();
        g.Heat = gate->Heat();
        g.HeatCap = gate->HeatCap();
        g.TechIndex = gate->CurrentTechIndex();
        g.TechCount = static_cast<int>(gate->GoHTechs().size());
        g.Reward = gate->CurrentReward();
        g.RewardClaimed = gate->RewardClaimed();
        g.PlayerLevel = gate->PlayerLevel();
        for (const auto* slot : gate->SlotList()) {
            SlotSummary s;
            // An empty slot keeps the summary's default demon values; ToText prints a slot as
            // empty when its demon number is negative.
            if (const auto* demon = slot->CurrentDemon()) {
                s.Demon = demon->DemonId();
                s.DemonLevel = demon->Level();
            }
            s.TurnsSinceSummon = slot->TurnsSinceSummon();
            s.Ready = slot->Ready();
            g.Slots.push_back(s);
        }
        summary.Gates.push_back(std::move(g));
    }
    return summary;
}

}  // namespace Simulator
