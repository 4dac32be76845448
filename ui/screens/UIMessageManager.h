// UIMessageManager: the one place through which the game shows popups — plain and error
// messages, the info popup, the debug log, the input lock, the terms of use, the rate prompt —
// and the queue of stackable messages, each shown (without a way to dismiss it) until the
// condition its sender gave holds; several show together, oldest first.
//
// It implements the game services' popup view (InGameData::IUIMessageManager), so with screens
// it replaces the headless manager in the main scene's container. It lives in the main scene,
// with its popup panels on a canvas above the screens, because the services are injected
// before the UI scene exists and the popups must be able to show over the loading screen.
// Every call returns at once. A popup pointer left unset makes its calls do nothing.
//
// Start-up: once logged in the message and the lock are hidden; once the clock runs live, the
// terms popup shows unless "HasAcceptedTerms" is 1. The rate prompt (DisplayAppRatePopup) waits
// 3 seconds and then for the home screen, and shows the native dialog at most once per
// installation ("AskedAppRate"). Main thread only; Instance is the last manager injected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/messages/IUIMessageManager.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"

namespace Accounts {
class PlayFabAuth;
}
namespace Engine {
class IDeviceSettings;
}
namespace Platform {
class INativeDialogs;
}

namespace UI {

class MessagePopup;
class InfoPopup;
class DebugPopup;
class ErrorMessagePopup;
class AppRatePopup;
class AcceptConditionsPopup;
class UIScreenManager;

class UIMessageManager final : public Engine::Component, public InGameData::IUIMessageManager {
public:
    static constexpr const char* HasAcceptedTermsKey = "HasAcceptedTerms";
    static constexpr const char* AskedAppRateKey = "AskedAppRate";
    static constexpr double AppRateDelaySeconds = 3;

    using FinishedD = std::function<bool()>;
    struct MessageRequest {
        FinishedD isFinishedHandler;
        std::string message;
    };

    MessagePopup* messagePopup = nullptr;
    InfoPopup* infoPopup = nullptr;
    DebugPopup* debugPopup = nullptr;
    Engine::GameObject* lockScreenPopup = nullptr;
    ErrorMessagePopup* errorMessagePopup = nullptr;
    AppRatePopup* appRatePopup = nullptr;
    AcceptConditionsPopup* acceptConditionsPopup = nullptr;
    bool debugEnabled = false;

    static UIMessageManager* Instance() { return instance; }

    ~UIMessageManager() override;
    void Inject(Accounts::PlayFabAuth* auth, Engine::IDeviceSettings* settings, Platform::INativeDialogs* dialogs);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void DisplayMessage(const std::string& message, bool exitPanelActive) override;
    void DisplayErrorMessage(const std::string& message, bool localizationMode) override;
    void DisplayInfoPopup(const std::string& title, const std::string& description) override;
    void LockScreenButtons() override;
    void HideMessage() override;
    void DebugLog(const std::string& message, bool isError) override;
    void AddStackableMessage(std::string message, std::function<bool()> isFinished) override;
    void DisplayAppRatePopup(UIScreenManager* screenManager);

    const std::vector<MessageRequest>& Pending() const { return pending; }
    bool IsLocked() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DisplayStackable();
    Engine::IDeviceSettings& Settings() const;
    Engine::Routine StartUp();
    Engine::Routine RateSequence();

    static inline UIMessageManager* instance = nullptr;
    Accounts::PlayFabAuth* playFabAuth = nullptr;
    Engine::IDeviceSettings* settings = nullptr;
    Platform::INativeDialogs* dialogs = nullptr;
    // The screen manager the rate prompt waits on (kept here, not in the routine: its waits
    // capture only `this`).
    Engine::Ref<UIScreenManager> rateScreenManager;
    std::vector<MessageRequest> pending;
    std::string stackText;
};

}  // namespace UI
