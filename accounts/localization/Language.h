// Language: the languages the game has texts for; the numbers are the saved/configured values.
//
// LanguageFromName reads the names the platform reports for the device ("eng", "esp"); any other
// name is a language the game has no texts for. Stateless; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace Localization {

enum class Language { eng = 0, esp = 1 };

inline std::optional<Language> LanguageFromName(std::string_view name) {
    if (name == "eng") return Language::eng;
    if (name == "esp") return Language::esp;
    return std::nullopt;
}

}  // namespace Localization
