/*
 * Turns typed backend calls into jobs for one worker thread and brings their answers back to the
 * main thread. Each public operation is a macro-made wrapper around Send, which serializes the
 * request at once and queues a job; the job runs Exchange for the round trip and posts the
 * outcome, and the callbacks run when the main-thread queue is drained. Session outlives the
 * client if posted answers still hold it. Its generation and login counters let a late answer find
 * out whether the credentials were forgotten or replaced in the meantime.
 */
#include "data/backend/BackendClient.h"

#include <exception>
#include <mutex>

#include "data/backend/ReplyReader.h"
#include "data/backend/RequestWorker.h"
#include "engine/core/MainThreadQueue.h"

namespace InGameData {

using Json = nlohmann::json;

// Shared with the worker and with posted answers, which may outlive the client.
struct BackendClient::Session {
    mutable std::mutex mutex;
    std::string ticket;       // worker writes on login, reads on send
    uint64_t generation = 0;  // bumped by ForgetAllCredentials
    uint64_t login = 0;       // bumped with each ticket taken: which session a call carried
    bool loggedIn = false;    // main thread only
    Utility::Event<const BackendError&> rejected;  // main thread only

    uint64_t Generation() const {
        std::lock_guard lock(mutex);
        return generation;
    }
    uint64_t Login() const {
        std::lock_guard lock(mutex);
        return login;
    }
    // Ticket and login number are copied under one lock. Two separate reads could pair an old
    // ticket with a newer login's number, and a refusal of the old ticket would then count against
    // the new session.
    std::string Ticket(uint64_t& ofLogin) const {
        std::lock_guard lock(mutex);
        ofLogin = login;
        return ticket;
    }
    void SetTicket(std::string value, uint64_t forGeneration) {
        std::lock_guard lock(mutex);
        // Drops the ticket of a login overtaken by ForgetAllCredentials: one made at generation 0
        // finds 1 here, so the player stays signed out.
        if (forGeneration != generation) return;
        ticket = std::move(value);
        ++login;
    }
};

namespace {

// Compact output: -1 adds no line breaks or indentation, and false keeps non-ASCII letters as
// UTF-8 instead of escaping them.
std::string Dump(const Json& body) {
    // Text that is not UTF-8 is sent with replacement characters rather than thrown on.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Builds the client's own error for a request that gave no usable result. It pairs code 500 with
// HTTP status 200, so callers should judge by Error, not HttpStatus. Code 500 is not a session
// error and so does not raise the rejected event.
BackendError InvalidResponse(std::string message) {
    BackendError error;
    error.ErrorMessage = std::move(message);
    error.Error = BackendError::InvalidResponseCode;
    error.ErrorName = "InvalidResponse";
    error.HttpStatus = 200;
    return error;
}

}  // namespace

BackendClient::BackendClient(std::unique_ptr<IBackendTransport> transport, Engine::MainThreadQueue& mainThread,
                             BackendClientSettings settings)
    : transport(std::move(transport)),
      mainThread(mainThread),
      settings(std::move(settings)),
      session(std::make_shared<Session>()),
      worker(std::make_unique<RequestWorker>()) {}

// Jobs hold a plain this and use the transport, settings and session, so the worker has to go
// while those still exist. The body stands here because the header merely forward-declares
// RequestWorker, and deleting it needs the full type.
BackendClient::~BackendClient() { worker.reset(); }

bool BackendClient::WaitUntilSent(std::chrono::milliseconds timeout) { return worker->WaitUntilIdle(timeout); }

std::vector<std::string> BackendClient::PendingOperations() const { return worker->Pending(); }

// Turns true when the posted login answer runs, so the worker may already hold a ticket while this
// is still false.
bool BackendClient::IsClientLoggedIn() const { return session->loggedIn; }

Utility::Event<const BackendError&>& BackendClient::OnSessionRejected() { return session->rejected; }

// Does not cancel queued work: player calls still go out, but without a ticket unless a newer
// login supplies one. The raised generation keeps older logins from storing a ticket or setting
// loggedIn, and older refusals from raising the event.
void BackendClient::ForgetAllCredentials() {
    std::lock_guard lock(session->mutex);
    session->ticket.clear();
    ++session->generation;
    session->loggedIn = false;
}

std::variant<Json, BackendError> BackendClient::Exchange(const std::string& operation, CallKind kind,
                                                         const std::string& body, uint64_t generation,
                                                         uint64_t& sentLogin) {
    TransportRequest request;
    request.Operation = "Client/" + operation;
    request.Body = body;
    request.Headers.emplace_back("Content-Type", "application/json");
    if (kind == CallKind::Player) {
        std::string ticket = session->Ticket(sentLogin);
        // An empty ticket means signed out. The call is sent without the header and the backend
        // decides whether to refuse it.
        if (!ticket.empty()) request.Headers.emplace_back("X-Authorization", std::move(ticket));
    }
    TransportReply reply = transport->Send(request);
    // Runs before the reply is examined, so a backend error that did arrive still counts as
    // delivered.
    if (settings.OnRequestOutcome) settings.OnRequestOutcome(reply.Delivered);

    auto outcome = ReplyReader::Read(reply);
    if (auto* data = std::get_if<Json>(&outcome)) {
        if (kind == CallKind::Login) {
            auto ticket = data->find("SessionTicket");
            if (ticket == data->end() || !ticket->is_string() || ticket->get<std::string>().empty())
                return InvalidResponse("The login reply carries no session ticket");
            // Stored on the worker, before the next job starts, so a player call queued right
            // behind the login carries the new ticket without waiting for the main thread.
            session->SetTicket(ticket->get<std::string>(), generation);
        }
        // A cloud function can fail inside a call that itself succeeded. Its error record is
        // lifted out here so the caller gets onError rather than a success holding a failure.
        if (operation == "ExecuteCloudScript") {
            if (auto failed = ReplyReader::CloudScriptError(*data)) return *failed;
        }
    }
    return outcome;
}

template <typename Result, typename Request>
void BackendClient::Send(const char* operation, CallKind kind, const Request& request,
                         SuccessCallback<Result> onSuccess, ErrorCallback onError) {
    Json body = Wire::ToJson(request);
    // With the default settings, a LoginWithPlayFab that leaves TitleId empty is sent with
    // "UMBRAK".
    if (kind != CallKind::Player && !settings.TitleId.empty() && !body.contains("TitleId"))
        body["TitleId"] = settings.TitleId;
    // Taken when the call is made, not when its job runs, so a ForgetAllCredentials in between
    // makes the call outdated.
    uint64_t generation = session->Generation();
    // The job owns its operation name and body text, so the caller's request may go away once Send
    // returns. It is mutable because the callbacks are moved on into the posted answer.
    auto job = [this, op = std::string(operation), kind, text = Dump(body), generation,
                onSuccess = std::move(onSuccess), onError = std::move(onError)]() mutable {
        std::variant<Result, BackendError> answer = InvalidResponse("The backend request failed");
        uint64_t sentLogin = 0;
        try {
            auto outcome = Exchange(op, kind, text, generation, sentLogin);
            if (auto* data = std::get_if<Json>(&outcome)) {
                Result result{};
                Wire::FromJson(*data, result);
                answer = std::move(result);
            } else {
                answer = std::get<BackendError>(std::move(outcome));
            }
        } catch (const std::exception& e) {
            // Catches what the transport, the reader or the conversion to Result throws, such as a
            // field of the wrong JSON type. Otherwise the exception would leave the job and the
            // caller would get no answer.
            answer = InvalidResponse(std::string("The backend request failed: ") + e.what());
        }
        // Captures the shared session and not this, because the answer may run after the client is
        // destroyed.
        mainThread.Post([session = session, kind, generation, sentLogin, answer = std::move(answer),
                         onSuccess = std::move(onSuccess), onError = std::move(onError)] {
            if (const auto* result = std::get_if<Result>(&answer)) {
                // Set before onSuccess, so that callback already sees the client as logged in. If
                // the credentials were forgotten meanwhile, the flag stays false but onSuccess
                // still runs.
                if (kind == CallKind::Login && generation == session->Generation()) session->loggedIn = true;
                if (onSuccess) onSuccess(*result);
                return;
            }
            // A refusal counts against the session only if the call carried the current login's
            // ticket. Say a call leaves under login 1 and login 2 completes before its 1074 is
            // handled: 1 differs from 2, so just onError runs. Raising does not clear loggedIn, so
            // two refusals under one login can raise the event twice unless a handler forgets the
            // credentials.
            const BackendError& error = std::get<BackendError>(answer);
            // Before the error callback, so a call that callback makes queues behind whatever
            // login the session's owner starts.
            if (kind == CallKind::Player && error.IsSessionError() && session->loggedIn &&
                generation == session->Generation() && sentLogin == session->Login())
                session->rejected.Raise(error);
            if (onError) onError(error);
        });
    };
    worker->Enqueue(std::move(job), operation);
}

// The method name doubles as the operation name: LoginWithPlayFab is sent as
// "Client/LoginWithPlayFab". Renaming a method therefore changes the request, and for
// ExecuteCloudScript also the comparison in Exchange.
#define UMBRAK_CLIENT_OPERATION(Name, Kind, Request, Result)                                                 \
    void BackendClient::Name(const Request& request, SuccessCallback<Result> onSuccess, ErrorCallback onError) { \
        Send<Result>(#Name, CallKind::Kind, request, std::move(onSuccess), std::move(onError));                  \
    }

// The kind sets the handling: Login fills in the title and stores a ticket, Player sends the
// ticket, and Anonymous fills in the title but neither sends nor stores one.
UMBRAK_CLIENT_OPERATION(LoginWithAndroidDeviceID, Login, LoginWithAndroidDeviceIDRequest, LoginResult)
UMBRAK_CLIENT_OPERATION(LoginWithPlayFab, Login, LoginWithPlayFabRequest, LoginResult)
UMBRAK_CLIENT_OPERATION(LoginWithFacebook, Login, LoginWithFacebookRequest, LoginResult)
UMBRAK_CLIENT_OPERATION(LoginWithGoogleAccount, Login, LoginWithGoogleAccountRequest, LoginResult)
UMBRAK_CLIENT_OPERATION(LinkAndroidDeviceID, Player, LinkAndroidDeviceIDRequest, LinkAndroidDeviceIDResult)
UMBRAK_CLIENT_OPERATION(LinkFacebookAccount, Player, LinkFacebookAccountRequest, LinkFacebookAccountResult)
UMBRAK_CLIENT_OPERATION(LinkGoogleAccount, Player, LinkGoogleAccountRequest, LinkGoogleAccountResult)
UMBRAK_CLIENT_OPERATION(UnlinkAndroidDeviceID, Player, UnlinkAndroidDeviceIDRequest, UnlinkAndroidDeviceIDResult)
UMBRAK_CLIENT_OPERATION(UnlinkCustomID, Player, UnlinkCustomIDRequest, UnlinkCustomIDResult)
UMBRAK_CLIENT_OPERATION(UnlinkFacebookAccount, Player, UnlinkFacebookAccountRequest, UnlinkFacebookAccountResult)
UMBRAK_CLIENT_OPERATION(UnlinkGoogleAccount, Player, UnlinkGoogleAccountRequest, UnlinkGoogleAccountResult)
UMBRAK_CLIENT_OPERATION(AddUsernamePassword, Player, AddUsernamePasswordRequest, AddUsernamePasswordResult)
UMBRAK_CLIENT_OPERATION(SendAccountRecoveryEmail, Anonymous, SendAccountRecoveryEmailRequest,
                        SendAccountRecoveryEmailResult)
UMBRAK_CLIENT_OPERATION(GetAccountInfo, Player, GetAccountInfoRequest, GetAccountInfoResult)
UMBRAK_CLIENT_OPERATION(GetPlayerProfile, Player, GetPlayerProfileRequest, GetPlayerProfileResult)
UMBRAK_CLIENT_OPERATION(UpdateUserTitleDisplayName, Player, UpdateUserTitleDisplayNameRequest,
                        UpdateUserTitleDisplayNameResult)
UMBRAK_CLIENT_OPERATION(GetTime, Player, GetTimeRequest, GetTimeResult)
UMBRAK_CLIENT_OPERATION(GetTitleData, Player, GetTitleDataRequest, GetTitleDataResult)
UMBRAK_CLIENT_OPERATION(GetUserData, Player, GetUserDataRequest, GetUserDataResult)
UMBRAK_CLIENT_OPERATION(UpdateUserData, Player, UpdateUserDataRequest, UpdateUserDataResult)
UMBRAK_CLIENT_OPERATION(UpdatePlayerStatistics, Player, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)
UMBRAK_CLIENT_OPERATION(GetLeaderboard, Player, GetLeaderboardRequest, GetLeaderboardResult)
UMBRAK_CLIENT_OPERATION(GetLeaderboardAroundPlayer, Player, GetLeaderboardAroundPlayerRequest,
                        GetLeaderboardAroundPlayerResult)
UMBRAK_CLIENT_OPERATION(GetCatalogItems, Player, GetCatalogItemsRequest, GetCatalogItemsResult)
UMBRAK_CLIENT_OPERATION(GetStoreItems, Player, GetStoreItemsRequest, GetStoreItemsResult)
UMBRAK_CLIENT_OPERATION(PurchaseItem, Player, PurchaseItemRequest, PurchaseItemResult)
UMBRAK_CLIENT_OPERATION(GetUserInventory, Player, GetUserInventoryRequest, GetUserInventoryResult)
UMBRAK_CLIENT_OPERATION(ValidateGooglePlayPurchase, Player, ValidateGooglePlayPurchaseRequest,
                        ValidateGooglePlayPurchaseResult)
UMBRAK_CLIENT_OPERATION(ExecuteCloudScript, Player, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)

#undef UMBRAK_CLIENT_OPERATION

}  // namespace InGameData
