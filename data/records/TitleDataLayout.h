// TitleDataLayout: how the meta data lies in the title data: one JSON document per key, pools
// unwrapped into MetaData's lists, five localization documents appended in key order.
//
// Stateless; any thread. ReadMetaData fails on the first missing key or unreadable document,
// naming it; startingDate is left at its default (the reader sets it from the backend clock).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/records/ContentValidator.h"
#include "data/records/MetaData.h"
#include "data/records/RecordResult.h"

namespace InGameData {

class TitleDataLayout {
public:
    using TitleData = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view GlobalConfigKey = "globalConfig";
    static constexpr std::string_view DemonsKey = "demons";
    static constexpr std::string_view GohKey = "goh";
    static constexpr std::string_view ZonesKey = "zones";
    static constexpr std::string_view TechsKey = "techs";
    static constexpr std::string_view ChallengesKey = "challenges";
    static constexpr std::array<std::string_view, 5> LocalizationDataKeys{
        "localization", "localization_2", "localization_3", "localization_4", "localization_5"};

    // Every key the title data must hold, in the order the documents are read.
    static std::vector<std::string_view> Keys();

    static RecordResult<MetaData> ReadMetaData(const TitleData& titleData);
    // Keys of the documents that no field reads (a misspelt "timeOpne") and fields they lack,
    // which the read takes silently; documents that are absent or no JSON are left to the read.
    static std::vector<ContentProblem> CheckKeys(const TitleData& titleData);
    // One document per key; all localization entries go to the first localization key and the
    // other four are written empty.
    static std::vector<std::pair<std::string, std::string>> WriteMetaData(const MetaData& metaData);
};

}  // namespace InGameData
