// UserDataLayout: how a PlayerGameData lies in the player's user data: "gameDataA" holds
// everything but the gates; "gohData_0", "gohData_1", … hold the gates, five per segment.
//
// Stateless; any thread. Split never fails. Joining fails only on a value that is not a readable
// record (the error names the key and JSON path); a save with only one of "gameDataA" and
// "gohData_0" is not an error but a new player, reported through the log sink. The sink keeps
// this layer free of the engine's logger; the caller forwards the line to it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/records/PlayerGameData.h"
#include "data/records/RecordResult.h"

namespace InGameData {

class UserDataLayout {
public:
    using UserData = std::map<std::string, std::string, std::less<>>;
    using LogSink = std::function<void(const std::string&)>;

    static constexpr std::string_view GameDataKeyA = "gameDataA";
    static constexpr std::string_view GameGoHDataKey = "gohData";

    // "gohData_" followed by the index in decimal, unpadded.
    static std::string GetGameGoHDataKeyWithIndex(int index);

    // The (key, value) pairs of one save, "gameDataA" first, then the segments in order. A player
    // without gates still gets an empty segment 0: without it the next load could not tell the
    // save from a broken one and would start a new player.
    static std::vector<std::pair<std::string, std::string>> Split(const PlayerGameData& data);

    // The seven fields of jsonA plus the gates of every segment, appended in order. An empty
    // jsonA means no saved data: a fresh record.
    static RecordResult<PlayerGameData> Join(std::string_view jsonA, const std::vector<std::string>& gohJsons);

    // Reads a whole user-data dictionary: a saved player needs both "gameDataA" and "gohData_0";
    // segments are read from 0 up to the first missing index (stale later segments of a longer
    // earlier save included). With only one of the two keys, logs
    // "only data A found while loading player data" (or "B") and returns a new player.
    static RecordResult<PlayerGameData> Read(const UserData& userData, const LogSink& log);
};

}  // namespace InGameData
