// The pool records: the title-data documents that wrap one list each ("demons", "goh", "zones",
// "techs"), since no document has an array at its top level.
//
// Plain records; any thread.
#pragma once

#include <vector>

#include "data/records/MetaDemonData.h"
#include "data/records/MetaGoHData.h"
#include "data/records/MetaTechData.h"
#include "data/records/MetaZoneData.h"

namespace InGameData {

struct DemonPool {
    std::vector<MetaDemonData> demons;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("demons", self.demons);
    }
};

struct GohPool {
    std::vector<MetaGoHData> goh;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("goh", self.goh);
    }
};

struct ZonePool {
    std::vector<MetaZoneData> zones;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("zones", self.zones);
    }
};

struct TechPool {
    std::vector<MetaTechData> techs;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("techs", self.techs);
    }
};

}  // namespace InGameData
