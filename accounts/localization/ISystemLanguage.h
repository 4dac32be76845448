// ISystemLanguage: the device's language as far as the game cares (English, Spanish or neither).
//
// Implemented by the platform layer (from the locale); the localization manager receives it by
// injection. Main thread only.
#pragma once

#include <optional>

#include "accounts/localization/Language.h"

namespace Localization {

class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    // Empty when the device language is neither English nor Spanish: the manager then uses its
    // configured default language.
    virtual std::optional<Language> GetSystemLanguage() const = 0;
};

// A device whose language is fixed at construction (headless runs, tools, tests).
class FixedSystemLanguage : public ISystemLanguage {
public:
    explicit FixedSystemLanguage(std::optional<Language> language) : language(language) {}
    std::optional<Language> GetSystemLanguage() const override { return language; }
    void SetLanguage(std::optional<Language> value) { language = value; }

private:
    std::optional<Language> language;
};

}  // namespace Localization
