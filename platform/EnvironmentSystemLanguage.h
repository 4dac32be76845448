// EnvironmentSystemLanguage: the language from the POSIX locale environment — the first
// non-empty of LC_ALL, LC_MESSAGES, LANG — "esp" for a Spanish locale ("es", "es_ES.UTF-8"),
// "eng" for everything else (English being the game's fallback language).
//
// Reads the environment on each call through the given lookup (std::getenv by default; tests
// pass their own). Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ISystemLanguage.h"

namespace Platform {

class EnvironmentSystemLanguage final : public ISystemLanguage {
public:
    using Lookup = std::function<const char*(const char* name)>;

    explicit EnvironmentSystemLanguage(Lookup lookup = {});
    std::string Language() const override;

    // The game language of one locale name.
    static std::string FromLocale(std::string_view locale);

private:
    Lookup lookup;
};

}  // namespace Platform
