/*
 * Picks the game language by asking the lookup for the locale variables in order of precedence and
 * reducing the first one set to its language part.
 */
#include "platform/EnvironmentSystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace Platform {

EnvironmentSystemLanguage::EnvironmentSystemLanguage(Lookup lookup) : lookup(std::move(lookup)) {
    // `this->` is needed: the plain name is the parameter, already moved from.
    if (!this->lookup) this->lookup = [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
}

std::string EnvironmentSystemLanguage::FromLocale(std::string_view locale) {
    // The language is the part before any territory, code set or modifier.
    size_t end = locale.find_first_of("_.@-");
    // "es_ES.UTF-8" is cut to "es"; "est_EE" gives "est", which fails the length test.
    std::string_view language = locale.substr(0, end);
    if (language.size() == 2 && std::tolower(static_cast<unsigned char>(language[0])) == 'e' &&
        std::tolower(static_cast<unsigned char>(language[1])) == 's')
        return "esp";
    return "eng";
}

std::string EnvironmentSystemLanguage::Language() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (value && *value) return FromLocale(value);
    }
    return "eng";
}

}  // namespace Platform
