/*
 * Runs one demon slot through its cycle: a demon is checked and assigned, its techs advance and
 * its stats are rebuilt at each turn start, its turns are counted, and finally it is unsummoned.
 * Stats are recomputed lazily: whatever changes the techs sets statsDirty, and RebuildActiveStats
 * does work only if that flag is set or the demon's level has moved. Summoning and unsummoning
 * raise events through which listeners follow the slot. A slot restored from a saved record needs
 * InitializeTechs before its stats include the stored techs.
 */
#include "gameplay/gates/GoHSlot.h"

#include <algorithm>
#include <string>

#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/SimClock.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/core/SimMath.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay::Detail {

GoHSlot::GoHSlot(const MetaGoHSlot& metaSlot, GoH& ownerGoH, const std::vector<Demon*>& builtDemons,
                 const InGameData::GoHSlotData* data)
    : metaSlot(&metaSlot), ownerGoH(&ownerGoH) {
    if (data == nullptr) return;
    auto found = std::find_if(builtDemons.begin(), builtDemons.end(),
                              [&](const Demon* demon) { return demon->DemonId() == data->currentDemon; });
    if (found == builtDemons.end()) return;
    currentDemon = *found;
    // Stats start from the demon alone; the saved effects handed to techManager below count only
    // once InitializeTechs has run.
    demonActiveStats = DemonStats(*currentDemon);
    statsLevel = currentDemon->Level();
    turnsSinceSummon = data->timeSinceSummon;
    techManager = DemonTechManager(data->appliedEffects);
}

void GoHSlot::InitializeTechs(const ITechRestoreSource& source) {
    techManager.ApplyStoredEffectsData(source);
    // Without the flag the rebuild would return early, because the constructor already recorded
    // the demon's current level.
    statsDirty = true;
    RebuildActiveStats();
}

// The level is tested before the ban list, so a banned demon outside the range gets the range
// reason.
std::optional<std::string> GoHSlot::InvalidDemonReason(const Demon& demon) const {
    if (currentDemon != nullptr) return "Slot Occupied";
    const int level = demon.Level();
    if (level >= metaSlot->MinDemonLevel() - 1 && level <= metaSlot->MaxDemonLevel()) {
        const std::vector<int>& banned = metaSlot->BannedDemonIdsView();
        if (std::find(banned.begin(), banned.end(), demon.DemonId()) != banned.end()) return "Banned Demon";
        return std::nullopt;
    }
    return "Wrong level range" + std::to_string(metaSlot->MinDemonLevel()) + ", " +
           std::to_string(metaSlot->MaxDemonLevel());
}

bool GoHSlot::IsDemonValid(const Demon* demon) const {
    if (demon == nullptr) return false;
    const auto reason = InvalidDemonReason(*demon);
    if (reason) GameplayLog::Info(*reason);
    return !reason;
}

Status GoHSlot::AssignDemon(Demon* demon) {
    const GameplayError invalid{GameplayErrorKind::InvalidDemon, "Assigning invalid demon to slot"};
    if (demon == nullptr) {
        GameplayLog::Error("Assingning null demon to slot");
        return invalid;
    }
    if (!IsDemonValid(demon)) return invalid;
    currentDemon = demon;
    demon->TechTree().ResetTreeState();
    demonActiveStats = DemonStats(*demon);
    statsLevel = demon->Level();
    // The stats were just built without techs, so they are stale only if the manager already holds
    // some; the next rebuild then adds them.
    statsDirty = techManager.HasTechs();
    turnsSinceSummon = 0;
    // Raised last, so that listeners find the slot fully set up.
    OnDemonSummoned.Raise(*this, *demon);
    return {};
}

void GoHSlot::UnsummonDemon() {
    // A destroyed gate unsummons every turn; an empty slot without techs has nothing to undo.
    if (currentDemon == nullptr && techManager.IsEmpty()) {
        ready = false;
        return;
    }
    Demon* demon = currentDemon;
    if (demon != nullptr) demon->TechTree().ResetTreeState();
    currentDemon = nullptr;
    demonActiveStats = DemonStats();
    statsDirty = false;
    techManager.RemoveTechs();
    // Listeners see a slot that is already empty, hence the demon kept in a local; Ready() still
    // holds its old value until they return.
    if (demon != nullptr) OnDemonUnsummoned.Raise(*this, *demon);
    ready = false;
}

void GoHSlot::UpdateSlot(GoH& referenceGoH) { UpdateSlot(referenceGoH.State()); }

void GoHSlot::UpdateSlot(GoHState gateState) {
    if (gateState == GoHState::destroyed) UnsummonDemon();
    if (currentDemon == nullptr) return;
    // The test comes before the count: with a lifetime of 10 turns, ten updates raise the counter
    // from 0 to 10 and the eleventh sets ready. In a closed gate the counter stands still, but a
    // demon that has served its time can still become ready.
    if (LifeTimeInTurns() <= static_cast<float>(turnsSinceSummon)) {
        ready = true;
    } else if (gateState != GoHState::closed) {
        ++turnsSinceSummon;
    }
}

void GoHSlot::HandleTurnStart() {
    if (GameTurnManager::GameClockState == GameClockStates::stopped || currentDemon == nullptr) return;
    if (techManager.AdvanceTechs1Turn()) statsDirty = true;
    RebuildActiveStats();
}

void GoHSlot::HandleTurnStart(GoHState ownerState) {
    if (GameTurnManager::GameClockState == GameClockStates::stopped || currentDemon == nullptr) return;
    // Once the slot is ready, its techs are advanced without a demon.
    if (techManager.AdvanceTechs1Turn(ownerGoH, ownerState, ready ? nullptr : currentDemon)) statsDirty = true;
    RebuildActiveStats();
}

void GoHSlot::RebuildActiveStats() {
    if (currentDemon == nullptr) return;
    // The stats are a function of the demon's level and the techs' list and values: while none
    // of them changed, a rebuild would produce the values already there.
    if (!statsDirty && statsLevel == currentDemon->Level()) return;
    // Starting again from the demon's plain stats keeps tech effects from piling up over
    // successive rebuilds.
    demonActiveStats = DemonStats(*currentDemon);
    techManager.ApplyTechEffectsTo(demonActiveStats);
    statsLevel = currentDemon->Level();
    statsDirty = false;
}

float GoHSlot::LifeTimeInTurns() const {
    if (currentDemon == nullptr) return 0.0f;
    const int level = currentDemon->Level();
    const int turnDuration = GameTurnManager::TurnDuration;
    if (currentDemon == lifeTimeDemon && level == lifeTimeLevel && turnDuration == lifeTimeTurnDuration)
        return lifeTimeTurns;
    // Turns per minute times minutes: 30-second turns and a 10-minute lifetime give 20. Fractions
    // are kept, so 13.3 turns take 14 counted ones.
    const float turns = (60.0f / static_cast<float>(turnDuration)) * static_cast<float>(currentDemon->LifeTimeInMinutes());
    // Only a value read from the table is kept: one beyond it is logged at every read.
    const std::vector<int>& table = currentDemon->MetaData().LifeTimesTable();
    if (level >= 0 && static_cast<size_t>(level) < table.size()) {
        lifeTimeDemon = currentDemon;
        lifeTimeLevel = level;
        lifeTimeTurnDuration = turnDuration;
        lifeTimeTurns = turns;
    }
    return turns;
}

float GoHSlot::GetDemonMinutesLeft() const {
    const ::Utility::TimeSpan untilClose = ownerGoH->TimeClose() - SimClock::Now();
    const int close = CeilToInt(static_cast<float>(untilClose.TotalMinutes()));
    float service = 0.0f;
    if (currentDemon != nullptr && !(LifeTimeInTurns() <= static_cast<float>(turnsSinceSummon))) {
        // The negative divisor turns the sum into a subtraction: 30 minutes of life after 40 turns
        // of 30 seconds leave 30 - 20 = 10. If the gate closes in 7.2 minutes, rounded up to 8,
        // the result is 8.
        service = static_cast<float>(currentDemon->LifeTimeInMinutes()) +
                  (static_cast<float>(GameTurnManager::TurnDuration) / -60.0f) * static_cast<float>(turnsSinceSummon);
    }
    return std::min(static_cast<float>(close), service);
}

void GoHSlot::ApplyTech(DemonTech tech, const TechCard* /*sourceTechCard*/) {
    if (currentDemon == nullptr) return;
    techManager.ApplyTech(std::move(tech));
    // Must be set before the rebuild, which would otherwise skip the new tech while the level is
    // unchanged.
    statsDirty = true;
    RebuildActiveStats();
}

DemonStats GoHSlot::PreviewStatsWithTech(const std::vector<DemonTech>& techs) const {
    if (currentDemon == nullptr) return DemonStats();
    return techManager.PreviewTech(*currentDemon, techs);
}

}  // namespace Gameplay::Detail
