// The wire forms of account records: LoginResult, UserAccountInfo, PlayerProfileModel.
//
// Pure functions from core values to JSON, shared by the account, statistics and Server
// operations. Any thread.
#pragma once

#include <nlohmann/json.hpp>

#include "backend/core/AccountService.h"
#include "backend/core/Result.h"

namespace Backend {
struct BackendSettings;
}

namespace Backend::Api {

// The members every login and registration reply carries (SessionTicket, PlayFabId,
// EntityToken, …); InfoResultPayload is added by the caller.
nlohmann::json LoginResultJson(const LoginOutcome& outcome, const BackendSettings& settings);

// UserAccountInfo. `view` is already cut to what the caller may see.
nlohmann::json UserAccountInfoJson(const AccountView& view);

// Which parts of a profile to fill (PlayerProfileViewConstraints). Absent constraints mean the
// display name only.
struct ProfileConstraints {
    bool ShowDisplayName = true;
    bool ShowCreated = false;
    bool ShowLastLogin = false;
    bool ShowOrigination = false;
    bool ShowLinkedAccounts = false;
    bool ShowContactEmailAddresses = false;
    bool ShowAvatarUrl = false;
};

// Reads PlayerProfileViewConstraints from `json` (nullptr: the defaults; members that are not
// booleans count as false).
ProfileConstraints ReadProfileConstraints(const nlohmann::json* json);

// PlayerProfileModel. `own` is true when the caller is the player: linked accounts and contact
// e-mail of others are refused with RequestViewConstraintParamsNotAllowed.
Result<nlohmann::json> PlayerProfileJson(const AccountView& view, const ProfileConstraints& constraints, bool own,
                                         const BackendSettings& settings);

}  // namespace Backend::Api
