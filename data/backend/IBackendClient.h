// IBackendClient: every backend operation the game calls, with its request record, a success
// callback that receives the result record and an error callback that receives BackendError.
//
// Main thread only. Each call returns at once; exactly one of its two callbacks runs later, on
// the main thread, when the frame loop drains the main-thread queue — never inside the call.
// Calls reach the backend in the order they were made. A callback may be empty (the outcome is
// then dropped). ExecuteCloudScript results whose Error is set go to the error callback.
// OnSessionRejected tells whoever owns the session that the backend stopped accepting it.
#pragma once

#include <functional>

#include "data/backend/AccountRecords.h"
#include "data/backend/BackendError.h"
#include "data/backend/CloudScriptRecords.h"
#include "data/backend/DataRecords.h"
#include "data/backend/EconomyRecords.h"
#include "engine/core/Event.h"

namespace InGameData {

template <typename Result>
using SuccessCallback = std::function<void(const Result&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

class IBackendClient {
public:
    virtual ~IBackendClient() = default;

    // True once a login has succeeded (its success callback has run), until ForgetAllCredentials.
    virtual bool IsClientLoggedIn() const = 0;
    // Drops the session ticket; requests made afterwards go without one. A login still in flight
    // does not bring the old session back.
    virtual void ForgetAllCredentials() = 0;
    // Raised on the main thread, just before the error callback, when a player call sent with
    // the current session is answered NotAuthenticated or InvalidSessionTicket (the ticket
    // expired or was revoked) while the client is logged in. Not raised while logged out, nor
    // for a call that carried an older ticket than the latest login's.
    virtual Utility::Event<const BackendError&>& OnSessionRejected() = 0;

    // Login and account.
    virtual void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                          SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) = 0;
    virtual void LoginWithPlayFab(const LoginWithPlayFabRequest& request, SuccessCallback<LoginResult> onSuccess,
                                  ErrorCallback onError) = 0;
    virtual void LoginWithFacebook(const LoginWithFacebookRequest& request, SuccessCallback<LoginResult> onSuccess,
                                   ErrorCallback onError) = 0;
    virtual void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                        SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) = 0;
    virtual void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                                     SuccessCallback<LinkAndroidDeviceIDResult> onSuccess, ErrorCallback onError) = 0;
    virtual void LinkFacebookAccount(const LinkFacebookAccountRequest& request,
                                     SuccessCallback<LinkFacebookAccountResult> onSuccess, ErrorCallback onError) = 0;
    virtual void LinkGoogleAccount(const LinkGoogleAccountRequest& request,
                                   SuccessCallback<LinkGoogleAccountResult> onSuccess, ErrorCallback onError) = 0;
    virtual void UnlinkAndroidDeviceID(const UnlinkAndroidDeviceIDRequest& request,
                                       SuccessCallback<UnlinkAndroidDeviceIDResult> onSuccess,
                                       ErrorCallback onError) = 0;
    virtual void UnlinkCustomID(const UnlinkCustomIDRequest& request, SuccessCallback<UnlinkCustomIDResult> onSuccess,
                                ErrorCallback onError) = 0;
    virtual void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request,
                                       SuccessCallback<UnlinkFacebookAccountResult> onSuccess,
                                       ErrorCallback onError) = 0;
    virtual void UnlinkGoogleAccount(const UnlinkGoogleAccountRequest& request,
                                     SuccessCallback<UnlinkGoogleAccountResult> onSuccess, ErrorCallback onError) = 0;
    virtual void AddUsernamePassword(const AddUsernamePasswordRequest& request,
                                     SuccessCallback<AddUsernamePasswordResult> onSuccess, ErrorCallback onError) = 0;
    virtual void SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                          SuccessCallback<SendAccountRecoveryEmailResult> onSuccess,
                                          ErrorCallback onError) = 0;
    virtual void GetAccountInfo(const GetAccountInfoRequest& request, SuccessCallback<GetAccountInfoResult> onSuccess,
                                ErrorCallback onError) = 0;
    virtual void GetPlayerProfile(const GetPlayerProfileRequest& request,
                                  SuccessCallback<GetPlayerProfileResult> onSuccess, ErrorCallback onError) = 0;
    virtual void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                            SuccessCallback<UpdateUserTitleDisplayNameResult> onSuccess,
                                            ErrorCallback onError) = 0;

    // Data.
    virtual void GetTime(const GetTimeRequest& request, SuccessCallback<GetTimeResult> onSuccess,
                         ErrorCallback onError) = 0;
    virtual void GetTitleData(const GetTitleDataRequest& request, SuccessCallback<GetTitleDataResult> onSuccess,
                              ErrorCallback onError) = 0;
    virtual void GetUserData(const GetUserDataRequest& request, SuccessCallback<GetUserDataResult> onSuccess,
                             ErrorCallback onError) = 0;
    virtual void UpdateUserData(const UpdateUserDataRequest& request, SuccessCallback<UpdateUserDataResult> onSuccess,
                                ErrorCallback onError) = 0;
    virtual void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                        SuccessCallback<UpdatePlayerStatisticsResult> onSuccess,
                                        ErrorCallback onError) = 0;

    // Leaderboards.
    virtual void GetLeaderboard(const GetLeaderboardRequest& request, SuccessCallback<GetLeaderboardResult> onSuccess,
                                ErrorCallback onError) = 0;
    virtual void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                            SuccessCallback<GetLeaderboardAroundPlayerResult> onSuccess,
                                            ErrorCallback onError) = 0;

    // Economy.
    virtual void GetCatalogItems(const GetCatalogItemsRequest& request,
                                 SuccessCallback<GetCatalogItemsResult> onSuccess, ErrorCallback onError) = 0;
    virtual void GetStoreItems(const GetStoreItemsRequest& request, SuccessCallback<GetStoreItemsResult> onSuccess,
                               ErrorCallback onError) = 0;
    virtual void PurchaseItem(const PurchaseItemRequest& request, SuccessCallback<PurchaseItemResult> onSuccess,
                              ErrorCallback onError) = 0;
    virtual void GetUserInventory(const GetUserInventoryRequest& request,
                                  SuccessCallback<GetUserInventoryResult> onSuccess, ErrorCallback onError) = 0;
    // Grants the real-money item a signed store receipt names, once per order.
    virtual void ValidateGooglePlayPurchase(const ValidateGooglePlayPurchaseRequest& request,
                                            SuccessCallback<ValidateGooglePlayPurchaseResult> onSuccess,
                                            ErrorCallback onError) = 0;

    // Server scripts.
    virtual void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                    SuccessCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError) = 0;
};

}  // namespace InGameData
