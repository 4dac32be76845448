// The popups' own components — each sits on the root of its panel (a dim over the whole screen
// with a frame in the middle) that the popup builder makes; the message manager activates the
// panel and calls the component. Popups are not screens: they lie on top of whatever screen is
// current and never touch the screen stack.
//
//   MessagePopup           a text (a key, or a finished text when the key does not resolve) and
//                          an optional control that dismisses it (exitPanel);
//   ErrorMessagePopup      an error text, by key or verbatim (rich-text tags kept);
//   InfoPopup              a title and a description, both keys, with a close button;
//   DebugPopup             a growing log, error lines in red;
//   AppRatePopup           opens the game's page on the Google Play store;
//   AcceptConditionsPopup  records that the player accepted the terms ("HasAcceptedTerms");
//   MessageBoxStandard     a plain reusable box with one text.
// Main thread only; the widget pointers are set by the builder and live with the panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Engine {
class IDeviceSettings;
}
namespace Engine::UI {
class Text;
}
namespace Localization {
class LocalizationText;
}
namespace Platform {
class IUrlOpener;
}

namespace UI {

class UtilityButton;

class MessagePopup final : public Engine::Component {
public:
    Engine::UI::Text* messageText = nullptr;
    Engine::GameObject* exitPanel = nullptr;

    void DisplayMessage(const std::string& message, bool exitPanelActive);
    // Dismissed by the player (the exit control): the panel goes.
    void Dismiss();
};

class ErrorMessagePopup final : public Engine::Component {
public:
    Engine::UI::Text* messageText = nullptr;
    Localization::LocalizationText* messageLocalization = nullptr;

    void DisplayErrorMessage(const std::string& messageKey, bool localizationMode);
    void DisplayErrorMessage(const std::string& messageKey, const std::vector<std::string>& args);
};

class InfoPopup final : public Engine::Component {
public:
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Text* descriptionText = nullptr;
    UtilityButton* closeButton = nullptr;

    void InitializePopup(const std::string& title, const std::string& description);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Close();
    Localization::LocalizationText* titleTextLoc = nullptr;
    Localization::LocalizationText* descriptionTextLoc = nullptr;
};

class DebugPopup final : public Engine::Component {
public:
    Engine::UI::Text* messageText = nullptr;
    std::string debugLog = "Log: ";

    void AddLog(const std::string& log, bool error);
};

class AppRatePopup final : public Engine::Component {
public:
    static constexpr const char* StoreDetailsAddress = "https://play.google.com/store/apps/details";
    std::string packageIdentifier = "com.umbrak.game";

    void Inject(Platform::IUrlOpener* opener) { urlOpener = opener; }
    void InjectDependencies(Engine::InjectionContext& context) override;
    void OpenGooglePlayStore();

private:
    Platform::IUrlOpener* urlOpener = nullptr;
};

class AcceptConditionsPopup final : public Engine::Component {
public:
    static constexpr const char* HasAcceptedTermsKey = "HasAcceptedTerms";

    void Inject(Engine::IDeviceSettings* value) { settings = value; }
    void InjectDependencies(Engine::InjectionContext& context) override;
    // Writes the acceptance (to the application's settings when none was injected) and closes.
    void Accept();

private:
    Engine::IDeviceSettings* settings = nullptr;
};

class MessageBoxStandard final : public Engine::Component {
public:
    Engine::UI::Text* text = nullptr;
    void Show(const std::string& message);
};

}  // namespace UI
