// DailyChestData: when the daily chest was last opened and the summons counted toward it.
//
// Plain record; main thread.
#pragma once

#include <string>

#include "data/records/DateSerializer.h"

namespace InGameData {

struct DailyChestData {
    std::string lastTimeOpened{DateSerializer::DefaultDate};
    int demonsSummoned = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Date("lastTimeOpened", self.lastTimeOpened);
        v.Field("demonsSummoned", self.demonsSummoned);
    }
};

}  // namespace InGameData
