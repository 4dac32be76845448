/*
 * Gathering is a three-step pass driven by static clock events: the start handler snapshots the
 * gates into `counting`, the attack handler adds kills to it, and the finish handler completes it
 * and moves it to `report`. The `gathering` flag ties the steps together: attacks and finishes are
 * ignored unless a start accepted the absence. A finished report stays stored until Take empties
 * it or a later one replaces it.
 */
#include "ui/away/AwayEventGatherer.h"

#include "data/pipeline/GameDataManager.h"
#include "engine/core/EngineLog.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/gates/OnDemonAttackInfo.h"
#include "progression/PlayerManager.h"

namespace UI {

using Gameplay::GameTurnManager;
using Gameplay::Detail::GoHState;

void AwayEventGatherer::Inject(InGameData::GameDataManager* data, Gameplay::GameplayEventManager* events,
                               Gameplay::PlayerManager* player) {
    dataManager = data;
    playerManager = player;
    // The old hub is unsubscribed before the pointer changes, so a second injection leaves no
    // handler behind on a hub this object no longer knows.
    if (gameplayEvents != nullptr) gameplayEvents->OnDemonAttacked.Remove(this, &AwayEventGatherer::HandleDemonAttacked);
    gameplayEvents = events;
    if (gameplayEvents != nullptr) gameplayEvents->OnDemonAttacked.Add(this, &AwayEventGatherer::HandleDemonAttacked);
    GameTurnManager::OnFastForwardStart.Add(this, &AwayEventGatherer::HandleFastForwardStart);
    GameTurnManager::OnFastForwardFinish.Add(this, &AwayEventGatherer::HandleFastForwardFinish);
}

void AwayEventGatherer::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AwayEventGatherer::Inject);
}

std::optional<AwayReport> AwayEventGatherer::Take() {
    // Moving from an optional leaves it engaged with a moved-from value, so the reset is what
    // makes Report() empty afterwards.
    std::optional<AwayReport> taken = std::move(report);
    report.reset();
    return taken;
}

void AwayEventGatherer::HandleFastForwardStart(int seconds) {
    // Cleared before the checks, so a rejected start cannot let attacks count into an earlier
    // pass.
    gathering = false;
    // The limit itself is excluded: 600 seconds is ignored, 601 is gathered.
    if (seconds <= MinimumSeconds || dataManager == nullptr || !dataManager->FinishedLoading()) return;
    // A first start replays three days nobody lived through.
    if (dataManager->LastSaveTime() == Utility::DateTime::MinValue()) return;
    counting = AwayReport{};
    counting.seconds = seconds;
    for (Gameplay::Detail::GoH* gate : dataManager->GatesOfHell()) {
        AwayGateLine line;
        line.gate = gate;
        if (gate != nullptr) line.before = gate->State();
        counting.gates.push_back(line);
    }
    // The baseline has to be read before the replay adds souls, since the finish handler reports
    // the difference.
    soulsBefore = playerManager != nullptr ? playerManager->SoulsCollected() : 0;
    gathering = true;
}

void AwayEventGatherer::HandleDemonAttacked(const OnDemonAttackInfo& info) {
    if (!gathering || info.kills <= 0 || info.goh == nullptr) return;
    for (AwayGateLine& line : counting.gates) {
        // Only gates present at the start have a line; an attack on another gate falls through
        // uncounted.
        if (line.gate != info.goh) continue;
        line.kills += info.kills;
        // The population is read while the attack is being announced, and the mark stays set for
        // the rest of the replay.
        if (info.goh->CurrentPopulation() == 0) line.annihilated = true;
        return;
    }
}

void AwayEventGatherer::HandleFastForwardFinish() {
    if (!gathering) return;
    gathering = false;
    AwayReport done = std::move(counting);
    counting = AwayReport{};
    for (AwayGateLine& line : done.gates) {
        if (line.gate == nullptr) continue;
        // Must be set before rewardWaiting and Closed() are evaluated, as both read `after`.
        line.after = line.gate->State();
        line.corruption = line.gate->Corruption();
        line.heat = line.gate->Heat();
        line.rewardWaiting = line.after == GoHState::closed && line.gate->HasRewardsToCollect();
        for (const Gameplay::Detail::GoHSlot* slot : line.gate->SlotList())
            if (slot->Ready() && slot->CurrentDemon() != nullptr) ++line.readyDemons;
        done.kills += line.kills;
        if (line.Closed()) ++done.gatesClosed;
        if (line.annihilated) ++done.gatesAnnihilated;
        if (line.rewardWaiting) ++done.rewardsWaiting;
        done.readyDemons += line.readyDemons;
    }
    // Without a player manager the kill total stands in for the souls.
    done.souls = playerManager != nullptr ? static_cast<int64_t>(playerManager->SoulsCollected() - soulsBefore) : done.kills;
    Engine::EngineLog::Info("Away for " + std::to_string(static_cast<int64_t>(done.seconds)) + " s: " +
                            std::to_string(done.kills) + " kills, " + std::to_string(done.gatesClosed) + " gates closed, " +
                            std::to_string(done.gatesAnnihilated) + " annihilated");
    // Stored before raising, so listeners can already use Report(). They receive a reference into
    // `report` and must copy what they keep.
    report = std::move(done);
    OnReport.Raise(*report);
}

void AwayEventGatherer::OnDestroy() {
    if (gameplayEvents != nullptr) gameplayEvents->OnDemonAttacked.Remove(this, &AwayEventGatherer::HandleDemonAttacked);
    GameTurnManager::OnFastForwardStart.Remove(this, &AwayEventGatherer::HandleFastForwardStart);
    GameTurnManager::OnFastForwardFinish.Remove(this, &AwayEventGatherer::HandleFastForwardFinish);
}

}  // namespace UI
