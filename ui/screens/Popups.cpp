/*
 * Fills the popup panels with text and handles their buttons. Texts arrive as keys or finished
 * strings and go either straight to a label or through its localization component. Most methods
 * leave showing the panel to the caller, while the closing ones switch off their own object.
 */
#include "ui/screens/Popups.h"

#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/LocalizationText.h"
#include "engine/core/Application.h"
#include "engine/core/IDeviceSettings.h"
#include "engine/ui/Text.h"
#include "platform/IUrlOpener.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

namespace {
// DisplayMessage treats a lookup that returns exactly this text as a miss, so the odd spelling
// matters and must not be tidied here alone.
constexpr const char* NotFoundMarker = "<Could't find textKey>";
}

void MessagePopup::DisplayMessage(const std::string& message, bool exitPanelActive) {
    if (messageText != nullptr) {
        // The raw message goes in first and stays if the lookup misses; a hit replaces it.
        messageText->SetText(message);
        std::string localized = Localization::LocalizationReference::GetString(message);
        if (localized != NotFoundMarker) messageText->SetText(localized);
    }
    if (exitPanel != nullptr) exitPanel->SetActive(exitPanelActive);
}

void MessagePopup::Dismiss() { Object().SetActive(false); }

void ErrorMessagePopup::DisplayErrorMessage(const std::string& messageKey, bool localizationMode) {
    if (localizationMode && messageLocalization != nullptr) {
        // Switched on so that enabling the panel later draws the current key again.
        messageLocalization->SetOnEnableTextUpdate(true);
        messageLocalization->SetKeyAndUpdate(messageKey);
        return;
    }
    // A finished text must not be redrawn from an older key when the panel is enabled.
    if (messageLocalization != nullptr) messageLocalization->SetOnEnableTextUpdate(false);
    if (messageText != nullptr) messageText->SetText(messageKey);
}

void ErrorMessagePopup::DisplayErrorMessage(const std::string& messageKey, const std::vector<std::string>& args) {
    if (messageLocalization == nullptr) return;
    // Unlike the other overload, this one has no fallback to the raw text: the arguments need the
    // localization component.
    messageLocalization->SetOnEnableTextUpdate(false);
    messageLocalization->SetKeyAndUpdate(messageKey, args);
}

void InfoPopup::Awake() {
    if (closeButton != nullptr) closeButton->OnSubmitted.Add(this, &InfoPopup::Close);
}

void InfoPopup::OnDestroy() {
    if (closeButton != nullptr) closeButton->OnSubmitted.Remove(this, &InfoPopup::Close);
}

// The localization components are found only here, so the panel must have been enabled once before
// InitializePopup; until then the keys are dropped.
void InfoPopup::OnEnable() {
    if (titleText != nullptr) titleTextLoc = titleText->GetComponent<Localization::LocalizationText>();
    if (descriptionText != nullptr)
        descriptionTextLoc = descriptionText->GetComponent<Localization::LocalizationText>();
}

void InfoPopup::Close() { Object().SetActive(false); }

void InfoPopup::InitializePopup(const std::string& title, const std::string& description) {
    if (titleTextLoc != nullptr) titleTextLoc->SetKeyAndUpdate(title);
    if (descriptionTextLoc != nullptr) descriptionTextLoc->SetKeyAndUpdate(description);
}

void DebugPopup::AddLog(const std::string& log, bool error) {
    const std::string line = error ? "<color=#FF0000>" + log + "</color>" : log;
    // The log is never trimmed, and each call redraws all of it.
    debugLog += " \n \n " + line;
    if (messageText != nullptr) messageText->SetText(debugLog);
}

void AppRatePopup::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AppRatePopup::Inject);
}

void AppRatePopup::OpenGooglePlayStore() {
    if (urlOpener != nullptr) urlOpener->OpenUrl(std::string(StoreDetailsAddress) + "?id=" + packageIdentifier);
}

void AcceptConditionsPopup::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AcceptConditionsPopup::Inject);
}

void AcceptConditionsPopup::Accept() {
    // The reference binds to the injected settings or, failing that, to the application's, so
    // acceptance is stored either way.
    Engine::IDeviceSettings& store = settings != nullptr ? *settings : App().Settings();
    store.SetInt(HasAcceptedTermsKey, 1);
    Object().SetActive(false);
}

void MessageBoxStandard::Show(const std::string& message) {
    // Text first, so the box does not appear with its previous message.
    if (text != nullptr) text->SetText(message);
    Object().SetActive(true);
}

}  // namespace UI
