// UMBRAK_BACKEND_OPERATIONS(X): every operation of IBackendClient as X(Operation, Request,
// Result), in the interface's order, with the record types of namespace InGameData. Wrappers that
// forward every call (a client that counts or times its calls) expand it once instead of listing
// the operations again; an operation added to the interface but not here leaves such a wrapper
// abstract, so it fails to build until the list is complete.
#pragma once

#define UMBRAK_BACKEND_OPERATIONS(X)                                                                   \
    X(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, LoginResult)                          \
    X(LoginWithPlayFab, LoginWithPlayFabRequest, LoginResult)                                          \
    X(LoginWithFacebook, LoginWithFacebookRequest, LoginResult)                                        \
    X(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, LoginResult)                              \
    X(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, LinkAndroidDeviceIDResult)                      \
    X(LinkFacebookAccount, LinkFacebookAccountRequest, LinkFacebookAccountResult)                      \
    X(LinkGoogleAccount, LinkGoogleAccountRequest, LinkGoogleAccountResult)                            \
    X(UnlinkAndroidDeviceID, UnlinkAndroidDeviceIDRequest, UnlinkAndroidDeviceIDResult)                \
    X(UnlinkCustomID, UnlinkCustomIDRequest, UnlinkCustomIDResult)                                     \
    X(UnlinkFacebookAccount, UnlinkFacebookAccountRequest, UnlinkFacebookAccountResult)                \
    X(UnlinkGoogleAccount, UnlinkGoogleAccountRequest, UnlinkGoogleAccountResult)                      \
    X(AddUsernamePassword, AddUsernamePasswordRequest, AddUsernamePasswordResult)                      \
    X(SendAccountRecoveryEmail, SendAccountRecoveryEmailRequest, SendAccountRecoveryEmailResult)       \
    X(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)                                     \
    X(GetPlayerProfile, GetPlayerProfileRequest, GetPlayerProfileResult)                               \
    X(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult) \
    X(GetTime, GetTimeRequest, GetTimeResult)                                                          \
    X(GetTitleData, GetTitleDataRequest, GetTitleDataResult)                                           \
    X(GetUserData, GetUserDataRequest, GetUserDataResult)                                              \
    X(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)                                     \
    X(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)             \
    X(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult)                                     \
    X(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest, GetLeaderboardAroundPlayerResult) \
    X(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)                                  \
    X(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)                                        \
    X(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)                                           \
    X(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)                               \
    X(ValidateGooglePlayPurchase, ValidateGooglePlayPurchaseRequest, ValidateGooglePlayPurchaseResult) \
    X(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
