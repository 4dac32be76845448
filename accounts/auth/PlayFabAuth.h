// PlayFabAuth: the game's backend session — the silent device login with its session claim,
// and the account operations the account menus use (user-name login, device link, credentials,
// recovery mail).
//
// One component in the main scene, registered in the scene container under PlayFabAuth. Main
// thread only. Collaborators (injected): IBackendClient, IDeviceIdentifier, INativeDialogs,
// IAppLifecycle, ILogger (each may be missing in a partial scene: calls that need a missing one
// do nothing). Callbacks run on the main thread; none runs once the component is gone.
//
// Every successful login is followed by the "SetCurrentDeviceId" script with the session id
// "Android_" + device id; a result of exactly false is a refusal: the session is forgotten
// before anyone is told. A failure of the script call itself is only logged (the session stays
// open).
#pragma once

#include <functional>
#include <string>

#include "accounts/auth/PlayFabAuthResult.h"
#include "data/backend/IBackendClient.h"
#include "engine/core/Component.h"

namespace Engine {
class ILogger;
}
namespace Platform {
class IAppLifecycle;
class IDeviceIdentifier;
class INativeDialogs;
}  // namespace Platform

namespace Accounts {

struct PlayFabAuthSettings {
    // Sent with SendAccountRecoveryEmail; the title the backend client serves.
    std::string TitleId = "UMBRAK";
};

class PlayFabAuth : public Engine::Component {
public:
    static constexpr const char* SessionIdPrefix = "Android_";
    static constexpr const char* LoginClaimFunction = "SetCurrentDeviceId";
    static constexpr const char* RefusedClaimMessage = "This account has an open session in another device.";
    static constexpr const char* DuplicatedLoginLog = "Unable to initialize: Duplicated login";
    static constexpr const char* DuplicatedTitleKey = "warning_duplicatedLoginTitle";
    static constexpr const char* DuplicatedDescriptionKey = "warning_duplicatedLoginDescription";

    using ResultCallback = std::function<void(const PlayFabAuthResult&)>;
    using LoginCallback = std::function<void(const InGameData::LoginResult&)>;
    using ErrorCallback = std::function<void(const InGameData::BackendError&)>;

    explicit PlayFabAuth(PlayFabAuthSettings settings = {});

    void Inject(InGameData::IBackendClient* backendClient, Platform::IDeviceIdentifier* deviceIdentifier,
                Platform::INativeDialogs* nativeDialogs, Platform::IAppLifecycle* appLifecycle,
                Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Device login (creating the account when asked), then the claim. A refused claim goes to
    // DuplicatedLoginOnStart instead of the callback; a login error goes to the callback.
    void LoginWithDeviceId(bool createAccount, ResultCallback resultCallback);
    // The same device login and claim, made again when the backend stopped accepting the
    // session: the result comes once the claim is granted or its call failed (the session is
    // open either way), or with the login's error; a refused claim goes to `refused` instead,
    // the session already forgotten. An account signed in by user name comes back through the
    // device link that sign-in made.
    void RenewWithDeviceId(ResultCallback resultCallback, ErrorCallback refused);
    // User-name login, then the claim; a refused claim reaches loginErrorCallback.
    void LoginWithPlayFab(const std::string& username, const std::string& password, LoginCallback loginSuccessCallback,
                          ErrorCallback loginErrorCallback);
    // Links this device to the current account, taking it from any other account.
    void LinkDeviceId(ResultCallback resultCallback);
    void SetUserCredentials(const std::string& username, const std::string& email, const std::string& password,
                            std::function<void(const InGameData::AddUsernamePasswordResult&)> addCredentialsSuccessCallback,
                            ErrorCallback loginErrorCallback);
    void SendAccountRecoveryEmail(const std::string& email, std::function<void()> onSuccess, ErrorCallback onError);
    bool IsLoggedIn() const;
    // The refusal at start: logged, the native message, then the app quits when it is closed.
    void DuplicatedLoginOnStart(const InGameData::BackendError& error);

    // The raw device id (device login and link) and the session id (claim scripts).
    std::string DeviceId() const;
    std::string SessionDeviceId() const;

    InGameData::IBackendClient* BackendClient() const { return backendClient; }
    Platform::IAppLifecycle* AppLifecycle() const { return appLifecycle; }
    const PlayFabAuthSettings& Settings() const { return settings; }

private:
    // Claims the session after a login; exactly one of the three runs (`failed`, may be empty,
    // when the call itself fails, after the failure is logged).
    void ClaimSession(std::function<void()> accepted, std::function<void(const InGameData::BackendError&)> refused,
                      std::function<void()> failed = {});
    void DeviceLogin(bool createAccount, ResultCallback resultCallback, ErrorCallback refused,
                     bool resultOnFailedClaim);
    void Log(const std::string& message) const;

    PlayFabAuthSettings settings;
    InGameData::IBackendClient* backendClient = nullptr;
    Platform::IDeviceIdentifier* deviceIdentifier = nullptr;
    Platform::INativeDialogs* nativeDialogs = nullptr;
    Platform::IAppLifecycle* appLifecycle = nullptr;
    Engine::ILogger* logger = nullptr;
};

}  // namespace Accounts
