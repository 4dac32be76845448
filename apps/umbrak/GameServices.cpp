/*
 * Builds the process-wide services on top of one another and winds them down again. The
 * constructor checks the data directory, settles the device id, picks the embedded or HTTP
 * transport, stacks client, call tracker and data backend on it, then adds the platform services.
 * A failed check does not cut construction short: the reason is recorded and the remaining members
 * are still made, so the accessors have objects to return. Answers reach OnAnswer through the
 * tracker. On the way out FinishRequests and Shutdown share one deadline, while FlushBackend waits
 * on a budget of its own.
 */
#include "apps/umbrak/GameServices.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "apps/umbrak/EmbeddedKeys.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/HttpTransport.h"
#include "platform/AtomicFile.h"
#include "platform/FileDeviceIdentifier.h"

#ifndef UMBRAK_SOURCE_CONTENT_DIR
#define UMBRAK_SOURCE_CONTENT_DIR "content"
#endif

namespace UmbrakGame {

namespace {

// Runs in the constructor's initialiser list, so the directory is there before the log gets a path
// inside it. An error is ignored here because CheckDataDir tries again and reports it.
std::filesystem::path PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

// Two names "A" and "B" give "A, B"; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// An unset variable and one set to nothing both come back empty, which the constructor takes as no
// key given.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path GameServices::DefaultContentDir() {
    std::error_code ignored;
    // Looked up relative to the working directory. With the error code overload a failed lookup
    // counts as "not there" instead of throwing.
    if (std::filesystem::is_directory("content/title", ignored)) return "content";
    return UMBRAK_SOURCE_CONTENT_DIR;
}

std::string GameServices::CheckDataDir() const {
    const auto& dir = options.DataDir;
    std::error_code error;
    // A directory that already exists is no error, so later runs pass through here too.
    std::filesystem::create_directories(dir, error);
    if (error) return "The data directory " + dir.string() + " cannot be created: " + error.message();
    if (!std::filesystem::is_directory(dir, error)) return "The data directory " + dir.string() + " is not a directory";
    // Permissions or a full disk show up only when something is written, hence a real file rather
    // than a look at the directory.
    const auto probe = dir / ".write-test";
    if (auto failed = Platform::WriteFileAtomically(probe, "umbrak\n"); !failed.empty())
        return "The data directory " + dir.string() + " cannot be written: " + failed;
    // The result is not looked at: a probe file that stays behind does not fail the check.
    std::filesystem::remove(probe, error);
    return {};
}

void GameServices::StopStartup(std::string message) {
    startupFailed = true;
    // Logged before the outcome takes the string by move; the other way round the log line would
    // be empty.
    log.LogError(message);
    outcome.Report(ExitCode::Failure, std::move(message));
}

// Members initialise in declaration order, options before log, so the log reads the directory from
// the member and not from the parameter that was just moved from.
GameServices::GameServices(Engine::Application& app, GameServiceOptions serviceOptions)
    : app(app),
      options(std::move(serviceOptions)),
      log(PrepareDataDir(options.DataDir) / LogFile, options.EchoWarnings) {
    // Nothing of the game works without its files, so an unusable directory stops the start-up
    // here with its reason rather than as a run that plays nothing.
    if (auto problem = CheckDataDir(); !problem.empty()) StopStartup(std::move(problem));
    settings = std::make_unique<Engine::FileDeviceSettings>((options.DataDir / SettingsFile).string());
    // A given id wins and no identifier file is opened. Without one, the file is opened only if
    // the directory passed its check, so a bad directory gives one reason and not two.
    if (!options.DeviceId.empty()) {
        deviceIdentifier = std::make_unique<Platform::FixedDeviceIdentifier>(options.DeviceId);
    } else if (!startupFailed) {
        auto opened = Platform::FileDeviceIdentifier::Open(options.DataDir / Platform::FileDeviceIdentifier::FileName,
                                                           *settings, log);
        if (auto* failure = std::get_if<std::string>(&opened))
            StopStartup(std::move(*failure));
        else
            deviceIdentifier = std::get<std::unique_ptr<Platform::FileDeviceIdentifier>>(std::move(opened));
    }
    if (!deviceIdentifier) deviceIdentifier = std::make_unique<Platform::FixedDeviceIdentifier>("");

    // Keys from the environment take precedence; the embedded branch below fills in only those
    // that are empty.
    std::string identityKey = Environment(IdentityKeyVariable);
    std::string storeKey = Environment(StoreKeyVariable);
    std::unique_ptr<InGameData::IBackendTransport> transport;
    InGameData::BackendClientSettings clientSettings;
    clientSettings.TitleId = options.TitleId;
    if (Embedded()) {
        InGameData::EmbeddedBackendOptions embedded;
        embedded.DataDir = options.DataDir / "backend";
        embedded.ContentDir = options.ContentDir.empty() ? DefaultContentDir() : options.ContentDir;
        embedded.Settings.TitleId = options.TitleId;
        embedded.ClockOverride = options.EmbeddedClock;
        // The game and its own backend share development keys made for this install.
        const auto keys = startupFailed ? EmbeddedKeys{} : EmbeddedKeys::LoadOrCreate(embedded.DataDir, log);
        if (identityKey.empty()) identityKey = keys.IdentityKey;
        // The backend gets the same value as the Facebook and Google providers below, whichever
        // source it came from; with different keys their sign-ins would not match.
        embedded.Settings.DevelopmentIdentityKey = identityKey;
        // The made keys are used as a pair: the public half is handed over only when the secret
        // half is taken too, since it does not belong to a secret from the environment.
        if (storeKey.empty() && !keys.StoreSecretKey.empty()) {
            storeKey = keys.StoreSecretKey;
            embedded.Settings.Economy.DevelopmentReceiptPublicKey = keys.StorePublicKey;
        }
        // One local player: no request budget to defend.
        embedded.Settings.RateLimitPerMinute = 0;
        transport = std::make_unique<InGameData::EmbeddedTransport>(std::move(embedded));
        // Exactly one of reachability and lastRequest is set, depending on the branch.
        // Reachability() relies on that when it falls back to this one.
        reachability = std::make_unique<Platform::AlwaysReachable>();
    } else {
        InGameData::HttpTransportSettings http;
        http.BaseUrl = options.Backend;
        transport = std::make_unique<InGameData::HttpTransport>(std::move(http));
        lastRequest = std::make_unique<Platform::LastRequestReachability>();
        // Captures a raw pointer, which holds because lastRequest is declared before client and so
        // outlives it.
        clientSettings.OnRequestOutcome = [reachable = lastRequest.get()](bool delivered) {
            reachable->RecordOutcome(delivered);
        };
    }
    // Applied to whichever transport was chosen, and before the client takes ownership of it.
    if (options.WrapTransport) transport = options.WrapTransport(std::move(transport));
    client =
        std::make_unique<InGameData::BackendClient>(std::move(transport), app.MainThread(), std::move(clientSettings));
    tracked = std::make_unique<TrackedBackendClient>(
        *client,
        [this](std::string_view operation, const InGameData::BackendError* error) { OnAnswer(operation, error); });
    // Built on the tracker and not on the client itself: calls that went round the tracker would
    // be missing from InFlight() and would never reach OnAnswer.
    dataBackend = std::make_unique<InGameData::BackendClientDataBackend>(*tracked);

    // The gate services keep working with this outer object, so UseDialogs can swap the dialogs
    // inside it later without rebuilding them.
    dialogs = std::make_unique<Platform::SwitchableNativeDialogs>(
        std::make_unique<Platform::HeadlessNativeDialogs>(log, *settings, app.MainThread()));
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
    // Both providers sign in the same player, named after the device: id "abc" gives "umbrak-abc".
    const Platform::DevelopmentIdentity player{"umbrak-" + deviceIdentifier->DeviceId(), "Umbrak player", ""};
    facebookIdentity = std::make_unique<Platform::DevelopmentIdentityProvider>(Platform::IdentityProviderKind::Facebook,
                                                                               player, identityKey, app.MainThread());
    googleIdentity = std::make_unique<Platform::DevelopmentIdentityProvider>(Platform::IdentityProviderKind::Google,
                                                                             player, identityKey, app.MainThread());
}

GameServices::~GameServices() {
    // Does no waiting after an earlier Shutdown, as the client is null by then.
    Shutdown();
}

// A null error means the call succeeded. Saves are counted for either result; the rest concerns
// failures, and logins above all.
void GameServices::OnAnswer(std::string_view operation, const InGameData::BackendError* error) {
    const bool login = operation == "LoginWithAndroidDeviceID";
    // The player's record is the save; the statistics that follow it are the leaderboard's.
    if (operation == "UpdateUserData") ++(error == nullptr ? record.SavesStored : record.SavesFailed);
    if (error == nullptr) {
        if (login) {
            if (!lastLoginFailure.empty()) log.Log("Logged in after the failure \"" + lastLoginFailure + "\"");
            loggedInOnce = true;
            // Clearing the reason means the same failure is warned about again if it returns after
            // a successful login.
            lastLoginFailure.clear();
        }
        return;
    }
    // Not cleared by a later success, so it stays the latest failure of the whole run.
    lastFailure = std::string(operation) + ": " + error->ErrorMessage;
    if (!login) return;
    // The login is retried without end; the operator hears of each new reason once, on stderr.
    std::string reason = error->ErrorMessage + " (" + error->ErrorName + ")";
    // Compared with the previous reason only: failures A, A, B, A give three warnings.
    if (reason != lastLoginFailure)
        log.LogWarning("The backend (" + options.Backend + ") did not log the device in: " + reason +
                       "; the login is tried again");
    lastLoginFailure = std::move(reason);
}

std::chrono::milliseconds GameServices::Budget(std::optional<std::chrono::milliseconds> budget) const {
    // A budget passed in is used as it is, even zero. Otherwise FlushSeconds is converted, 3.0
    // giving 3000 ms, with any fraction of a millisecond cut off.
    return budget.value_or(std::chrono::milliseconds(static_cast<long>(options.FlushSeconds * 1000)));
}

void GameServices::LogDropped(const std::vector<std::string>& dropped) {
    // FinishRequests and Shutdown may both find the same requests left over, so only the first
    // list that is not empty is logged.
    if (dropped.empty() || droppedLogged) return;
    droppedLogged = true;
    log.LogWarning(DroppedRequestsLog + Join(dropped));
}

bool GameServices::FlushBackend(std::optional<std::chrono::milliseconds> budget) {
    if (!client) return true;
    // Leaves exitDeadline alone, so a pause does not use up the time meant for the exit.
    if (client->WaitUntilSent(Budget(budget))) return true;
    log.LogWarning("Backend requests still waiting on the way into the background: " +
                   Join(client->PendingOperations()));
    return false;
}

std::vector<std::string> GameServices::FinishRequests(std::optional<std::chrono::milliseconds> budget) {
    if (!client) return {};
    using Clock = std::chrono::steady_clock;
    // The first call fixes the deadline; a budget passed to a later call has no effect.
    if (!exitDeadline) exitDeadline = Clock::now() + Budget(budget);
    constexpr auto Slice = std::chrono::milliseconds(20);
    while (true) {
        // Answers run here as they would in a frame; one may queue a further request.
        app.MainThread().Drain();
        if (tracked->InFlight() == 0) break;
        const auto now = Clock::now();
        // Checked after the drain, so even a spent budget still runs the answers that have already
        // arrived.
        if (now >= *exitDeadline) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*exitDeadline - now);
        // Waits in short slices because the answers run on this same thread: one long wait would
        // hold them back, along with the requests they queue.
        const bool sent = client->WaitUntilSent(std::min(left, Slice));
        // Everything sent and every answer run, yet calls in flight: none of them is left for
        // this client to finish.
        if (sent && app.MainThread().Pending() == 0) break;
    }
    auto dropped = client->PendingOperations();
    LogDropped(dropped);
    return dropped;
}

void GameServices::Shutdown() {
    if (client) {
        using Clock = std::chrono::steady_clock;
        if (!exitDeadline) exitDeadline = Clock::now() + Budget(std::nullopt);
        // A deadline already passed, say by 2 s, would give a negative wait, so it is raised to
        // zero.
        const auto left = std::max(Clock::duration::zero(), *exitDeadline - Clock::now());
        if (!client->WaitUntilSent(std::chrono::duration_cast<std::chrono::milliseconds>(left)))
            LogDropped(client->PendingOperations());
    }
    // Reverse order of construction: the data backend refers to the tracker, and the tracker to
    // the client.
    dataBackend.reset();
    tracked.reset();
    client.reset();
}

std::ostream& GameServices::Out() const {
    return options.Out != nullptr ? *options.Out : std::cout;
}

}  // namespace UmbrakGame
