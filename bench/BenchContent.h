// BenchContent: where a benchmark program finds the default content, wherever it is started —
// the folder named by UMBRAK_CONTENT_DIR when set, else ./content (run from the repository
// root), else the content of the source tree the program was built from (UMBRAK_SOURCE_DIR).
//
// A program calls RequireContent first in main: when no candidate holds content/title it prints
// one line naming where it looked and exits 2, before Google Benchmark runs anything (a setup
// failure inside a benchmark trips the library's own checks instead of saying what is missing).
// Header-only; main thread.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace BenchSupport {

inline constexpr const char* ContentVariable = "UMBRAK_CONTENT_DIR";

inline bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ignored;
    return std::filesystem::is_directory(dir / "title", ignored);
}

// The candidates in order of preference.
inline std::string Candidates() {
    if (const char* chosen = std::getenv(ContentVariable)) return std::string(ContentVariable) + "=" + chosen;
    std::string text = "./content";
#ifdef UMBRAK_SOURCE_DIR
    text += ", " + (std::filesystem::path(UMBRAK_SOURCE_DIR) / "content").string();
#endif
    return text;
}

// Empty when no candidate holds content.
inline std::filesystem::path ContentDir() {
    if (const char* chosen = std::getenv(ContentVariable)) {
        // An explicit choice is never replaced by a guess.
        return HoldsContent(chosen) ? std::filesystem::path(chosen) : std::filesystem::path();
    }
    if (HoldsContent("content")) return "content";
#ifdef UMBRAK_SOURCE_DIR
    const auto source = std::filesystem::path(UMBRAK_SOURCE_DIR) / "content";
    if (HoldsContent(source)) return source;
#endif
    return {};
}

inline std::filesystem::path RequireContent(const char* program) {
    auto dir = ContentDir();
    if (dir.empty()) {
        std::fprintf(stderr, "%s: no content found (looked for title/ in %s); set %s to the content folder\n", program,
                     Candidates().c_str(), ContentVariable);
        std::exit(2);
    }
    return dir;
}

}  // namespace BenchSupport
