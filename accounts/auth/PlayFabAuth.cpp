/*
 * Logs in to the backend and then asks a cloud script whether this device may hold the session,
 * reporting success only once the claim is settled. Both device logins go through DeviceLogin and
 * differ in where a refusal goes and whether a failed claim call still counts as a result; the
 * user-name login shares only ClaimSession with them. The other account requests are sent without
 * a claim. Backend answers arrive in callbacks that hold a Ref to the component and do nothing
 * once it is gone.
 */
#include "accounts/auth/PlayFabAuth.h"

#include "accounts/localization/LocalizationReference.h"
#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"
#include "engine/core/InjectionContext.h"
#include "platform/IAppLifecycle.h"
#include "platform/IDeviceIdentifier.h"
#include "platform/INativeDialogs.h"

namespace Accounts {

namespace {

// Gives a refusal the shape of a backend error, so callers take it through the same ErrorCallback
// type as a failed login. Only the message and name are set; the code keeps BackendError's own
// default.
InGameData::BackendError RefusalError() {
    InGameData::BackendError error;
    error.ErrorMessage = PlayFabAuth::RefusedClaimMessage;
    error.ErrorName = "DuplicatedLogin";
    return error;
}

}  // namespace

PlayFabAuth::PlayFabAuth(PlayFabAuthSettings settings) : settings(std::move(settings)) {}

void PlayFabAuth::Inject(InGameData::IBackendClient* backendClient, Platform::IDeviceIdentifier* deviceIdentifier,
                         Platform::INativeDialogs* nativeDialogs, Platform::IAppLifecycle* appLifecycle,
                         Engine::ILogger* logger) {
    this->backendClient = backendClient;
    this->deviceIdentifier = deviceIdentifier;
    this->nativeDialogs = nativeDialogs;
    this->appLifecycle = appLifecycle;
    this->logger = logger;
}

void PlayFabAuth::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &PlayFabAuth::Inject);
}

std::string PlayFabAuth::DeviceId() const {
    return deviceIdentifier != nullptr ? deviceIdentifier->DeviceId() : std::string();
}

// With no identifier injected, DeviceId() is empty and this is the prefix alone; for the device id
// "abc" it is "Android_abc".
std::string PlayFabAuth::SessionDeviceId() const {
    return SessionIdPrefix + DeviceId();
}

bool PlayFabAuth::IsLoggedIn() const {
    return backendClient != nullptr && backendClient->IsClientLoggedIn();
}

void PlayFabAuth::Log(const std::string& message) const {
    if (logger != nullptr)
        logger->Log(message);
    else
        Engine::EngineLog::Info(message);
}

// The backend client is used without a test, which holds because callers get here from a login
// answer. accepted and refused are not tested for emptiness either, so they must be callable: the
// callers pass lambdas that test the user's callback themselves.
void PlayFabAuth::ClaimSession(std::function<void()> accepted,
                               std::function<void(const InGameData::BackendError&)> refused,
                               std::function<void()> failed) {
    InGameData::ExecuteCloudScriptRequest request;
    request.FunctionName = LoginClaimFunction;
    request.FunctionParameter = {{"currentDeviceId", SessionDeviceId()}};
    Engine::Ref<PlayFabAuth> self(this);
    backendClient->ExecuteCloudScript(
        request,
        [self, accepted = std::move(accepted), refused = std::move(refused)](
            const InGameData::ExecuteCloudScriptResult& result) {
            auto* me = self.Get();
            if (me == nullptr) return;
            // Only a boolean false refuses. True, null, a number or a string all fall through to
            // accepted, so a script that returns nothing still lets the player in.
            if (result.FunctionResult.is_boolean() && !result.FunctionResult.get<bool>()) {
                // Forgotten first, so whoever hears of the refusal already sees no session.
                me->backendClient->ForgetAllCredentials();
                refused(RefusalError());
                return;
            }
            accepted();
        },
        [self, failed = std::move(failed)](const InGameData::BackendError& error) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->Log(fmt::format("{} error code: {}", LoginClaimFunction, error.Error));
            if (failed) failed();
        });
}

// Passes false for resultOnFailedClaim, so when the claim call itself fails the caller's callback
// does not run; a refusal ends in the quit path instead.
void PlayFabAuth::LoginWithDeviceId(bool createAccount, ResultCallback resultCallback) {
    Engine::Ref<PlayFabAuth> self(this);
    DeviceLogin(
        createAccount, std::move(resultCallback),
        [self](const InGameData::BackendError& error) {
            if (auto* me = self.Get()) me->DuplicatedLoginOnStart(error);
        },
        false);
}

void PlayFabAuth::RenewWithDeviceId(ResultCallback resultCallback, ErrorCallback refused) {
    // Created when missing, as at start: the device has no other way back in.
    DeviceLogin(true, std::move(resultCallback), std::move(refused), true);
}

// With no backend client nothing is sent and no callback runs. Otherwise a login error goes to
// resultCallback, a granted claim gives it Ok, and a refused one goes to refused.
// resultOnFailedClaim settles the last case: true reports Ok although the claim call failed, false
// passes an empty function and leaves only the log line.
void PlayFabAuth::DeviceLogin(bool createAccount, ResultCallback resultCallback, ErrorCallback refused,
                              bool resultOnFailedClaim) {
    if (backendClient == nullptr) return;
    InGameData::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = DeviceId();
    request.CreateAccount = createAccount;
    Engine::Ref<PlayFabAuth> self(this);
    // Held by shared_ptr because the success and error answers both need this one function, and
    // the success path hands it on to the claim's callbacks.
    auto callback = std::make_shared<ResultCallback>(std::move(resultCallback));
    auto onRefused = std::make_shared<ErrorCallback>(std::move(refused));
    backendClient->LoginWithAndroidDeviceID(
        request,
        [self, callback, onRefused, resultOnFailedClaim](const InGameData::LoginResult&) {
            auto* me = self.Get();
            if (me == nullptr) return;
            auto succeeded = [callback] {
                if (*callback) (*callback)(PlayFabAuthResult::Ok());
            };
            me->ClaimSession(
                succeeded,
                [onRefused](const InGameData::BackendError& error) {
                    if (*onRefused) (*onRefused)(error);
                },
                resultOnFailedClaim ? std::function<void()>(succeeded) : std::function<void()>());
        },
        [self, callback](const InGameData::BackendError& error) {
            auto* me = self.Get();
            if (me == nullptr) return;
            if (*callback) (*callback)(PlayFabAuthResult::Failed(error));
        });
}

void PlayFabAuth::LoginWithPlayFab(const std::string& username, const std::string& password,
                                   LoginCallback loginSuccessCallback, ErrorCallback loginErrorCallback) {
    if (backendClient == nullptr) return;
    InGameData::LoginWithPlayFabRequest request;
    request.Username = username;
    request.Password = password;
    Engine::Ref<PlayFabAuth> self(this);
    auto onSuccess = std::make_shared<LoginCallback>(std::move(loginSuccessCallback));
    auto onError = std::make_shared<ErrorCallback>(std::move(loginErrorCallback));
    backendClient->LoginWithPlayFab(
        request,
        [self, onSuccess, onError](const InGameData::LoginResult& login) {
            auto* me = self.Get();
            if (me == nullptr) return;
            // The login result is copied into the claim's callback, since the reference need not
            // outlive this answer and the claim has its own. No failed handler is given, so an
            // error of the claim call is logged and reaches neither callback.
            me->ClaimSession(
                [onSuccess, login] {
                    if (*onSuccess) (*onSuccess)(login);
                },
                [onError](const InGameData::BackendError& error) {
                    if (*onError) (*onError)(error);
                });
        },
        [self, onError](const InGameData::BackendError& error) {
            if (self && *onError) (*onError)(error);
        });
}

void PlayFabAuth::LinkDeviceId(ResultCallback resultCallback) {
    if (backendClient == nullptr) return;
    InGameData::LinkAndroidDeviceIDRequest request;
    request.AndroidDeviceId = DeviceId();
    request.ForceLink = true;
    Engine::Ref<PlayFabAuth> self(this);
    auto callback = std::make_shared<ResultCallback>(std::move(resultCallback));
    backendClient->LinkAndroidDeviceID(
        request,
        [self, callback](const InGameData::LinkAndroidDeviceIDResult&) {
            // Nothing of the component is used here; self is tested only to keep the rule that no
            // callback runs after it is destroyed.
            if (self && *callback) (*callback)(PlayFabAuthResult::Ok());
        },
        [self, callback](const InGameData::BackendError& error) {
            if (self && *callback) (*callback)(PlayFabAuthResult::Failed(error));
        });
}

void PlayFabAuth::SetUserCredentials(
    const std::string& username, const std::string& email, const std::string& password,
    std::function<void(const InGameData::AddUsernamePasswordResult&)> addCredentialsSuccessCallback,
    ErrorCallback loginErrorCallback) {
    if (backendClient == nullptr) return;
    InGameData::AddUsernamePasswordRequest request;
    request.Username = username;
    request.Email = email;
    request.Password = password;
    Engine::Ref<PlayFabAuth> self(this);
    // Each callback belongs to one answer only, so it is moved straight into its lambda with no
    // shared_ptr.
    backendClient->AddUsernamePassword(
        request,
        [self, onSuccess = std::move(addCredentialsSuccessCallback)](const InGameData::AddUsernamePasswordResult& r) {
            if (self && onSuccess) onSuccess(r);
        },
        [self, onError = std::move(loginErrorCallback)](const InGameData::BackendError& error) {
            if (self && onError) onError(error);
        });
}

void PlayFabAuth::SendAccountRecoveryEmail(const std::string& email, std::function<void()> onSuccess,
                                           ErrorCallback onError) {
    if (backendClient == nullptr) return;
    InGameData::SendAccountRecoveryEmailRequest request;
    request.TitleId = settings.TitleId;
    request.Email = email;
    Engine::Ref<PlayFabAuth> self(this);
    backendClient->SendAccountRecoveryEmail(
        request,
        [self, onSuccess = std::move(onSuccess)](const InGameData::SendAccountRecoveryEmailResult&) {
            if (self && onSuccess) onSuccess();
        },
        [self, onError = std::move(onError)](const InGameData::BackendError& error) {
            if (self && onError) onError(error);
        });
}

void PlayFabAuth::DuplicatedLoginOnStart(const InGameData::BackendError& error) {
    if (logger != nullptr)
        logger->LogError(DuplicatedLoginLog);
    else
        Engine::EngineLog::Error(DuplicatedLoginLog);
    (void)error;
    Platform::IAppLifecycle* lifecycle = appLifecycle;
    // Captures the lifecycle pointer rather than the component, so closing the message still quits
    // if this component is already gone; the lifecycle object must therefore outlive the dialog.
    auto quit = [lifecycle] {
        if (lifecycle != nullptr) lifecycle->RequestQuit();
    };
    // Without dialogs there is no closing to wait for, so the app is asked to quit at once.
    if (nativeDialogs == nullptr) {
        quit();
        return;
    }
    nativeDialogs->ShowMessage(Localization::LocalizationReference::GetString(DuplicatedTitleKey),
                               Localization::LocalizationReference::GetString(DuplicatedDescriptionKey), "OK",
                               quit);
}

}  // namespace Accounts
