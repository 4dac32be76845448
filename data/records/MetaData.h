// MetaData: every definition of the title in one in-memory aggregate, assembled from the
// title-data documents (see TitleDataLayout) and held by the data manager while the game runs.
//
// Its JSON form (the same keys minus startingDate) is the local backup file. Plain record; built
// on the main thread, read-only afterwards.
#pragma once

#include <vector>

#include "data/records/ChallengePool.h"
#include "data/records/GlobalConfig.h"
#include "data/records/LocalizationData.h"
#include "data/records/MetaDemonData.h"
#include "data/records/MetaGoHData.h"
#include "data/records/MetaTechData.h"
#include "data/records/MetaZoneData.h"
#include "engine/core/DateTime.h"

namespace InGameData {

struct MetaData {
    GlobalConfig globalConfig;
    std::vector<MetaDemonData> demons;
    std::vector<MetaGoHData> goh;
    std::vector<MetaZoneData> zones;
    std::vector<MetaTechData> techs;
    ChallengePool challenges;
    // The moment the app started, on the backend clock; set by the reader, not part of the JSON.
    Utility::DateTime startingDate;
    LocalizationData localizationData;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("globalConfig", self.globalConfig);
        v.Field("demons", self.demons);
        v.Field("goh", self.goh);
        v.Field("zones", self.zones);
        v.Field("techs", self.techs);
        v.Field("challenges", self.challenges);
        v.Field("localizationData", self.localizationData);
    }
};

}  // namespace InGameData
