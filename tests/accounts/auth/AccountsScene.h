// The accounts suites' world: the embedded backend on a temp SQLite file (real content
// imported), shared by the scene's device and by other "devices" that are plain clients, and
// a main scene on the headless engine with the platform fakes and the components a case asks
// for. Virtual time stands still while a backend call is in flight, so waits of 1, 3 and 4
// seconds are exact to a frame however slow the backend is.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "accounts/auth/PlayFabAuth.h"
#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/ShippedLocalization.h"
#include "backend/core/BackendSettings.h"
#include "backend/core/Clock.h"
#include "data/backend/BackendClient.h"
#include "data/backend/BackendOperations.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/BackendClientDataBackend.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "platform/DevelopmentIdentityProvider.h"
#include "platform/IAppLifecycle.h"
#include "platform/IDeviceIdentifier.h"
#include "platform/INativeDialogs.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace AccountsTesting {

inline constexpr const char* IdentityKey = "accounts-suite-identity-key";

// One embedded backend, opened before any client uses it; each client reaches it through its
// own forwarding transport (the backend's entry point serves any number of threads).
class SharedBackend {
public:
    // `clock`: the backend's "now" (a test's manual clock, so tickets and leases can expire
    // on demand); nullptr: the wall clock. Must outlive the backend.
    explicit SharedBackend(const std::filesystem::path& dataDir, int deviceLeaseSeconds = 180,
                           const Backend::Clock* clock = nullptr) {
        InGameData::EmbeddedBackendOptions options;
        options.ClockOverride = clock;
        options.DataDir = dataDir;
        options.Settings.RateLimitPerMinute = 0;
        options.Settings.PasswordHashOpsLimit = 1;
        options.Settings.PasswordHashMemLimit = 8192;
        options.Settings.DevelopmentIdentityKey = IdentityKey;
        options.Settings.DeviceLeaseSeconds = deviceLeaseSeconds;
        transport = std::make_unique<InGameData::EmbeddedTransport>(options);
        std::string failure = transport->Open();
        if (!failure.empty()) ADD_FAILURE() << "embedded backend: " << failure;
    }

    std::unique_ptr<InGameData::IBackendTransport> Connect() { return std::make_unique<Forwarding>(*transport); }

private:
    class Forwarding final : public InGameData::IBackendTransport {
    public:
        explicit Forwarding(InGameData::EmbeddedTransport& target) : target(target) {}
        InGameData::TransportReply Send(const InGameData::TransportRequest& request) override {
            return target.Send(request);
        }

    private:
        InGameData::EmbeddedTransport& target;
    };

    std::unique_ptr<InGameData::EmbeddedTransport> transport;
};

// Another phone: a plain client with its own queue, driven call by call.
class OtherDevice {
public:
    OtherDevice(SharedBackend& backend, std::string deviceId)
        : deviceId(std::move(deviceId)),
          client(std::make_unique<InGameData::BackendClient>(backend.Connect(), queue)) {}

    template <typename Result, typename Call>
    Result Run(Call call) {
        InGameData::Testing::Outcome<Result> outcome;
        call(*client, outcome.OnSuccess(), outcome.OnError());
        InGameData::Testing::Pump(queue, outcome);
        EXPECT_TRUE(outcome.Value) << (outcome.Error ? outcome.Error->ErrorMessage : "");
        return outcome.Value.value_or(Result{});
    }

    // Device login (creating the account), without a claim.
    InGameData::LoginResult Login(bool create = true) {
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = deviceId;
        request.CreateAccount = create;
        return Run<InGameData::LoginResult>(
            [&](auto& c, auto ok, auto fail) { c.LoginWithAndroidDeviceID(request, ok, fail); });
    }
    // Runs a claim script with this device's session id; its answer.
    nlohmann::json Claim(const std::string& function) {
        InGameData::ExecuteCloudScriptRequest request;
        request.FunctionName = function;
        request.FunctionParameter = {{"currentDeviceId", Accounts::PlayFabAuth::SessionIdPrefix + deviceId}};
        return Run<InGameData::ExecuteCloudScriptResult>(
                   [&](auto& c, auto ok, auto fail) { c.ExecuteCloudScript(request, ok, fail); })
            .FunctionResult;
    }
    // Links `otherDeviceId` to the account this client is signed in to.
    void LinkDevice(const std::string& otherDeviceId) {
        InGameData::LinkAndroidDeviceIDRequest request;
        request.AndroidDeviceId = otherDeviceId;
        request.ForceLink = true;
        Run<InGameData::LinkAndroidDeviceIDResult>(
            [&](auto& c, auto ok, auto fail) { c.LinkAndroidDeviceID(request, ok, fail); });
    }

    InGameData::BackendClient& Client() { return *client; }

private:
    std::string deviceId;
    Engine::MainThreadQueue queue;
    std::unique_ptr<InGameData::BackendClient> client;
};

// The scene's client as the components see it: every call forwarded to the real client, with
// the calls whose answer has not run yet counted (the frame loop holds time still for them) and
// the virtual time of each call kept.
class TimedClient final : public InGameData::IBackendClient {
public:
    struct Call {
        std::string Operation;
        double At;
    };

    explicit TimedClient(InGameData::IBackendClient& inner) : inner(inner) {}
    int InFlight() const { return inFlight; }
    const std::vector<Call>& Calls() const { return calls; }
    std::vector<double> TimesOf(const std::string& operation) const {
        std::vector<double> times;
        for (const Call& call : calls)
            if (call.Operation == operation) times.push_back(call.At);
        return times;
    }

    bool IsClientLoggedIn() const override { return inner.IsClientLoggedIn(); }
    void ForgetAllCredentials() override { inner.ForgetAllCredentials(); }
    Utility::Event<const InGameData::BackendError&>& OnSessionRejected() override { return inner.OnSessionRejected(); }

#define ACCOUNTS_TIMED(Operation, Request, Result)                                                               \
    void Operation(const InGameData::Request& request, InGameData::SuccessCallback<InGameData::Result> onSuccess, \
                   InGameData::ErrorCallback onError) override {                                                 \
        calls.push_back({#Operation, Engine::Time::RealtimeSinceStartup()});                                     \
        ++inFlight;                                                                                              \
        inner.Operation(request, Track(std::move(onSuccess)), Track(std::move(onError)));                        \
    }
    UMBRAK_BACKEND_OPERATIONS(ACCOUNTS_TIMED)
#undef ACCOUNTS_TIMED

private:
    template <typename Callback>
    Callback Track(Callback callback) {
        return [this, callback = std::move(callback)](const auto& value) {
            --inFlight;
            if (callback) callback(value);
        };
    }

    InGameData::IBackendClient& inner;
    int inFlight = 0;
    std::vector<Call> calls;
};

// The real headless popup manager, with what the session looked like at each error popup.
class ProbedMessages final : public Engine::Component, public InGameData::IUIMessageManager {
public:
    struct ErrorShown {
        std::string Text;
        bool IsKey;
        bool LoggedIn;
        double At;
    };

    void Watch(InGameData::IBackendClient* value, InGameData::HeadlessUIMessageManager* real) {
        client = value;
        inner = real;
    }
    void DisplayMessage(const std::string& message, bool exitPanelActive) override {
        inner->DisplayMessage(message, exitPanelActive);
    }
    void DisplayErrorMessage(const std::string& message, bool localizationMode) override {
        errors.push_back({message, localizationMode, client != nullptr && client->IsClientLoggedIn(),
                          Engine::Time::RealtimeSinceStartup()});
        inner->DisplayErrorMessage(message, localizationMode);
    }
    void DisplayInfoPopup(const std::string& title, const std::string& description) override {
        inner->DisplayInfoPopup(title, description);
    }
    void LockScreenButtons() override { inner->LockScreenButtons(); }
    void HideMessage() override { inner->HideMessage(); }
    void DebugLog(const std::string& message, bool isError) override { inner->DebugLog(message, isError); }
    void AddStackableMessage(std::string message, std::function<bool()> isFinished) override {
        inner->AddStackableMessage(std::move(message), std::move(isFinished));
    }

    const std::vector<ErrorShown>& Errors() const { return errors; }
    InGameData::HeadlessUIMessageManager& Inner() const { return *inner; }

private:
    InGameData::IBackendClient* client = nullptr;
    InGameData::HeadlessUIMessageManager* inner = nullptr;
    std::vector<ErrorShown> errors;
};

class AccountsScene;

class AccountsContext final : public Engine::WaspSceneContainer {
public:
    explicit AccountsContext(AccountsScene& scene) : scene(scene) {}

protected:
    void SetContainer() override;

private:
    AccountsScene& scene;
};

struct SceneOptions {
    std::string deviceId = "device-A";
    // Adds the case's components to the scene (before the injector).
    std::function<void(Engine::Scene&, AccountsScene&)> build;
};

// The device under test: one application on virtual time, its main scene and its client.
class AccountsScene {
public:
    static constexpr double FrameSeconds = 0.1;

    AccountsScene(SharedBackend& backend, SceneOptions sceneOptions) : options(std::move(sceneOptions)) {
        auto faulty = std::make_unique<InGameData::FaultInjectingTransport>(backend.Connect());
        faults = faulty.get();
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app, FrameSeconds);
        client = std::make_unique<InGameData::BackendClient>(std::move(faulty), app->MainThread());
        timed = std::make_unique<TimedClient>(*client);
        dataBackend = std::make_unique<InGameData::BackendClientDataBackend>(*timed);
        device = std::make_unique<Platform::FixedDeviceIdentifier>(options.deviceId);
        app->Scenes().AddScene("main", [this](Engine::Scene& s) {
            s.CreateObject("Context").AddComponent<AccountsContext>(*this);
            s.CreateObject("Localization")
                .AddComponent<Localization::LocalizationManager>(std::string(Localization::ShippedLocalization::Text()));
            Engine::GameObject& messagesObject = s.CreateObject("Messages");
            auto& real = messagesObject.AddComponent<InGameData::HeadlessUIMessageManager>();
            real.SetLogger(&log);
            real.SetDebugEnabled(true);
            messages = &messagesObject.AddComponent<ProbedMessages>();
            messages->Watch(timed.get(), &real);
            auth = &s.CreateObject("Auth").AddComponent<Accounts::PlayFabAuth>();
            if (options.build) options.build(s, *this);
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
    }
    ~AccountsScene() {
        Settle();
        driver.reset();
        // As in the game: the scene first (its components point at the client), then the
        // client, whose worker posts into the application's queue, then the application.
        app->Scenes().UnloadEverything();
        client.reset();
        app.reset();
    }
    AccountsScene(const AccountsScene&) = delete;
    AccountsScene& operator=(const AccountsScene&) = delete;

    double Now() const { return Engine::Time::RealtimeSinceStartup(); }

    // Zero-length frames until no call is in flight (answers arrive, time stands still).
    void Settle() {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (timed->InFlight() > 0) {
            if (app->MainThread().Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (app->QuitRequested())
                app->MainThread().Drain();  // no more frames run once the app quits
            else
                driver->Frame(0.0);
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "a backend answer never came";
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
    }
    // Zero-length frames until `done` holds, checked before each frame; answers are drained one
    // frame at a time, so a test can act between one answer and the call it leads to.
    void StepUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!done()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            driver->Frame(0.0);
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the expected answers never came";
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
    }
    // Frames of FrameSeconds (virtual) for `seconds`, time held still while the backend works.
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end - 1e-9 && !app->QuitRequested()) {
            Settle();
            driver->Frame(std::min(FrameSeconds, end - Now()));
        }
        Settle();
    }
    // Like RunFor, stopping at the first frame after which `done` holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = Now() + maxSeconds;
        Settle();
        while (!done()) {
            if (Now() >= end - 1e-9 || app->QuitRequested()) return false;
            driver->Frame(std::min(FrameSeconds, end - Now()));
            Settle();
        }
        return true;
    }

    template <typename T>
    T& Find() {
        T* found = app->Scenes().FindObjectOfType<T>(true);
        if (found == nullptr) {
            ADD_FAILURE() << "component missing from the scene";
            std::abort();
        }
        return *found;
    }

    Engine::Application& App() { return *app; }
    InGameData::FaultInjectingTransport& Faults() { return *faults; }
    TimedClient& Client() { return *timed; }
    Accounts::PlayFabAuth& Auth() { return *auth; }
    ProbedMessages& Messages() { return *messages; }
    Engine::CaptureLogger& Log() { return log; }
    Platform::RecordingNativeDialogs& Dialogs() { return dialogs; }
    Platform::RecordingAppLifecycle& Lifecycle() { return lifecycle; }

    // An identity of the development provider (the backend's development verifier accepts it).
    std::unique_ptr<Platform::DevelopmentIdentityProvider> Identity(Platform::IdentityProviderKind kind,
                                                                    Platform::DevelopmentIdentity identity) {
        return std::make_unique<Platform::DevelopmentIdentityProvider>(kind, std::move(identity), IdentityKey,
                                                                       app->MainThread());
    }

    // JSON bodies sent for `operation` ("Client/LoginWithPlayFab"), oldest first.
    std::vector<nlohmann::json> BodiesOf(const std::string& operation) const {
        std::vector<nlohmann::json> found;
        auto operations = faults->Operations();
        auto bodies = faults->Bodies();
        for (std::size_t i = 0; i < operations.size() && i < bodies.size(); ++i)
            if (operations[i] == operation) found.push_back(nlohmann::json::parse(bodies[i]));
        return found;
    }

private:
    friend class AccountsContext;

    SceneOptions options;
    Engine::CaptureLogger log;
    Platform::RecordingNativeDialogs dialogs;
    Platform::RecordingAppLifecycle lifecycle;
    std::unique_ptr<Platform::FixedDeviceIdentifier> device;
    InGameData::FaultInjectingTransport* faults = nullptr;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    std::unique_ptr<InGameData::BackendClient> client;
    std::unique_ptr<TimedClient> timed;
    std::unique_ptr<InGameData::BackendClientDataBackend> dataBackend;
    ProbedMessages* messages = nullptr;
    Accounts::PlayFabAuth* auth = nullptr;
};

}  // namespace AccountsTesting
