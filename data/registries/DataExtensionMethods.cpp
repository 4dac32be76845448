/*
 * Copies the current state of live gates, slots, demons and zones into plain records for saving;
 * GoHToData uses GoHSlotToData for its slots.
 */
#include "data/registries/DataExtensionMethods.h"

namespace InGameData {

GoHData GoHToData(const Gameplay::Detail::GoH& gate) {
    GoHData data;
    data.metaGohId = gate.Id();
    for (const Gameplay::Detail::GoHSlot* slot : gate.SlotList()) data.slots.push_back(GoHSlotToData(*slot));
    data.corruption = gate.Corruption();
    data.heat = gate.Heat();
    // The braces fill the element by position, zone id first and deaths second, so reordering its
    // fields would break this line.
    for (const Gameplay::Detail::MapZone* zone : gate.MapZones()) data.zoneData.push_back({zone->ZoneId(), zone->Deaths()});
    data.appliedEffects = gate.GetAppliedEffects();
    data.rewardClaimed = gate.RewardClaimed();
    data.currentTechIndex = gate.CurrentTechIndex();
    data.playerLevel = gate.PlayerLevel();
    return data;
}

GoHSlotData GoHSlotToData(const Gameplay::Detail::GoHSlot& slot) {
    GoHSlotData data;
    // The demon is saved by its id, as a pointer means nothing after a reload; -1 marks a slot
    // without a demon, which must be tested before DemonId is called.
    data.currentDemon = slot.CurrentDemon() != nullptr ? slot.CurrentDemon()->DemonId() : -1;
    data.timeSinceSummon = slot.TurnsSinceSummon();
    data.appliedEffects = slot.GetAppliedEffects();
    return data;
}

DemonData DemonToData(const Gameplay::Detail::Demon& demon) {
    DemonData data;
    data.level = demon.Level();
    data.metaDemonId = demon.DemonId();
    data.summonCount = demon.SummonCount();
    data.usedTechsIds = demon.GetUsedTechsIds();
    return data;
}

ZoneData MapZoneToData(const Gameplay::Detail::MapZone& zone) {
    ZoneData data;
    data.deaths = zone.Deaths();
    data.metaZoneId = zone.ZoneId();
    return data;
}

}  // namespace InGameData
