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
namespace {

using Gameplay::Detail::GoHState;

std::string StateName(GoHState state) {
    switch (state) {
    case GoHState::queued: return "queued";
    case GoHState::created: return "created";
    case GoHState::open: return "open";
    case GoHState::closed: return "closed";
    case GoHState::destroyed: return "destroyed";
    }
    return "unknown";
}

std::string NotOpen(const Gameplay::Detail::GoH& gate) {
    return fmt::format("Gate {} is {}, not open", gate.Id(), StateName(gate.State()));
}

// The acceleration price of the slot screen: rubies per minute by frames of minutes.
int64_t AccelerateCost(const InGameData::MetaObjects& meta, int minutes) {
    const auto& thresholds = meta.timeFrames();
    const auto& rates = meta.multipliersByFrame();
    double sum = 0;
    int previous = 0;
    for (size_t i = 0; i < thresholds.size() && i < rates.size(); ++i) {
        if (thresholds[i] >= minutes) {
            sum += rates[i] * (minutes - previous);
            break;
        }
        sum += rates[i] * (thresholds[i] - previous);
        previous = thresholds[i];
    }
    return static_cast<int64_t>(std::ceil(sum));
}

}  // namespace

// Game objects and the engine write through two process-wide logs; during a replay both come
// here, so the turn-by-turn information lines stay quiet and problems are counted once each.
class ReplaySession::LogRedirect : public Engine::ILogger {
public:
    explicit LogRedirect(ReplaySession& session) : session(session) {
        previousEngineLog = Engine::EngineLog::Redirect(this);
        Gameplay::GameplayLog::SetSink([this](Gameplay::LogLevel level, std::string_view text) {
            this->session.Record(static_cast<Engine::LogLevel>(level), text);
        });
    }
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

ReplaySession::ReplaySession() : logRedirect(std::make_unique<LogRedirect>(*this)) {}

ReplaySession::~ReplaySession() = default;

void ReplaySession::Record(Engine::LogLevel level, std::string_view text) {
    if (capturing) captured.emplace_back(text);
    if (level == Engine::LogLevel::Info) return;
    const auto it = logIndex.find(text);
    if (it != logIndex.end()) {
        ++log[it->second].Count;
        return;
    }
    logIndex.emplace(std::string(text), log.size());
    log.push_back(LoggedLine{level, std::string(text), 1});
}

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
    captured.clear();
    capturing = true;
    scene->Reader().Deliver();
    capturing = false;
    if (!scene->DataManager().FinishedLoading()) {
        const std::string reason = loadRefusal ? *loadRefusal : RefusalReason("the game data did not load");
        captured.clear();
        return Gameplay::GameplayError{Gameplay::GameplayErrorKind::InvalidData, reason};
    }
    captured.clear();
    scene->RunStartUp();
    return {};
}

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

void ReplaySession::HandleFastForwardStart(int) {
    // The objects are built: what the catch-up logs explains nothing about the load.
    capturing = false;
    captured.clear();
    deathsAtLoad.clear();
    for (const auto* gate : scene->DataManager().GatesOfHell())
        deathsAtLoad.push_back(gate->InitialPopulation() - gate->CurrentPopulation());
    soulsAtLoad = playerManager.SoulsCollected();
}

void ReplaySession::RunUntil(::Utility::DateTime date) { scene->AdvanceTo(date); }

std::optional<std::string> ReplaySession::Perform(const SimAction& action) {
    captured.clear();
    capturing = true;
    std::optional<std::string> refusal;
    switch (action.Kind) {
    case ActionKind::Summon: refusal = Summon(action); break;
    case ActionKind::Collect: refusal = Collect(action); break;
    case ActionKind::Accelerate: refusal = Accelerate(action); break;
    case ActionKind::Tech: refusal = ApplyTech(action); break;
    case ActionKind::LevelUp: refusal = LevelUp(action); break;
    case ActionKind::ClaimReward: refusal = ClaimReward(action); break;
    case ActionKind::Save: scene->DataManager().RequestSave(); break;
    }
    capturing = false;
    captured.clear();
    if (refusal) {
        refusals.push_back(ActionRefusal{action.Index, action.At, std::string(ActionName(action.Kind)), *refusal});
    } else {
        ++actionsPerformed;
    }
    return refusal;
}

std::optional<std::string> ReplaySession::Summon(const SimAction& action) {
    auto& player = Player();
    auto* gate = player.GetGoH(action.GoH);
    auto* demon = player.FindDemon(action.Demon);
    if (gate->State() != GoHState::open) return NotOpen(*gate);
    // The selection screen offers only demons that no gate holds.
    if (const auto* serving = player.GetGoHAssignedToDemon(*demon))
        return fmt::format("Demon {} already serves in gate {}", demon->DemonId(), serving->Id());
    auto* slot = gate->SlotList()[static_cast<size_t>(action.Slot)];
    const auto assigned = slot->AssignDemon(demon);
    if (!assigned) return RefusalReason(assigned.Error().Message);
    scene->DataManager().RequestSave();
    return std::nullopt;
}

std::optional<std::string> ReplaySession::Collect(const SimAction& action) {
    auto* gate = Player().GetGoH(action.GoH);
    auto* slot = gate->SlotList()[static_cast<size_t>(action.Slot)];
    const auto* demon = slot->CurrentDemon();
    if (demon == nullptr) return fmt::format("Slot {} of gate {} is empty", action.Slot, gate->Id());
    // The collect control appears once the service is over, or when the gate has closed.
    if (!slot->Ready() && gate->State() != GoHState::closed)
        return fmt::format("Demon {} not ready ({} of {} turns served)", demon->DemonId(), slot->TurnsSinceSummon(),
                           static_cast<int>(slot->LifeTimeInTurns()));
    const int served = std::min(slot->TurnsSinceSummon(), demon->LifeTimeInMinutes());
    economy.GoldCollected += static_cast<int64_t>(std::ceil(demon->BaseGoldReward() * served));
    slot->UnsummonDemon();
    scene->DataManager().RequestSave();
    gate->DemonReadyClaimed();
    return std::nullopt;
}

std::optional<std::string> ReplaySession::Accelerate(const SimAction& action) {
    auto* gate = Player().GetGoH(action.GoH);
    auto* slot = gate->SlotList()[static_cast<size_t>(action.Slot)];
    const auto* demon = slot->CurrentDemon();
    if (gate->State() != GoHState::open) return NotOpen(*gate);
    if (demon == nullptr) return fmt::format("Slot {} of gate {} is empty", action.Slot, gate->Id());
    const float minutesLeft = slot->GetDemonMinutesLeft();
    const int64_t rubies = AccelerateCost(*scene->DataManager().metaObjects(), static_cast<int>(minutesLeft));
    const auto gold = static_cast<int64_t>(std::ceil(minutesLeft * static_cast<float>(demon->BaseGoldReward())));
    const auto accelerated = gate->AccelerateDemonInSlot(action.Slot);
    if (!accelerated) return RefusalReason(accelerated.Error().Message);
    economy.RubiesSpent += rubies;
    economy.GoldCollected += gold;
    scene->DataManager().RequestSave();
    return std::nullopt;
}

std::optional<std::string> ReplaySession::ApplyTech(const SimAction& action) {
    auto& player = Player();
    auto* demon = player.FindDemon(action.Demon);
    auto* gate = player.GetGoHAssignedToDemon(*demon);
    if (gate == nullptr) return fmt::format("Demon {} is not summoned", demon->DemonId());
    if (gate->State() != GoHState::open) return NotOpen(*gate);
    Gameplay::TechCard* card = nullptr;
    for (auto* candidate : player.TechCards())
        if (candidate->TechId() == action.Tech) card = candidate;
    if (card == nullptr) return fmt::format("Tech {} has no card", action.Tech);
    auto& tree = demon->TechTree();
    switch (tree.GetTechSlotState(*card)) {
    case Gameplay::Detail::TechSlotState::used: return fmt::format("Tech {} already used in this summon", action.Tech);
    case Gameplay::Detail::TechSlotState::unavailable: return fmt::format("Tech {} is in a locked tier", action.Tech);
    case Gameplay::Detail::TechSlotState::available: break;
    }
    economy.ManaSpent += card->TechCost();
    tree.ApplyTech(*card, gate, scene->DataManager().DemonCardsData().GetCard(*demon));
    scene->DataManager().RequestSave();
    return std::nullopt;
}

std::optional<std::string> ReplaySession::LevelUp(const SimAction& action) {
    auto* demon = Player().FindDemon(action.Demon);
    const int level = demon->Level();
    if (level >= demon->MetaData().LevelCap() - 1)
        return fmt::format("Demon {} is at its last level ({})", demon->DemonId(), level);
    const auto& costs = scene->DataManager().DemonLevelUpData();
    const int rarity = static_cast<int>(demon->Rarity());
    const auto cards = costs.GetDemonCardCosts(rarity);
    const auto currency = costs.GetCurrencyCosts(rarity);
    if (static_cast<size_t>(level) < cards.size()) economy.LevelUpCards += cards[static_cast<size_t>(level)];
    if (static_cast<size_t>(level) < currency.size()) economy.LevelUpCurrency += currency[static_cast<size_t>(level)];
    // The event hub requests the save that follows a level-up.
    demon->LevelUp();
    return std::nullopt;
}

std::optional<std::string> ReplaySession::ClaimReward(const SimAction& action) {
    auto* gate = Player().GetGoH(action.GoH);
    const GoHState state = gate->State();
    // The claim button shows once the gate has closed or its population is gone.
    if (state != GoHState::closed && state != GoHState::destroyed && gate->CurrentPopulation() != 0)
        return fmt::format("Gate {} is {}: no reward to claim yet", gate->Id(), StateName(state));
    if (gate->RewardClaimed()) return fmt::format("Reward of gate {} already claimed", gate->Id());
    if (gate->CurrentReward().empty()) return fmt::format("Gate {} earned no reward", gate->Id());
    // Claimed before the save, so the save holds the claim.
    gate->SetRewardClaimed();
    scene->DataManager().RequestSave();
    return std::nullopt;
}

InGameData::PlayerGameData ReplaySession::Save() {
    scene->DataManager().RequestSave();
    const auto& saved = scene->Writer().LastSave();
    return saved ? *saved : InGameData::PlayerGameData{};
}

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
    summary.KillsDuringReplay = static_cast<int64_t>(playerManager.SoulsCollected() - soulsAtLoad);
    summary.Economy = economy;
    const auto& gates = scene->DataManager().GatesOfHell();
    for (size_t i = 0; i < gates.size(); ++i) {
        const auto* gate = gates[i];
        GateSummary g;
        g.Id = gate->Id();
        g.Name = gate->MetaData().Name();
        g.State = StateName(gate->State());
        g.InitialPopulation = gate->InitialPopulation();
        g.CurrentPopulation = gate->CurrentPopulation();
        g.Kills = g.InitialPopulation - g.CurrentPopulation;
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
