/*
 * Fills popup panels and switches their objects on, and runs a queue of stacked messages that
 * shares one message popup with plain messages. Queued entries are joined into a single text,
 * rebuilt when one is added and again each frame, and dropped once their condition holds. Two
 * coroutines poll game state: one from Start for the terms popup, one per rate request. Injection
 * sets the static instance and teardown clears it.
 */
#include "ui/screens/UIMessageManager.h"

#include "accounts/auth/PlayFabAuth.h"
#include "accounts/localization/LocalizationReference.h"
#include "engine/core/Application.h"
#include "engine/core/IDeviceSettings.h"
#include "gameplay/clock/GameTurnManager.h"
#include "platform/INativeDialogs.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIScreenManager.h"

namespace UI {

// The comparison keeps an older manager from clearing the pointer of one injected after it;
// OnDestroy follows the same rule.
UIMessageManager::~UIMessageManager() {
    if (instance == this) instance = nullptr;
}

void UIMessageManager::Inject(Accounts::PlayFabAuth* auth, Engine::IDeviceSettings* deviceSettings,
                              Platform::INativeDialogs* nativeDialogs) {
    playFabAuth = auth;
    settings = deviceSettings;
    dialogs = nativeDialogs;
    instance = this;
}

void UIMessageManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIMessageManager::Inject);
}

void UIMessageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Engine::IDeviceSettings& UIMessageManager::Settings() const {
    return settings != nullptr ? *settings : App().Settings();
}

void UIMessageManager::DisplayMessage(const std::string& message, bool exitPanelActive) {
    if (messagePopup == nullptr) return;
    messagePopup->DisplayMessage(message, exitPanelActive);
    messagePopup->Object().SetActive(true);
}

void UIMessageManager::DisplayErrorMessage(const std::string& message, bool localizationMode) {
    if (errorMessagePopup == nullptr) return;
    errorMessagePopup->DisplayErrorMessage(message, localizationMode);
    errorMessagePopup->Object().SetActive(true);
}

void UIMessageManager::DisplayInfoPopup(const std::string& title, const std::string& description) {
    if (infoPopup == nullptr) return;
    // Enabled first: the popup finds its localized texts when it is enabled.
    infoPopup->Object().SetActive(true);
    infoPopup->InitializePopup(title, description);
}

void UIMessageManager::LockScreenButtons() {
    if (lockScreenPopup != nullptr) lockScreenPopup->SetActive(true);
}

// Message and input lock go together: hiding the message also releases a lock set by
// LockScreenButtons. The error, info and debug popups stay as they are.
void UIMessageManager::HideMessage() {
    if (messagePopup != nullptr) messagePopup->Object().SetActive(false);
    if (lockScreenPopup != nullptr) lockScreenPopup->SetActive(false);
}

bool UIMessageManager::IsLocked() const { return lockScreenPopup != nullptr && lockScreenPopup->ActiveSelf(); }

void UIMessageManager::DebugLog(const std::string& message, bool isError) {
    if (!debugEnabled || debugPopup == nullptr) return;
    debugPopup->AddLog(message, isError);
    debugPopup->Object().SetActive(true);
}

void UIMessageManager::AddStackableMessage(std::string message, std::function<bool()> isFinished) {
    pending.push_back({std::move(isFinished), std::move(message)});
    DisplayStackable();
}

void UIMessageManager::Update() {
    // With an empty queue the popup is left alone, so a plain message stays up; while entries
    // wait, the stack overwrites its text.
    if (pending.empty()) return;
    // Each step also rebuilds the text, which asks the conditions again: two unfinished entries
    // make 2 x (1 + 2) = 6 calls a frame. Conditions must therefore be cheap and free of side
    // effects.
    for (size_t i = 0; i < pending.size();) {
        const MessageRequest& request = pending[i];
        if (!request.isFinishedHandler || request.isFinishedHandler()) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        DisplayStackable();
    }
}

void UIMessageManager::DisplayStackable() {
    stackText.clear();
    for (size_t i = 0; i < pending.size();) {
        const MessageRequest& request = pending[i];
        // An entry without a condition counts as finished, so it is removed before its text is
        // shown.
        if (!request.isFinishedHandler || request.isFinishedHandler()) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        stackText += request.message;
        // The line break after each entry keeps the text non-empty even for a blank message, so
        // empty text means an empty queue.
        stackText += '\n';
        ++i;
    }
    if (stackText.empty()) {
        HideMessage();
        return;
    }
    DisplayMessage(stackText, false);
}

void UIMessageManager::Start() { StartRoutine(StartUp()); }

Engine::Routine UIMessageManager::StartUp() {
    co_await Engine::WaitUntil{[this] { return playFabAuth != nullptr && playFabAuth->IsLoggedIn(); }};
    HideMessage();
    co_await Engine::WaitUntil{
        [] { return Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running; }};
    if (Settings().GetInt(HasAcceptedTermsKey, 0) != 1 && acceptConditionsPopup != nullptr)
        acceptConditionsPopup->Object().SetActive(true);
}

void UIMessageManager::DisplayAppRatePopup(UIScreenManager* screenManager) {
    if (!IsActiveAndEnabled()) return;
    rateScreenManager = screenManager;
    StartRoutine(RateSequence());
}

Engine::Routine UIMessageManager::RateSequence() {
    co_await Engine::WaitSeconds{AppRateDelaySeconds};
    co_await Engine::WaitUntil{[this] { return rateScreenManager && rateScreenManager->IsHomeScreenActive(); }};
    // Read after the waits: when two sequences overlap, the first sets the flag and the second
    // stops here.
    if (Settings().GetInt(AskedAppRateKey, 0) == 1) co_return;
    if (dialogs != nullptr) {
        using Localization::LocalizationReference;
        dialogs->ShowRateApp(LocalizationReference::GetString("popup_enjoyingUmbrak"),
                             LocalizationReference::GetString("popup_ratingUmbrak"), [](Platform::RateAppAnswer) {});
    }
    // Set whatever the player answers, and also when there is no dialog service.
    Settings().SetInt(AskedAppRateKey, 1);
}

}  // namespace UI
