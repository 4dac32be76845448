/*
 * Drives the login as a chain of callbacks: Start reads the device id once, LoginWithDeviceId
 * sends the request, and the answer leads either to OnLoggedIn or, through OnLoginFailed and the
 * RetryLater routine, back to LoginWithDeviceId. After a login, ClaimSession and the three reads
 * run side by side, and only a refused claim leads on to DuplicatedLoginOnStart. Each backend
 * callback holds an Engine::Ref to the component and tests it before touching any member.
 */
#include "apps/umbrak/BackendLoginOnStart.h"

#include <fmt/core.h>

#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace UmbrakGame {

void BackendLoginOnStart::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &BackendLoginOnStart::Inject);
}

void BackendLoginOnStart::Inject(InGameData::IBackendClient* backendClient,
                                 Platform::IDeviceIdentifier* identifier, InGameData::DataReaderPlayFab* dataReader,
                                 Platform::INativeDialogs* nativeDialogs, Platform::IAppLifecycle* appLifecycle,
                                 InGameData::ILocalizedTexts* localizedTexts, GameOutcome* gameOutcome,
                                 Engine::ILogger* log) {
    client = backendClient;
    deviceIdentifier = identifier;
    reader = dataReader;
    dialogs = nativeDialogs;
    lifecycle = appLifecycle;
    texts = localizedTexts;
    outcome = gameOutcome;
    logger = log;
}

void BackendLoginOnStart::Start() {
    // Only these three are needed to log in, and without one of them no attempt is made. The other
    // collaborators may be null and are tested where they are used.
    if (client == nullptr || deviceIdentifier == nullptr || logger == nullptr)
        return Engine::EngineLog::Error("BackendLoginOnStart: no backend client, device identifier or logger");
    deviceId = deviceIdentifier->DeviceId();
    LoginWithDeviceId();
}

void BackendLoginOnStart::LoginWithDeviceId() {
    logger->Log("Logging in with device Id.");
    // Counts every try, the first included: two failures followed by a success leave Attempts() at
    // 3.
    ++attempts;
    InGameData::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = deviceId;
    request.CreateAccount = true;
    Engine::Ref<BackendLoginOnStart> self(this);
    client->LoginWithAndroidDeviceID(
        request,
        [self](const InGameData::LoginResult&) {
            if (auto* me = self.Get()) me->OnLoggedIn();
        },
        [self](const InGameData::BackendError& error) {
            if (auto* me = self.Get()) me->OnLoginFailed(error);
        });
}

void BackendLoginOnStart::OnLoginFailed(const InGameData::BackendError& error) {
    logger->Log("Login result: {}", error.ErrorMessage);
    // The wait runs as a routine, so this callback returns at once. There is no limit on the
    // number of retries.
    StartRoutine(RetryLater());
}

Engine::Routine BackendLoginOnStart::RetryLater() {
    co_await Engine::WaitSeconds{RetrySeconds};
    LoginWithDeviceId();
}

void BackendLoginOnStart::OnLoggedIn() {
    logger->Log("Login result: success");
    // The reads go out at once, while the claim is under way; a refused claim ends the game.
    ClaimSession();
    // The claim has already been sent by now, so a missing reader stops the loading but not the
    // claim.
    if (reader == nullptr) return Engine::EngineLog::Error("BackendLoginOnStart: no data reader");
    reader->ReadStartingDate();
    reader->ReadMetaData();
    reader->ReadPlayerGameData();
}

void BackendLoginOnStart::ClaimSession() {
    InGameData::ExecuteCloudScriptRequest request;
    request.FunctionName = ClaimFunction;
    // A device id of "abc" is claimed as "Android_abc".
    request.FunctionParameter = {{"currentDeviceId", SessionPrefix + deviceId}};
    Engine::Ref<BackendLoginOnStart> self(this);
    client->ExecuteCloudScript(
        request,
        [self](const InGameData::ExecuteCloudScriptResult& result) {
            auto* me = self.Get();
            if (me == nullptr) return;
            // Only an explicit false is a refusal; a null result or one of another type counts as
            // accepted. The type test comes first because get<bool> throws on a value that is not
            // a boolean.
            if (result.FunctionResult.is_boolean() && !result.FunctionResult.get<bool>()) {
                me->client->ForgetAllCredentials();
                me->DuplicatedLoginOnStart();
                return;
            }
            // Set nowhere else, so ClaimAccepted() stays false after a refusal or a failed call.
            me->claimAccepted = true;
        },
        [self](const InGameData::BackendError& error) {
            // The session stays open; only the code is worth keeping.
            if (auto* me = self.Get()) me->logger->LogError(fmt::format("Session claim failed: {}", error.Error));
        });
}

void BackendLoginOnStart::DuplicatedLoginOnStart() {
    logger->LogError("Unable to initialize: Duplicated login");
    if (outcome != nullptr)
        outcome->Report(ExitCode::SessionRefused, "This account has an open session in another device.");
    // Captures the lifecycle pointer by value instead of this, so the dialog can run it without
    // needing the component.
    auto quit = [appLifecycle = lifecycle] {
        if (appLifecycle != nullptr) appLifecycle->RequestQuit();
    };
    // With no dialog there is nothing for the player to confirm, and the quit is requested
    // straight away.
    if (dialogs == nullptr) return quit();
    dialogs->ShowMessage(Text("warning_duplicatedLoginTitle"), Text("warning_duplicatedLoginDescription"), "OK", quit);
}

std::string BackendLoginOnStart::Text(const char* key) const { return texts != nullptr ? texts->GetString(key) : key; }

}  // namespace UmbrakGame
