// GameAdapters: the data layer's narrow views (ILocalizationSetup, ILocalizedTexts,
// IErrorMessageDisplay) on the components of the higher layers that serve them in the main
// scene — the localization manager and the popup manager.
//
// Plain objects owned by the main scene's container; main thread only. Each target may be
// missing (tests of a partial scene): the call then does nothing, or answers the key itself.
#pragma once

#include <string>

#include "accounts/localization/LocalizationManager.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/IGameDataCollaborators.h"
#include "data/pipeline/INativeDialogs.h"

namespace UmbrakGame {

class LocalizationSetup final : public InGameData::ILocalizationSetup, public InGameData::ILocalizedTexts {
public:
    explicit LocalizationSetup(Localization::LocalizationManager* manager) : manager(manager) {}
    void SetUpLocalization(const InGameData::LocalizationData& data) override {
        if (manager != nullptr) manager->SetUpLocalization(&data);
    }
    std::string GetString(const std::string& key) const override {
        return manager != nullptr ? manager->GetTextFromKey(key) : key;
    }

private:
    Localization::LocalizationManager* manager;
};

class ErrorMessageDisplay final : public InGameData::IErrorMessageDisplay {
public:
    explicit ErrorMessageDisplay(InGameData::IUIMessageManager* messages) : messages(messages) {}
    void DisplayErrorMessage(const std::string& message, bool isKey) override {
        if (messages != nullptr) messages->DisplayErrorMessage(message, isKey);
    }

private:
    InGameData::IUIMessageManager* messages;
};

}  // namespace UmbrakGame
