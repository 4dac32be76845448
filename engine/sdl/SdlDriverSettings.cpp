/*
 * Turns command-line text into a window size or a video mode, returning false and leaving the
 * outputs untouched when the text does not fit.
 */
#include "engine/sdl/SdlDriverSettings.h"

#include <charconv>

namespace Engine {

namespace {
bool ParseDimension(std::string_view text, int& value) {
    if (text.empty()) return false;
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that is not part of the number, so the end check
    // turns down "540px" and, for "1x2x3", the remainder "2x3".
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    // Larger than any screen and than the renderers' texture limits.
    if (parsed <= 0 || parsed > 16384) return false;
    value = parsed;
    return true;
}
}  // namespace

bool SdlDriverSettings::ParseSize(std::string_view text, int& width, int& height) {
    const auto cut = text.find_first_of("xX*");
    if (cut == std::string_view::npos) return false;
    int w = 0;
    int h = 0;
    // Both halves go into locals first, so "540x" fails without having changed width.
    if (!ParseDimension(text.substr(0, cut), w) || !ParseDimension(text.substr(cut + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

bool SdlDriverSettings::ParseVideo(std::string_view text, Video& video) {
    if (text == "window") {
        video = Video::Window;
        return true;
    }
    if (text == "offscreen") {
        video = Video::Offscreen;
        return true;
    }
    return false;
}

}  // namespace Engine
