// TrackedBackendClient: the game's backend client as the scene sees it — every call forwarded to
// the real client, with a count of the calls whose answer has not run yet.
//
// The headless frame loop reads InFlight to hold virtual time still while the backend works,
// so a minute of play never races a slow answer. Main thread only, like the client it wraps;
// the inner client must outlive this object.
#pragma once

#include "data/backend/IBackendClient.h"

namespace UmbrakGame {

class TrackedBackendClient final : public InGameData::IBackendClient {
public:
    explicit TrackedBackendClient(InGameData::IBackendClient& inner) : inner(inner) {}

    int InFlight() const { return inFlight; }
    // Calls made so far.
    long Calls() const { return calls; }

    bool IsClientLoggedIn() const override { return inner.IsClientLoggedIn(); }
    void ForgetAllCredentials() override { inner.ForgetAllCredentials(); }

#define UMBRAK_TRACKED_OPERATION(Operation, Request, Result)                                                      \
    void Operation(const InGameData::Request& request, InGameData::SuccessCallback<InGameData::Result> onSuccess, \
                   InGameData::ErrorCallback onError) override {                                                  \
        Begin();                                                                                                  \
        inner.Operation(request, Track(std::move(onSuccess)), Track(std::move(onError)));                         \
    }
    UMBRAK_TRACKED_OPERATION(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, LoginResult)
    UMBRAK_TRACKED_OPERATION(LoginWithPlayFab, LoginWithPlayFabRequest, LoginResult)
    UMBRAK_TRACKED_OPERATION(LoginWithFacebook, LoginWithFacebookRequest, LoginResult)
    UMBRAK_TRACKED_OPERATION(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, LoginResult)
    UMBRAK_TRACKED_OPERATION(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, LinkAndroidDeviceIDResult)
    UMBRAK_TRACKED_OPERATION(LinkFacebookAccount, LinkFacebookAccountRequest, LinkFacebookAccountResult)
    UMBRAK_TRACKED_OPERATION(LinkGoogleAccount, LinkGoogleAccountRequest, LinkGoogleAccountResult)
    UMBRAK_TRACKED_OPERATION(UnlinkAndroidDeviceID, UnlinkAndroidDeviceIDRequest, UnlinkAndroidDeviceIDResult)
    UMBRAK_TRACKED_OPERATION(UnlinkCustomID, UnlinkCustomIDRequest, UnlinkCustomIDResult)
    UMBRAK_TRACKED_OPERATION(UnlinkFacebookAccount, UnlinkFacebookAccountRequest, UnlinkFacebookAccountResult)
    UMBRAK_TRACKED_OPERATION(UnlinkGoogleAccount, UnlinkGoogleAccountRequest, UnlinkGoogleAccountResult)
    UMBRAK_TRACKED_OPERATION(AddUsernamePassword, AddUsernamePasswordRequest, AddUsernamePasswordResult)
    UMBRAK_TRACKED_OPERATION(SendAccountRecoveryEmail, SendAccountRecoveryEmailRequest, SendAccountRecoveryEmailResult)
    UMBRAK_TRACKED_OPERATION(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)
    UMBRAK_TRACKED_OPERATION(GetPlayerProfile, GetPlayerProfileRequest, GetPlayerProfileResult)
    UMBRAK_TRACKED_OPERATION(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest,
                             UpdateUserTitleDisplayNameResult)
    UMBRAK_TRACKED_OPERATION(GetTime, GetTimeRequest, GetTimeResult)
    UMBRAK_TRACKED_OPERATION(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
    UMBRAK_TRACKED_OPERATION(GetUserData, GetUserDataRequest, GetUserDataResult)
    UMBRAK_TRACKED_OPERATION(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
    UMBRAK_TRACKED_OPERATION(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)
    UMBRAK_TRACKED_OPERATION(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult)
    UMBRAK_TRACKED_OPERATION(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest,
                             GetLeaderboardAroundPlayerResult)
    UMBRAK_TRACKED_OPERATION(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
    UMBRAK_TRACKED_OPERATION(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)
    UMBRAK_TRACKED_OPERATION(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
    UMBRAK_TRACKED_OPERATION(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
    UMBRAK_TRACKED_OPERATION(ValidateGooglePlayPurchase, ValidateGooglePlayPurchaseRequest,
                             ValidateGooglePlayPurchaseResult)
    UMBRAK_TRACKED_OPERATION(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
#undef UMBRAK_TRACKED_OPERATION

private:
    void Begin() {
        ++inFlight;
        ++calls;
    }
    // Exactly one of a call's two callbacks runs, so each wrapper ends the call once.
    template <typename Callback>
    Callback Track(Callback callback) {
        return [this, callback = std::move(callback)](const auto& value) {
            --inFlight;
            if (callback) callback(value);
        };
    }

    InGameData::IBackendClient& inner;
    int inFlight = 0;
    long calls = 0;
};

}  // namespace UmbrakGame
