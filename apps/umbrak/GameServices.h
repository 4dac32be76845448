// GameServices: what the game keeps for the whole process, outside any scene — the device
// settings file, the backend client (embedded backend or HTTP) with its call tracking and the
// pipeline's view of it, the platform services of a headless device, the build's settings, the
// outcome and the status output.
//
// Made once per process on the main thread, before the first scene, and destroyed after the
// scenes are gone (Shutdown first drops the client so its worker stops while the app's
// main-thread queue still exists). The main scene's container registers everything here.
//
// What stops the start-up (a data directory that cannot be written, a device id that cannot
// be known without a guess) is reported to the outcome (ExitCode::Failure) while constructing;
// StartupFailed() then holds and no scene may be loaded. Requests still queued are finished, not
// dropped, whenever the game leaves: FlushBackend on the way into the background (the scene's
// pause calls it), FinishRequests on the way out (both bounded; what is left is logged).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/umbrak/GameLog.h"
#include "apps/umbrak/GameOutcome.h"
#include "apps/umbrak/RunRecord.h"
#include "apps/umbrak/TrackedBackendClient.h"
#include "data/backend/BackendClient.h"
#include "data/backend/IBackendTransport.h"
#include "data/pipeline/BackendClientDataBackend.h"
#include "data/pipeline/PlatformGateServices.h"
#include "data/records/UmbrakGameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/FileDeviceSettings.h"
#include "platform/DevelopmentIdentityProvider.h"
#include "platform/DevelopmentStore.h"
#include "platform/EnvironmentSystemLanguage.h"
#include "platform/FileLocalNotifications.h"
#include "platform/HeadlessNativeDialogs.h"
#include "platform/SwitchableNativeDialogs.h"
#include "platform/IAppLifecycle.h"
#include "platform/IDeviceIdentifier.h"
#include "platform/IInternetReachability.h"
#include "platform/IUrlOpener.h"

namespace Backend {
class Clock;
}

namespace UmbrakGame {

struct GameServiceOptions {
    // "embedded" or the backend's base URL ("http://127.0.0.1:8080").
    std::string Backend = "embedded";
    std::string TitleId = "UMBRAK";
    std::filesystem::path DataDir = "umbrak-data";
    // Empty: the device's own identifier, made once and kept in the device settings.
    std::string DeviceId;
    // The content the embedded backend imports on its first run.
    std::filesystem::path ContentDir;
    // The embedded backend's clock (tests move it between runs); nullptr: the wall clock. It
    // outlives the services.
    const Backend::Clock* EmbeddedClock = nullptr;
    // Tests put a fault layer between the client and the real transport.
    std::function<std::unique_ptr<InGameData::IBackendTransport>(std::unique_ptr<InGameData::IBackendTransport>)>
        WrapTransport;
    // Status lines and the summary; nullptr: stdout.
    std::ostream* Out = nullptr;
    // Warnings and errors also on stderr.
    bool EchoWarnings = true;
    // How long leaving (exit or background) may wait for the queued backend requests.
    double FlushSeconds = 3.0;
};

class GameServices {
public:
    static constexpr const char* SettingsFile = "settings.txt";
    static constexpr const char* LogFile = "umbrak.log";
    static constexpr const char* PackageIdentifier = "com.umbrak.game";
    static constexpr const char* NotificationsFile = "notifications.json";
    static constexpr const char* DroppedRequestsLog = "Backend requests dropped, not sent in time: ";
    // The development keys of a self-hosted backend (sign-in tokens, store receipts), from the
    // environment: never built in. The embedded backend makes its own on the first run
    // (EmbeddedKeys); against a server without them, outside sign-in and real-money purchases fail.
    static constexpr const char* IdentityKeyVariable = "UMBRAK_DEV_IDENTITY_KEY";
    static constexpr const char* StoreKeyVariable = "UMBRAK_DEV_STORE_KEY";

    GameServices(Engine::Application& app, GameServiceOptions options);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The content folder the embedded backend imports when none is given: ./content if present,
    // else the one of the source tree this program was built from.
    static std::filesystem::path DefaultContentDir();

    const GameServiceOptions& Options() const { return options; }
    bool Embedded() const { return options.Backend == "embedded"; }
    std::ostream& Out() const;

    GameLog& Log() { return log; }
    Engine::FileDeviceSettings& Settings() { return *settings; }
    TrackedBackendClient& Backend() { return *tracked; }
    InGameData::IDataBackend& DataBackend() { return *dataBackend; }
    Platform::IDeviceIdentifier& DeviceIdentifier() { return *deviceIdentifier; }
    Platform::INativeDialogs& Dialogs() { return *dialogs; }
    // Headless dialogs until a window replaces them (before the scenes are built).
    void UseDialogs(std::unique_ptr<Platform::INativeDialogs> next) { dialogs->Use(std::move(next)); }
    Platform::IInternetReachability& Reachability() {
        return lastRequest ? static_cast<Platform::IInternetReachability&>(*lastRequest) : *reachability;
    }
    Platform::IUrlOpener& UrlOpener() { return *urlOpener; }
    Platform::IAppLifecycle& Lifecycle() { return *lifecycle; }
    Platform::ISystemLanguage& SystemLanguage() { return systemLanguage; }
    InGameData::PlatformGateServices& GateServices() { return *gateServices; }
    Platform::ILocalNotifications& LocalNotifications() { return *notifications; }
    Platform::FileLocalNotifications& NotificationFile() { return *notifications; }
    Platform::IPlatformStore& PlatformStore() { return *platformStore; }
    Platform::IIdentityProvider& FacebookIdentity() { return *facebookIdentity; }
    Platform::IIdentityProvider& GoogleIdentity() { return *googleIdentity; }
    InGameData::UmbrakGameSettings& GameSettings() { return gameSettings; }
    GameOutcome& Outcome() { return outcome; }
    RunRecord& Record() { return record; }

    // The start-up stopped before any scene (the outcome says why).
    bool StartupFailed() const { return startupFailed; }
    // Whether a device login succeeded during this run, and the latest failed answer of any
    // call ("<operation>: <message>"), for the exit's account of a run where nothing worked.
    bool LoggedInOnce() const { return loggedInOnce; }
    const std::string& LastLoginFailure() const { return lastLoginFailure; }
    const std::string& LastFailure() const { return lastFailure; }

    // Into the background: waits, at most `budget`, until every queued backend request has been
    // sent (answers run at the next frame, after the resume). False, with a warning naming what
    // is left, when the time ran out. The main scene's pause handling calls it.
    bool FlushBackend(std::optional<std::chrono::milliseconds> budget = std::nullopt);
    // On the way out, while the scene still exists: sends what is queued and runs the answers
    // on this thread (an answer may queue a further request, which is sent too) until nothing is
    // in flight or `budget` is spent; what was never sent is logged as dropped. Returns the
    // operations dropped. Later calls, and Shutdown, wait only for what is left of the budget.
    std::vector<std::string> FinishRequests(std::optional<std::chrono::milliseconds> budget = std::nullopt);
    // Stops the backend client: what is left of the exit budget for the queued requests, then the
    // request under way finishes and the rest is dropped (logged).
    void Shutdown();

private:
    // Records saves, logins and failures from every answer.
    void OnAnswer(std::string_view operation, const InGameData::BackendError* error);
    // Empty when `DataDir` can hold the game's files; else why not.
    std::string CheckDataDir() const;
    void StopStartup(std::string message);
    std::chrono::milliseconds Budget(std::optional<std::chrono::milliseconds> budget) const;
    void LogDropped(const std::vector<std::string>& dropped);

    Engine::Application& app;
    GameServiceOptions options;
    GameLog log;
    std::unique_ptr<Engine::FileDeviceSettings> settings;
    std::unique_ptr<Platform::LastRequestReachability> lastRequest;
    std::unique_ptr<Platform::IInternetReachability> reachability;
    std::unique_ptr<InGameData::BackendClient> client;
    std::unique_ptr<TrackedBackendClient> tracked;
    std::unique_ptr<InGameData::BackendClientDataBackend> dataBackend;
    std::unique_ptr<Platform::IDeviceIdentifier> deviceIdentifier;
    std::unique_ptr<Platform::SwitchableNativeDialogs> dialogs;
    std::unique_ptr<Platform::IUrlOpener> urlOpener;
    std::unique_ptr<Platform::IAppLifecycle> lifecycle;
    Platform::EnvironmentSystemLanguage systemLanguage;
    std::unique_ptr<InGameData::PlatformGateServices> gateServices;
    std::unique_ptr<Platform::FileLocalNotifications> notifications;
    std::unique_ptr<Platform::DevelopmentStore> platformStore;
    std::unique_ptr<Platform::DevelopmentIdentityProvider> facebookIdentity;
    std::unique_ptr<Platform::DevelopmentIdentityProvider> googleIdentity;
    InGameData::UmbrakGameSettings gameSettings;
    GameOutcome outcome;
    RunRecord record;
    bool startupFailed = false;
    bool loggedInOnce = false;
    std::string lastLoginFailure;
    std::string lastFailure;
    // Set by the first exit flush: the moment the whole exit budget is spent.
    std::optional<std::chrono::steady_clock::time_point> exitDeadline;
    bool droppedLogged = false;
};

}  // namespace UmbrakGame
