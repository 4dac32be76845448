// BackendClient: IBackendClient over a transport — requests serialized on the main thread,
// sent one by one from its worker thread, answers posted back to the main-thread queue.
//
// Construct, call and destroy on the main thread. The session ticket of the latest successful
// login is sent as X-Authorization on every later player call (even one queued before the
// login answered, since it is read when the call is sent). WaitUntilSent lets the game finish
// what is queued before it exits or goes to the background. Destroying the client waits for the
// request in progress and drops the unsent ones without calling back; answers already posted
// still run safely, touching nothing of the destroyed client. OnSessionRejected lives with the
// session, so an answer posted after the client went still raises it safely (to no one).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/backend/IBackendClient.h"
#include "data/backend/IBackendTransport.h"

namespace Engine {
class MainThreadQueue;
}

namespace InGameData {

class RequestWorker;

struct BackendClientSettings {
    // Filled into logins and recovery mails that leave TitleId empty.
    std::string TitleId = "UMBRAK";
    // Told, on the worker thread, whether each request got a reply at all (reachability).
    std::function<void(bool delivered)> OnRequestOutcome;
};

class BackendClient final : public IBackendClient {
public:
    BackendClient(std::unique_ptr<IBackendTransport> transport, Engine::MainThreadQueue& mainThread,
                  BackendClientSettings settings = {});
    ~BackendClient() override;
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    bool IsClientLoggedIn() const override;
    void ForgetAllCredentials() override;
    Utility::Event<const BackendError&>& OnSessionRejected() override;

    // Waits, at most `timeout`, until every request made so far (and any made meanwhile from
    // another thread) has been sent and its answer posted to the main-thread queue; the answers
    // run at the next drain. False when the time ran out first. Not on the worker.
    bool WaitUntilSent(std::chrono::milliseconds timeout);
    // The operations not sent yet: the one under way first, then the queued ones in order.
    std::vector<std::string> PendingOperations() const;

    void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                  SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) override;
    void LoginWithPlayFab(const LoginWithPlayFabRequest& request, SuccessCallback<LoginResult> onSuccess,
                          ErrorCallback onError) override;
    void LoginWithFacebook(const LoginWithFacebookRequest& request, SuccessCallback<LoginResult> onSuccess,
                           ErrorCallback onError) override;
    void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request, SuccessCallback<LoginResult> onSuccess,
                                ErrorCallback onError) override;
    void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                             SuccessCallback<LinkAndroidDeviceIDResult> onSuccess, ErrorCallback onError) override;
    void LinkFacebookAccount(const LinkFacebookAccountRequest& request,
                             SuccessCallback<LinkFacebookAccountResult> onSuccess, ErrorCallback onError) override;
    void LinkGoogleAccount(const LinkGoogleAccountRequest& request, SuccessCallback<LinkGoogleAccountResult> onSuccess,
                           ErrorCallback onError) override;
    void UnlinkAndroidDeviceID(const UnlinkAndroidDeviceIDRequest& request,
                               SuccessCallback<UnlinkAndroidDeviceIDResult> onSuccess, ErrorCallback onError) override;
    void UnlinkCustomID(const UnlinkCustomIDRequest& request, SuccessCallback<UnlinkCustomIDResult> onSuccess,
                        ErrorCallback onError) override;
    void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request,
                               SuccessCallback<UnlinkFacebookAccountResult> onSuccess, ErrorCallback onError) override;
    void UnlinkGoogleAccount(const UnlinkGoogleAccountRequest& request,
                             SuccessCallback<UnlinkGoogleAccountResult> onSuccess, ErrorCallback onError) override;
    void AddUsernamePassword(const AddUsernamePasswordRequest& request,
                             SuccessCallback<AddUsernamePasswordResult> onSuccess, ErrorCallback onError) override;
    void SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                  SuccessCallback<SendAccountRecoveryEmailResult> onSuccess,
                                  ErrorCallback onError) override;
    void GetAccountInfo(const GetAccountInfoRequest& request, SuccessCallback<GetAccountInfoResult> onSuccess,
                        ErrorCallback onError) override;
    void GetPlayerProfile(const GetPlayerProfileRequest& request, SuccessCallback<GetPlayerProfileResult> onSuccess,
                          ErrorCallback onError) override;
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    SuccessCallback<UpdateUserTitleDisplayNameResult> onSuccess,
                                    ErrorCallback onError) override;
    void GetTime(const GetTimeRequest& request, SuccessCallback<GetTimeResult> onSuccess,
                 ErrorCallback onError) override;
    void GetTitleData(const GetTitleDataRequest& request, SuccessCallback<GetTitleDataResult> onSuccess,
                      ErrorCallback onError) override;
    void GetUserData(const GetUserDataRequest& request, SuccessCallback<GetUserDataResult> onSuccess,
                     ErrorCallback onError) override;
    void UpdateUserData(const UpdateUserDataRequest& request, SuccessCallback<UpdateUserDataResult> onSuccess,
                        ErrorCallback onError) override;
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                SuccessCallback<UpdatePlayerStatisticsResult> onSuccess,
                                ErrorCallback onError) override;
    void GetLeaderboard(const GetLeaderboardRequest& request, SuccessCallback<GetLeaderboardResult> onSuccess,
                        ErrorCallback onError) override;
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                    SuccessCallback<GetLeaderboardAroundPlayerResult> onSuccess,
                                    ErrorCallback onError) override;
    void GetCatalogItems(const GetCatalogItemsRequest& request, SuccessCallback<GetCatalogItemsResult> onSuccess,
                         ErrorCallback onError) override;
    void GetStoreItems(const GetStoreItemsRequest& request, SuccessCallback<GetStoreItemsResult> onSuccess,
                       ErrorCallback onError) override;
    void PurchaseItem(const PurchaseItemRequest& request, SuccessCallback<PurchaseItemResult> onSuccess,
                      ErrorCallback onError) override;
    void GetUserInventory(const GetUserInventoryRequest& request, SuccessCallback<GetUserInventoryResult> onSuccess,
                          ErrorCallback onError) override;
    void ValidateGooglePlayPurchase(const ValidateGooglePlayPurchaseRequest& request,
                                    SuccessCallback<ValidateGooglePlayPurchaseResult> onSuccess,
                                    ErrorCallback onError) override;
    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            SuccessCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError) override;

    struct Session;

private:
    enum class CallKind { Player, Login, Anonymous };

    // One round trip on the worker: headers, transport, envelope, login ticket, cloud errors.
    // `sentLogin` receives which login's ticket a player call carried.
    std::variant<nlohmann::json, BackendError> Exchange(const std::string& operation, CallKind kind,
                                                         const std::string& body, uint64_t generation,
                                                         uint64_t& sentLogin);

    template <typename Result, typename Request>
    void Send(const char* operation, CallKind kind, const Request& request, SuccessCallback<Result> onSuccess,
              ErrorCallback onError);

    std::unique_ptr<IBackendTransport> transport;
    Engine::MainThreadQueue& mainThread;
    BackendClientSettings settings;
    std::shared_ptr<Session> session;
    std::unique_ptr<RequestWorker> worker;  // last: joined before the rest goes
};

}  // namespace InGameData
