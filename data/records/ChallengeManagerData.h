// ChallengeManagerData and ChallengeData: the saved challenge state (when the last challenge was
// handed out, and the active challenges). ChallengeData's keys start with capitals.
//
// Plain records; main thread. Dates are "yyyyMMddHHmm"; the reader rejects malformed ones because
// the challenge manager parses them without a fallback.
#pragma once

#include <string>
#include <vector>

#include "data/records/DateSerializer.h"

namespace InGameData {

struct ChallengeData {
    int ChallengeId = 0;
    int Rarity = 0;
    int Count = 0;
    std::string StartDate;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("ChallengeId", self.ChallengeId);
        v.Field("Rarity", self.Rarity);
        v.Field("Count", self.Count);
        v.Date("StartDate", self.StartDate);
    }
};

struct ChallengeManagerData {
    std::string lastChallengeDate{DateSerializer::DefaultDate};
    std::vector<ChallengeData> challenges;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Date("lastChallengeDate", self.lastChallengeDate);
        v.Field("challenges", self.challenges);
    }
};

}  // namespace InGameData
