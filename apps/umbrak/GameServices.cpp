#include "apps/umbrak/GameServices.h"

#include <cstdlib>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include "data/backend/FetchTransport.h"
#else
#include "apps/umbrak/EmbeddedKeys.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/HttpTransport.h"
#endif
#include "platform/SettingsDeviceIdentifier.h"

#ifndef UMBRAK_SOURCE_CONTENT_DIR
#define UMBRAK_SOURCE_CONTENT_DIR "content"
#endif

namespace UmbrakGame {

namespace {

std::filesystem::path PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path GameServices::DefaultContentDir() {
    std::error_code ignored;
    if (std::filesystem::is_directory("content/title", ignored)) return "content";
    return UMBRAK_SOURCE_CONTENT_DIR;
}

GameServices::GameServices(Engine::Application& app, GameServiceOptions serviceOptions)
    : options(std::move(serviceOptions)), log(PrepareDataDir(options.DataDir) / LogFile, options.EchoWarnings) {
    settings = std::make_unique<Engine::FileDeviceSettings>((options.DataDir / SettingsFile).string());

    std::string identityKey = Environment(IdentityKeyVariable);
    std::string storeKey = Environment(StoreKeyVariable);
    std::unique_ptr<InGameData::IBackendTransport> transport;
    InGameData::BackendClientSettings clientSettings;
    clientSettings.TitleId = options.TitleId;
    // The browser has no embedded backend: its page always names the server it came from.
#ifndef __EMSCRIPTEN__
    if (Embedded()) {
        InGameData::EmbeddedBackendOptions embedded;
        embedded.DataDir = options.DataDir / "backend";
        embedded.ContentDir = options.ContentDir.empty() ? DefaultContentDir() : options.ContentDir;
        embedded.Settings.TitleId = options.TitleId;
        embedded.ClockOverride = options.EmbeddedClock;
        // The game and its own backend share development keys made for this install.
        const auto keys = EmbeddedKeys::LoadOrCreate(embedded.DataDir, log);
        if (identityKey.empty()) identityKey = keys.IdentityKey;
        embedded.Settings.DevelopmentIdentityKey = identityKey;
        if (storeKey.empty() && !keys.StoreSecretKey.empty()) {
            storeKey = keys.StoreSecretKey;
            embedded.Settings.Economy.DevelopmentReceiptPublicKey = keys.StorePublicKey;
        }
        // One local player: no request budget to defend.
        embedded.Settings.RateLimitPerMinute = 0;
        transport = std::make_unique<InGameData::EmbeddedTransport>(std::move(embedded));
        reachability = std::make_unique<Platform::AlwaysReachable>();
    } else
#endif
    {
        InGameData::HttpTransportSettings http;
        http.BaseUrl = options.Backend;
#ifdef __EMSCRIPTEN__
        transport = std::make_unique<InGameData::FetchTransport>(std::move(http));
#else
        transport = std::make_unique<InGameData::HttpTransport>(std::move(http));
#endif
        lastRequest = std::make_unique<Platform::LastRequestReachability>();
        clientSettings.OnRequestOutcome = [reachable = lastRequest.get()](bool delivered) {
            reachable->RecordOutcome(delivered);
        };
    }
    if (options.WrapTransport) transport = options.WrapTransport(std::move(transport));
    client =
        std::make_unique<InGameData::BackendClient>(std::move(transport), app.MainThread(), std::move(clientSettings));
    tracked = std::make_unique<TrackedBackendClient>(*client);
    dataBackend = std::make_unique<InGameData::BackendClientDataBackend>(*tracked);

    deviceIdentifier = std::make_unique<Platform::SettingsDeviceIdentifier>(*settings, options.DeviceId);
    dialogs = std::make_unique<Platform::HeadlessNativeDialogs>(log, *settings, app.MainThread());
    urlOpener = std::make_unique<Platform::LoggingUrlOpener>(log);
    lifecycle = std::make_unique<Platform::ApplicationLifecycle>(app);
    Platform::IInternetReachability& reachable = lastRequest ? *lastRequest : *reachability;
    gateServices =
        std::make_unique<InGameData::PlatformGateServices>(*dialogs, reachable, *urlOpener, PackageIdentifier);
    notifications = std::make_unique<Platform::FileLocalNotifications>(options.DataDir / NotificationsFile);
    Platform::DevelopmentStoreSettings store;
    store.SecretKeyHex = storeKey;
    store.PackageName = PackageIdentifier;
    store.PurchasesFile = options.DataDir / Platform::DevelopmentStore::DefaultPurchasesFileName;
    platformStore = std::make_unique<Platform::DevelopmentStore>(std::move(store), app.MainThread());
    const Platform::DevelopmentIdentity player{"umbrak-" + deviceIdentifier->DeviceId(), "Umbrak player", ""};
    facebookIdentity = std::make_unique<Platform::DevelopmentIdentityProvider>(Platform::IdentityProviderKind::Facebook,
                                                                               player, identityKey, app.MainThread());
    googleIdentity = std::make_unique<Platform::DevelopmentIdentityProvider>(Platform::IdentityProviderKind::Google,
                                                                             player, identityKey, app.MainThread());
}

GameServices::~GameServices() {
    Shutdown();
}

void GameServices::Shutdown() {
    dataBackend.reset();
    tracked.reset();
    client.reset();
}

std::ostream& GameServices::Out() const {
    return options.Out != nullptr ? *options.Out : std::cout;
}

}  // namespace UmbrakGame
