// LocalizationReference: process-wide access to the current LocalizationManager, for code that
// has no injected manager (plain objects, formatting helpers, popups).
//
// The manager registers itself when it awakes and unregisters when it is destroyed; IsReady is
// true between its Start and its destruction. Without a manager every text is the not-found
// marker, never a crash. Main thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "accounts/localization/TextFormat.h"

namespace Localization {

class LocalizationManager;

class LocalizationReference {
public:
    static inline bool IsReady = false;

    static void SetLocalizationManager(LocalizationManager* manager);
    static LocalizationManager* GetLocalizationManager();
    // Forgets `manager` if it is the current one (a newer manager stays registered).
    static void ClearLocalizationManager(const LocalizationManager* manager);

    static std::string GetString(std::string_view textKey);
    // The text of `textKey` with its {0}, {1} … filled from `args`.
    static std::string GetString(std::string_view textKey, std::span<const std::string> args);
    static std::string GetString(std::string_view textKey, const TextArgs& args) {
        return GetString(textKey, std::span<const std::string>(args));
    }

private:
    static inline LocalizationManager* currentManager = nullptr;
};

}  // namespace Localization
