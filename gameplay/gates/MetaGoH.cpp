/*
 * Turns one gate record into a schedule object and answers which stage and which wave the gate is
 * in at a given time. Create copies the record's fields, parses its date texts and returns the
 * first parse error instead of a gate. After that only the time varies: State and GetWaveZoneIds
 * read the clock and hand its value to StateAt and CurrentWaveIndexAt, which depend on the stored
 * dates and their argument alone.
 */
#include "gameplay/gates/MetaGoH.h"

#include <optional>

#include "data/records/DateSerializer.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/SimClock.h"
#include "gameplay/core/SimMath.h"

namespace Gameplay::Detail {
namespace {

// The error names the gate, the field and the text; `date` is written only on success.
std::optional<GameplayError> ParseDate(const InGameData::MetaGoHData& data, const char* field, const std::string& text,
                                       ::Utility::DateTime& date) {
    const auto parsed = InGameData::DateSerializer::DateFromString(text);
    if (!parsed) {
        return GameplayError{GameplayErrorKind::InvalidData, "gate " + std::to_string(data.id) + ": " + field + " \"" +
                                                                 text + "\" is not a yyyyMMddHHmm date"};
    }
    date = *parsed;
    return std::nullopt;
}

}  // namespace

Result<MetaGoH> MetaGoH::Create(const InGameData::MetaGoHData& data, int goHCorruptionLimit) {
    MetaGoH gate;
    gate.metaGoHId = data.id;
    gate.name = data.name;
    gate.eventDescription = data.eventDescription;
    gate.mapDescription = data.zonesDescription;
    gate.rarity = data.rarity;
    for (const InGameData::MetaGoHSlotData& slot : data.slots) gate.slots.emplace_back(slot);
    gate.zoneIds = data.zones;
    if (auto e = ParseDate(data, "timeCreate", data.timeCreate, gate.timeCreate)) return *e;
    if (auto e = ParseDate(data, "timeOpen", data.timeOpen, gate.timeOpen)) return *e;
    if (auto e = ParseDate(data, "timeClose", data.timeClose, gate.timeClose)) return *e;
    if (auto e = ParseDate(data, "timeDestroy", data.timeDestroy, gate.timeDestroy)) return *e;
    for (const InGameData::MetaGoHWaveData& wave : data.waves) {
        MetaGoHWave& built = gate.waveList.emplace_back();
        built.zones = wave.zones;
        if (auto e = ParseDate(data, "waves/timeStart", wave.timeStart, built.timeStart)) return *e;
    }
    gate.gohTechIds = data.techIds;
    gate.rewardIds = data.rewards;
    gate.startingCorruption = data.startingCorruption;
    gate.startingHeat = data.startingHeat;
    gate.heatCap = data.heatCap;
    // The record holds a multiplier of the global limit: 1.5 with a limit of 200 gives a cap of
    // 300.
    gate.corruptionCap = RoundHalfEvenToInt(data.corruptionLimitMultiplier * static_cast<float>(goHCorruptionLimit));
    return gate;
}

GoHState MetaGoH::State() const { return StateAt(SimClock::Now()); }

GoHState MetaGoH::StateAt(::Utility::DateTime now) const {
    // The latest stage is tested first because a gate past its closing is past its opening too;
    // testing timeCreate first would report an open gate as created.
    if (timeDestroy <= now) return GoHState::destroyed;
    if (timeClose <= now) return GoHState::closed;
    if (timeOpen <= now) return GoHState::open;
    if (timeCreate <= now) return GoHState::created;
    return GoHState::queued;
}

int MetaGoH::CurrentWaveIndexAt(::Utility::DateTime now) const {
    int current = -1;
    for (size_t i = 0; i < waveList.size(); ++i) {
        // Waves need not be sorted: with starts 10, 30 and 20 at time 25, index 0 is taken, 30 is
        // skipped and index 2 replaces 0.
        if (waveList[i].timeStart > now) continue;
        if (current < 0 || waveList[i].timeStart > waveList[static_cast<size_t>(current)].timeStart)
            current = static_cast<int>(i);
    }
    return current;
}

std::vector<std::string> MetaGoH::GetWaveZoneIds() const {
    const int wave = CurrentWaveIndexAt(SimClock::Now());
    return wave < 0 ? std::vector<std::string>{} : waveList[static_cast<size_t>(wave)].zones;
}

}  // namespace Gameplay::Detail
