// AccountRecords: requests and results of the login, link/unlink and account operations.
//
// Plain values. Logins may leave TitleId empty: the client fills in its own title.
#pragma once

#include "data/backend/SharedRecords.h"

namespace InGameData {

// Each flag starts false, so a default-constructed value asks for nothing. The name and key lists
// narrow a part and go together with its flag: UserDataKeys, for example, matters when GetUserData
// is true.
struct GetPlayerCombinedInfoRequestParams {
    bool GetPlayerProfile = false;
    bool GetPlayerStatistics = false;
    bool GetTitleData = false;
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    bool GetUserInventory = false;
    bool GetUserReadOnlyData = false;
    bool GetUserVirtualCurrency = false;
    std::vector<std::string> PlayerStatisticNames;
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    std::vector<std::string> TitleDataKeys;
    std::vector<std::string> UserDataKeys;
    std::vector<std::string> UserReadOnlyDataKeys;
};
// A macro sees just the members named to it, so a field added to the struct has to be named here
// too, or it stays out of the JSON conversion. The same holds for the other records below.
UMBRAK_WIRE_RECORD(GetPlayerCombinedInfoRequestParams, GetPlayerProfile, GetPlayerStatistics, GetTitleData,
                   GetUserAccountInfo, GetUserData, GetUserInventory, GetUserReadOnlyData, GetUserVirtualCurrency,
                   PlayerStatisticNames, ProfileConstraints, TitleDataKeys, UserDataKeys, UserReadOnlyDataKeys)

struct GetPlayerCombinedInfoResultPayload {
    // An optional can tell a missing part from one that came back. The lists and maps below
    // cannot: empty may mean not requested or nothing stored.
    std::optional<UserAccountInfo> AccountInfo;
    std::optional<PlayerProfileModel> PlayerProfile;
    std::vector<StatisticValue> PlayerStatistics;
    std::map<std::string, std::string> TitleData;
    std::map<std::string, UserDataRecord> UserData;
    // Zero is also the value before any reply is read, so it does not prove that user data
    // arrived.
    uint32_t UserDataVersion = 0;
    std::vector<ItemInstance> UserInventory;
    std::map<std::string, UserDataRecord> UserReadOnlyData;
    uint32_t UserReadOnlyDataVersion = 0;
    std::map<std::string, int32_t> UserVirtualCurrency;
    std::map<std::string, VirtualCurrencyRechargeTime> UserVirtualCurrencyRechargeTimes;
};
UMBRAK_WIRE_RECORD(GetPlayerCombinedInfoResultPayload, AccountInfo, PlayerProfile, PlayerStatistics, TitleData,
                   UserData, UserDataVersion, UserInventory, UserReadOnlyData, UserReadOnlyDataVersion,
                   UserVirtualCurrency, UserVirtualCurrencyRechargeTimes)

struct LoginWithAndroidDeviceIDRequest {
    std::string AndroidDevice;
    std::string AndroidDeviceId;
    // Unset and false are different values here: unset states no choice, false states that a
    // missing account is not to be created.
    std::optional<bool> CreateAccount;
    // What is asked for here comes back in LoginResult::InfoResultPayload, which spares separate
    // calls after the login.
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    std::string OS;
    // A title set by the caller wins: BackendClient::Send adds its own only when the serialized
    // request has no TitleId.
    std::string TitleId;
};
UMBRAK_WIRE_RECORD(LoginWithAndroidDeviceIDRequest, AndroidDevice, AndroidDeviceId, CreateAccount,
                   InfoRequestParameters, OS, TitleId)

struct LoginWithPlayFabRequest {
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    // This login has no CreateAccount choice, so the account must already exist with these
    // credentials, for instance through AddUsernamePasswordRequest.
    std::string Password;
    std::string TitleId;
    std::string Username;
};
UMBRAK_WIRE_RECORD(LoginWithPlayFabRequest, InfoRequestParameters, Password, TitleId, Username)

struct LoginWithFacebookRequest {
    // Facebook's classic login yields an access token and its limited login an authentication
    // token; the caller fills in the one its sign-in produced.
    std::string AccessToken;
    std::string AuthenticationToken;
    std::optional<bool> CreateAccount;
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    std::string TitleId;
};
UMBRAK_WIRE_RECORD(LoginWithFacebookRequest, AccessToken, AuthenticationToken, CreateAccount, InfoRequestParameters,
                   TitleId)

struct LoginWithGoogleAccountRequest {
    std::optional<bool> CreateAccount;
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    // Google's authorization codes work once, so repeating a login needs a newly obtained code.
    std::string ServerAuthCode;
    std::optional<bool> SetEmail;
    std::string TitleId;
};
UMBRAK_WIRE_RECORD(LoginWithGoogleAccountRequest, CreateAccount, InfoRequestParameters, ServerAuthCode, SetEmail,
                   TitleId)

struct LoginResult {
    std::optional<EntityTokenResponse> EntityToken;
    // Check for a value before use: a login that requested no extra data can succeed without it.
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    // Kept as the backend's text; a reader that needs to compare times has to parse it first.
    std::string LastLoginTime;
    bool NewlyCreated = false;
    std::string PlayFabId;
    // BackendClient::Exchange takes the ticket from the raw reply before this record is filled,
    // and turns a login without a non-empty one into an error. Callers need not pass it back to
    // the client.
    std::string SessionTicket;
    std::optional<UserSettings> SettingsForUser;
};
UMBRAK_WIRE_RECORD(LoginResult, EntityToken, InfoResultPayload, LastLoginTime, NewlyCreated, PlayFabId,
                   SessionTicket, SettingsForUser)

struct LinkAndroidDeviceIDRequest {
    std::string AndroidDevice;
    std::string AndroidDeviceId;
    // Decides what happens when the device already belongs to another player: true moves the link
    // to the caller. The caller is known by the session ticket in the header, so the link requests
    // carry no player id.
    std::optional<bool> ForceLink;
    std::string OS;
};
UMBRAK_WIRE_RECORD(LinkAndroidDeviceIDRequest, AndroidDevice, AndroidDeviceId, ForceLink, OS)

struct LinkFacebookAccountRequest {
    std::string AccessToken;
    std::string AuthenticationToken;
    std::optional<bool> ForceLink;
};
UMBRAK_WIRE_RECORD(LinkFacebookAccountRequest, AccessToken, AuthenticationToken, ForceLink)

struct LinkGoogleAccountRequest {
    std::optional<bool> ForceLink;
    // A code already spent on LoginWithGoogleAccount cannot be used again for linking.
    std::string ServerAuthCode;
};
UMBRAK_WIRE_RECORD(LinkGoogleAccountRequest, ForceLink, ServerAuthCode)

struct UnlinkAndroidDeviceIDRequest {
    std::string AndroidDeviceId;  // empty: the id most recently used to sign in
};
UMBRAK_WIRE_RECORD(UnlinkAndroidDeviceIDRequest, AndroidDeviceId)

struct UnlinkCustomIDRequest {
    std::string CustomId;  // empty: the id most recently used to sign in
};
UMBRAK_WIRE_RECORD(UnlinkCustomIDRequest, CustomId)

using LinkAndroidDeviceIDResult = EmptyRecord;
using LinkFacebookAccountResult = EmptyRecord;
using LinkGoogleAccountResult = EmptyRecord;
using UnlinkAndroidDeviceIDResult = EmptyRecord;
using UnlinkCustomIDResult = EmptyRecord;
using UnlinkFacebookAccountRequest = EmptyRecord;
using UnlinkFacebookAccountResult = EmptyRecord;
using UnlinkGoogleAccountRequest = EmptyRecord;
using UnlinkGoogleAccountResult = EmptyRecord;

// Adds credentials to the account that is signed in, so it goes out as a player call. Afterwards
// LoginWithPlayFabRequest can use the same Username and Password.
struct AddUsernamePasswordRequest {
    std::string Email;
    std::string Password;
    std::string Username;
};
UMBRAK_WIRE_RECORD(AddUsernamePasswordRequest, Email, Password, Username)

struct AddUsernamePasswordResult {
    std::string Username;
};
UMBRAK_WIRE_RECORD(AddUsernamePasswordResult, Username)

struct SendAccountRecoveryEmailRequest {
    std::string Email;
    std::string EmailTemplateId;
    // The mail request is sent without a session ticket, as its user may be unable to sign in, so
    // the title has to be in the body. An empty one is filled in as for logins.
    std::string TitleId;
};
UMBRAK_WIRE_RECORD(SendAccountRecoveryEmailRequest, Email, EmailTemplateId, TitleId)
using SendAccountRecoveryEmailResult = EmptyRecord;

struct GetAccountInfoRequest {
    std::string Email;
    std::string PlayFabId;  // all four empty: the caller
    std::string TitleDisplayName;
    std::string Username;
};
UMBRAK_WIRE_RECORD(GetAccountInfoRequest, Email, PlayFabId, TitleDisplayName, Username)

struct GetAccountInfoResult {
    // A successful answer can still lack the account, so test the optional before reading it.
    std::optional<UserAccountInfo> AccountInfo;
};
UMBRAK_WIRE_RECORD(GetAccountInfoResult, AccountInfo)

struct GetPlayerProfileRequest {
    std::string PlayFabId;  // empty: the caller
    // Selects which parts of the profile are wanted; it is the same type that the combined login
    // request uses.
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
};
UMBRAK_WIRE_RECORD(GetPlayerProfileRequest, PlayFabId, ProfileConstraints)

struct GetPlayerProfileResult {
    std::optional<PlayerProfileModel> PlayerProfile;
};
UMBRAK_WIRE_RECORD(GetPlayerProfileResult, PlayerProfile)

struct UpdateUserTitleDisplayNameRequest {
    // There is no player id: the name is set for the account whose ticket the call carries.
    std::string DisplayName;
};
UMBRAK_WIRE_RECORD(UpdateUserTitleDisplayNameRequest, DisplayName)

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};
UMBRAK_WIRE_RECORD(UpdateUserTitleDisplayNameResult, DisplayName)

}  // namespace InGameData
