// Operation: the calls a simulated player makes, with their wire names for reports.
#pragma once

#include <array>
#include <string_view>

namespace LoadTest {

// Each value is an index into OperationNames and into a worker's Operations array, so the order
// here must match the names; report rows follow it too.
enum class Operation {
    Login,
    ClaimDevice,
    GetTitleData,
    GetUserData,
    GetTime,
    SaveUserData,
    RenewClaim,
    TitleDataHash,
    UpdateStatistics,
    PurchaseItem,
};

// Must equal the number of enumerators. With fewer names than this, the missing ones would
// silently be empty.
constexpr int OperationCount = 10;

constexpr std::array<std::string_view, OperationCount> OperationNames{
    "LoginWithAndroidDeviceID", "SetCurrentDeviceId",      "GetTitleData",           "GetUserData",
    "GetTime",                  "UpdateUserData",          "UpdateCurrentDeviceId",  "GetCurrentTitleDataHash",
    "UpdatePlayerStatistics",   "PurchaseItem",
};

constexpr std::string_view NameOf(Operation op) { return OperationNames[static_cast<size_t>(op)]; }

}  // namespace LoadTest
