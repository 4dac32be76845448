// DataRecords: requests and results of server time, title data, user data, statistics and
// leaderboards.
//
// Plain values. Saved documents travel as strings (the backend stores text, often JSON).
#pragma once

#include "data/backend/SharedRecords.h"

namespace InGameData {

using GetTimeRequest = EmptyRecord;

struct GetTimeResult {
    std::string Time;  // server UTC now, ISO-8601 (ParseWireTime)
};
// The macro sees only the names passed to it, so a field added to the struct must be added to this
// list too. The records below work the same way.
UMBRAK_WIRE_RECORD(GetTimeResult, Time)

struct GetTitleDataRequest {
    std::vector<std::string> Keys;  // empty: every key
    std::string OverrideLabel;
};
UMBRAK_WIRE_RECORD(GetTitleDataRequest, Keys, OverrideLabel)

struct GetTitleDataResult {
    std::map<std::string, std::string> Data;
};
UMBRAK_WIRE_RECORD(GetTitleDataResult, Data)

struct GetUserDataRequest {
    // Optional, so that "no version given" stays distinct from version 0.
    std::optional<uint32_t> IfChangedFromDataVersion;
    std::vector<std::string> Keys;  // empty: every key
    std::string PlayFabId;          // empty: the caller
};
UMBRAK_WIRE_RECORD(GetUserDataRequest, IfChangedFromDataVersion, Keys, PlayFabId)

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    // Same type as IfChangedFromDataVersion, so a caller can keep this number and send it with a
    // later request.
    uint32_t DataVersion = 0;
};
UMBRAK_WIRE_RECORD(GetUserDataResult, Data, DataVersion)

struct UpdateUserDataRequest {
    std::map<std::string, std::string> Data;
    std::vector<std::string> KeysToRemove;
    std::string Permission;  // empty: "Private"
};
UMBRAK_WIRE_RECORD(UpdateUserDataRequest, Data, KeysToRemove, Permission)

struct UpdateUserDataResult {
    uint32_t DataVersion = 0;
};
UMBRAK_WIRE_RECORD(UpdateUserDataResult, DataVersion)

struct StatisticUpdate {
    std::string StatisticName;
    // Signed 32-bit: a score above 2147483647 does not fit and has to be limited before it is
    // stored here.
    int32_t Value = 0;
    std::optional<uint32_t> Version;
};
UMBRAK_WIRE_RECORD(StatisticUpdate, StatisticName, Value, Version)

struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};
UMBRAK_WIRE_RECORD(UpdatePlayerStatisticsRequest, Statistics)
using UpdatePlayerStatisticsResult = EmptyRecord;

struct PlayerLeaderboardEntry {
    std::string DisplayName;
    std::string PlayFabId;
    // A screen that counts ranks from 1 adds one: Position 0 is shown as 1, Position 24 as 25.
    int32_t Position = 0;  // 0-based rank
    // May be unset, so test it before reading; DisplayName and PlayFabId above can be read without
    // it.
    std::optional<PlayerProfileModel> Profile;
    int32_t StatValue = 0;
};
UMBRAK_WIRE_RECORD(PlayerLeaderboardEntry, DisplayName, PlayFabId, Position, Profile, StatValue)

struct GetLeaderboardRequest {
    std::optional<int32_t> MaxResultsCount;
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    // Counts from 0 like PlayerLeaderboardEntry::Position: a start of 20 with MaxResultsCount 10
    // asks for positions 20 to 29.
    int32_t StartPosition = 0;
    std::string StatisticName;
    std::optional<int32_t> Version;
};
UMBRAK_WIRE_RECORD(GetLeaderboardRequest, MaxResultsCount, ProfileConstraints, StartPosition, StatisticName, Version)

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    std::string NextReset;
    int32_t Version = 0;
};
UMBRAK_WIRE_RECORD(GetLeaderboardResult, Leaderboard, NextReset, Version)

struct GetLeaderboardAroundPlayerRequest {
    // There is no StartPosition in this request, because the player's own rank decides which part
    // of the board comes back.
    std::optional<int32_t> MaxResultsCount;
    std::string PlayFabId;  // empty: the caller
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    std::string StatisticName;
    std::optional<int32_t> Version;
};
UMBRAK_WIRE_RECORD(GetLeaderboardAroundPlayerRequest, MaxResultsCount, PlayFabId, ProfileConstraints, StatisticName,
                   Version)
using GetLeaderboardAroundPlayerResult = GetLeaderboardResult;

}  // namespace InGameData
