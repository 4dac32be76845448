// ChallengePool and ChallengeMetaData: the challenge definitions (title-data document
// "challenges"). The arrays of a definition are indexed by challenge rarity 0…3.
//
// Plain records; read-only after loading, any thread.
#pragma once

#include <string>
#include <vector>

namespace InGameData {

struct ChallengeMetaData {
    int challengeId = 0;
    int challengeType = 0;  // ChallengeType: 0 kills, 1 summons
    std::string title;
    std::string description;
    std::vector<int> quantity{0, 1, 2, 3};
    std::vector<int> expReward{0, 1, 2, 3};
    std::vector<std::string> rewardItemId = std::vector<std::string>(4);
    int demonId = -1;  // -1: any demon
    int clanId = -1;   // -1: any clan
    int gohId = -1;    // -1: any gate
    int timeLimit = -1;  // minutes after the start; -1: no limit

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("challengeId", self.challengeId);
        v.Field("challengeType", self.challengeType);
        v.Field("title", self.title);
        v.Field("description", self.description);
        v.Field("quantity", self.quantity);
        v.Field("expReward", self.expReward);
        v.Field("rewardItemId", self.rewardItemId);
        v.Field("demonId", self.demonId);
        v.Field("clanId", self.clanId);
        v.Field("gohId", self.gohId);
        v.Field("timeLimit", self.timeLimit);
    }
};

struct ChallengePool {
    std::vector<ChallengeMetaData> challengesMetaData;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("challengesMetaData", self.challengesMetaData);
    }
};

}  // namespace InGameData
