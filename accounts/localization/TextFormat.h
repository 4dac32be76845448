// TextFormat: fills numbered placeholders ("{0}", "{1}" …) of a localized text.
//
// Placeholder syntax: "{index[,alignment][:format]}" with "{{" and "}}" for literal braces. The
// arguments are finished texts, so a format part is accepted and ignored; a positive alignment
// pads on the left, a negative one on the right (counted in code points). A placeholder that is
// malformed or names a missing argument is kept as it stands, so a bad translation shows up
// visibly instead of failing the frame. Stateless; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Localization {

using TextArgs = std::vector<std::string>;

class TextFormat {
public:
    static std::string Format(std::string_view format, std::span<const std::string> args);
};

}  // namespace Localization
