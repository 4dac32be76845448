// DemonLevelData: what each demon level costs (cards, currency) and what reaching it is worth (XP),
// one array per rarity. Part of GlobalConfig ("demonLevelCosts").
//
// Plain record; read-only after loading, any thread. The lookups index by Rarity value
// (0 Common … 3 Legendary); any other value yields an array of 13 zeros so a bad rarity costs and
// grants nothing instead of reading out of bounds.
#pragma once

#include <string_view>
#include <vector>

namespace InGameData {

struct DemonLevelData {
    static inline const std::vector<int> DefaultCardCosts{1, 2, 5, 8, 10, 15, 25, 35, 60, 85, 110, 150, 0};
    static inline const std::vector<int> DefaultCurrencyCosts{5, 10, 20, 25, 50, 75, 105, 500, 800, 1200, 2000, 4000, 0};
    static inline const std::vector<int> DefaultXPRewards{0, 8, 16, 30, 60, 100, 180, 280, 400, 600, 850, 1200};

    // Element L: cards needed to go from level L to L+1.
    std::vector<int> cardCostCommon = DefaultCardCosts;
    std::vector<int> cardCostRare = DefaultCardCosts;
    std::vector<int> cardCostEpic = DefaultCardCosts;
    std::vector<int> cardCostLegendary = DefaultCardCosts;
    // Element L: amount of `currencyType` spent to go from level L to L+1.
    std::vector<int> currencyCostCommon = DefaultCurrencyCosts;
    std::vector<int> currencyCostRare = DefaultCurrencyCosts;
    std::vector<int> currencyCostEpic = DefaultCurrencyCosts;
    std::vector<int> currencyCostLegendary = DefaultCurrencyCosts;
    // Element L: player experience gained when a demon reaches level L.
    std::vector<int> xpRewardCommon = DefaultXPRewards;
    std::vector<int> xpRewardRare = DefaultXPRewards;
    std::vector<int> xpRewardEpic = DefaultXPRewards;
    std::vector<int> xpRewardLegendary = DefaultXPRewards;
    int currencyType = 2;  // CurrencyType: gold

    std::vector<int> GetDemonCardCosts(int rarity) const;
    std::vector<int> GetCurrencyCosts(int rarity) const;
    std::vector<int> GetXPRewards(int rarity) const;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("cardCostCommon", self.cardCostCommon);
        v.Field("cardCostRare", self.cardCostRare);
        v.Field("cardCostEpic", self.cardCostEpic);
        v.Field("cardCostLegendary", self.cardCostLegendary);
        v.Field("currencyCostCommon", self.currencyCostCommon);
        v.Field("currencyCostRare", self.currencyCostRare);
        v.Field("currencyCostEpic", self.currencyCostEpic);
        v.Field("currencyCostLegendary", self.currencyCostLegendary);
        v.Field("xpRewardCommon", self.xpRewardCommon);
        v.Field("xpRewardRare", self.xpRewardRare);
        v.Field("xpRewardEpic", self.xpRewardEpic);
        v.Field("xpRewardLegendary", self.xpRewardLegendary);
        v.Field("currencyType", self.currencyType);
    }
};

}  // namespace InGameData
