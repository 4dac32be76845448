// DemonData: the saved state of one demon (level, summons, techs used in the current summon).
//
// Plain record; main thread. The format also has a "cards" key, always written as 0 and never
// read: the player's cards live in the backend inventory, so there is no field for it here.
#pragma once

#include <vector>

namespace InGameData {

struct DemonData {
    int metaDemonId = 0;
    int level = 0;
    int summonCount = 0;
    std::vector<int> usedTechsIds;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("metaDemonId", self.metaDemonId);
        v.Field("level", self.level);
        v.Fixed("cards", 0);
        v.Field("summonCount", self.summonCount);
        v.Field("usedTechsIds", self.usedTechsIds);
    }
};

}  // namespace InGameData
