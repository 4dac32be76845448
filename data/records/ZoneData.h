// ZoneData: deaths of one zone in the player data's zone list. Written for every zone of every
// gate and not read back: gates restore their zones from GoHData.zoneData.
//
// Plain record; main thread.
#pragma once

#include <string>

namespace InGameData {

struct ZoneData {
    std::string metaZoneId;
    int deaths = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("metaZoneId", self.metaZoneId);
        v.Field("deaths", self.deaths);
    }
};

}  // namespace InGameData
