// GameServices: what the game keeps for the whole process, outside any scene — the device
// settings file, the backend client (embedded backend or HTTP) with its call tracking and the
// pipeline's view of it, the platform services of a headless device, the build's settings, the
// outcome and the status output.
//
// Made once per process on the main thread, before the first scene, and destroyed after the
// scenes are gone (Shutdown first drops the client so its worker stops while the app's
// main-thread queue still exists). The main scene's container registers everything here.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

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
};

class GameServices {
public:
    static constexpr const char* SettingsFile = "settings.txt";
    static constexpr const char* LogFile = "umbrak.log";
    static constexpr const char* PackageIdentifier = "com.umbrak.game";
    static constexpr const char* NotificationsFile = "notifications.json";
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

    // Stops the backend client (waits for the request under way, drops the rest).
    void Shutdown();

private:
    GameServiceOptions options;
    GameLog log;
    std::unique_ptr<Engine::FileDeviceSettings> settings;
    std::unique_ptr<Platform::LastRequestReachability> lastRequest;
    std::unique_ptr<Platform::IInternetReachability> reachability;
    std::unique_ptr<InGameData::BackendClient> client;
    std::unique_ptr<TrackedBackendClient> tracked;
    std::unique_ptr<InGameData::BackendClientDataBackend> dataBackend;
    std::unique_ptr<Platform::IDeviceIdentifier> deviceIdentifier;
    std::unique_ptr<Platform::INativeDialogs> dialogs;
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
};

}  // namespace UmbrakGame
