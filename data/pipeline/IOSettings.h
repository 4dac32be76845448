// IOSettings: the backend keys and statistic names the readers and writers use.
//
// Constants only; any thread. The key layout itself lives with the records (TitleDataLayout,
// UserDataLayout); these are the same texts under the names the pipeline uses.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/records/TitleDataLayout.h"
#include "data/records/UserDataLayout.h"

namespace InGameData {

struct IOSettings {
    static constexpr std::string_view GameDataKeyA = UserDataLayout::GameDataKeyA;
    static constexpr std::string_view GameGoHDataKey = UserDataLayout::GameGoHDataKey;
    static constexpr std::string_view GlobalConfigKey = TitleDataLayout::GlobalConfigKey;
    static constexpr std::string_view DemonsKey = TitleDataLayout::DemonsKey;
    static constexpr std::string_view GohKey = TitleDataLayout::GohKey;
    static constexpr std::string_view ZonesKey = TitleDataLayout::ZonesKey;
    static constexpr std::string_view TechsKey = TitleDataLayout::TechsKey;
    static constexpr std::string_view ChallengesKey = TitleDataLayout::ChallengesKey;
    static constexpr std::string_view StatisticScoreKey = "score";
    static constexpr std::string_view StatisticScoreAllTimeKey = "scoreAllTime";
    static constexpr std::string_view LocalizationDataKey = "localization";
    static constexpr std::array<std::string_view, 5> LocalizationDataKeys = TitleDataLayout::LocalizationDataKeys;

    static std::string GetGameGoHDataKeyWithIndex(int index) {
        return UserDataLayout::GetGameGoHDataKeyWithIndex(index);
    }
};

}  // namespace InGameData
