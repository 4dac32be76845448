// Language: the languages the game has texts for; the numbers are the saved/configured values.
//
// Plain enumeration; any thread.
#pragma once

namespace Localization {

enum class Language { eng = 0, esp = 1 };

}  // namespace Localization
