/*
 * Holds one non-owning pointer to the current manager and answers text lookups through it, or with
 * NotFoundText while none is registered.
 */
#include "accounts/localization/LocalizationReference.h"

#include "accounts/localization/LocalizationManager.h"

namespace Localization {

void LocalizationReference::SetLocalizationManager(LocalizationManager* manager) {
    currentManager = manager;
}

LocalizationManager* LocalizationReference::GetLocalizationManager() {
    return currentManager;
}

void LocalizationReference::ClearLocalizationManager(const LocalizationManager* manager) {
    // When a second manager has registered before the first is destroyed, the first one's call
    // must neither drop the second nor reset IsReady.
    if (currentManager != manager || manager == nullptr) return;
    currentManager = nullptr;
    IsReady = false;
}

std::string LocalizationReference::GetString(std::string_view textKey) {
    if (currentManager == nullptr) return std::string(LocalizationManager::NotFoundText);
    return currentManager->GetTextFromKey(textKey);
}

std::string LocalizationReference::GetString(std::string_view textKey, std::span<const std::string> args) {
    return TextFormat::Format(GetString(textKey), args);
}

}  // namespace Localization
