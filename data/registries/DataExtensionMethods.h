// DataExtensionMethods: the conversions from live objects to the saved records a snapshot is
// made of.
//
// Pure functions of the objects' current state; main thread.
#pragma once

#include "data/records/DemonData.h"
#include "data/records/GoHData.h"
#include "data/records/ZoneData.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/zones/MapZone.h"

namespace InGameData {

GoHData GoHToData(const Gameplay::Detail::GoH& gate);
GoHSlotData GoHSlotToData(const Gameplay::Detail::GoHSlot& slot);
DemonData DemonToData(const Gameplay::Detail::Demon& demon);
ZoneData MapZoneToData(const Gameplay::Detail::MapZone& zone);

}  // namespace InGameData
