/*
 * Turns a player record into the key and value pairs of a save and back. Split writes the two
 * kinds of document, Read collects them from the dictionary, and Join parses them and rebuilds the
 * record. Both directions take the segment keys from GetGameGoHDataKeyWithIndex, so changing its
 * format would leave existing gates unfound.
 */
#include "data/records/UserDataLayout.h"

#include "data/records/PlayerDemonsData.h"
#include "data/records/PlayerGoHData.h"
#include "data/records/RecordJson.h"

namespace InGameData {

std::string UserDataLayout::GetGameGoHDataKeyWithIndex(int index) {
    return std::string(GameGoHDataKey) + "_" + std::to_string(index);
}

std::vector<std::pair<std::string, std::string>> UserDataLayout::Split(const PlayerGameData& data) {
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back(GameDataKeyA, RecordJson::Write(PlayerDemonsData(data)));
    auto segments = PlayerGoHData(data).GetSegmentedGohData();
    if (segments.empty()) segments.emplace_back();
    for (size_t k = 0; k < segments.size(); ++k) {
        values.emplace_back(GetGameGoHDataKeyWithIndex(static_cast<int>(k)), RecordJson::Write(segments[k]));
    }
    return values;
}

RecordResult<PlayerGameData> UserDataLayout::Join(std::string_view jsonA, const std::vector<std::string>& gohJsons) {
    // Returns before the segments are looked at, so even an unreadable one causes no error here.
    if (jsonA.empty()) return PlayerGameData{};
    auto demons = RecordJson::Read<PlayerDemonsData>(jsonA, GameDataKeyA);
    if (!demons) return demons.Error();
    auto& a = demons.Value();
    PlayerGameData data;
    // A field that Split saves through PlayerDemonsData has to be moved over here as well, or it
    // is lost on load.
    data.playerStats = std::move(a.playerStats);
    data.demons = std::move(a.demons);
    data.activeChallengeManagerData = std::move(a.activeChallengeManagerData);
    data.dailyChestData = std::move(a.dailyChestData);
    data.zones = std::move(a.zones);
    data.lastSaveDate = std::move(a.lastSaveDate);
    data.lastTurnDate = std::move(a.lastTurnDate);
    data.ftueState = a.ftueState;
    // Position k must be segment k, since an error names its key by that index. One unreadable
    // segment fails the whole join.
    for (size_t k = 0; k < gohJsons.size(); ++k) {
        auto segment = RecordJson::Read<PlayerGoHData>(gohJsons[k], GetGameGoHDataKeyWithIndex(static_cast<int>(k)));
        if (!segment) return segment.Error();
        auto& gates = segment.Value().goh;
        data.goh.insert(data.goh.end(), std::make_move_iterator(gates.begin()), std::make_move_iterator(gates.end()));
    }
    return data;
}

RecordResult<PlayerGameData> UserDataLayout::Read(const UserData& userData, const LogSink& log) {
    const auto a = userData.find(GameDataKeyA);
    const bool hasA = a != userData.end();
    const bool hasB = userData.contains(GetGameGoHDataKeyWithIndex(0));
    if (hasA && hasB) {
        std::vector<std::string> segments;
        // Twelve gates lie under indexes 0 to 2, and the loop ends when 3 is not found.
        for (int k = 0;; ++k) {
            const auto it = userData.find(GetGameGoHDataKeyWithIndex(k));
            if (it == userData.end()) break;
            segments.push_back(it->second);
        }
        return Join(a->second, segments);
    }
    // With neither key present nothing is logged. An empty std::function tests false, so a caller
    // may pass no sink.
    if (hasA != hasB && log) {
        log(std::string("only data ") + (hasA ? "A" : "B") + " found while loading player data");
    }
    return PlayerGameData{};
}

}  // namespace InGameData
