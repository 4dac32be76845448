/*
 * Turns a request path and its Accept-Encoding into a file below one folder. Resolve splits the
 * path into segments, joins them to the folder, and lets RegularInside check the result on disk
 * after links are followed. It then swaps in a compressed copy when Accepts finds its coding in
 * the header. The folder is set in the constructor and only read afterwards.
 */
#include "backend/http/StaticFiles.h"

#include <algorithm>
#include <cctype>

namespace Backend::Http {

namespace {

namespace fs = std::filesystem;

// Whether Accept-Encoding lists `coding` with a non-zero weight.
bool Accepts(std::string_view header, std::string_view coding) {
    // Each pass handles one comma-separated item: for "gzip;q=0, br" the first item returns false
    // for gzip, and the second returns true for br.
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(start, end - start);
        start = end + 1;
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        const std::size_t semicolon = item.find(';');
        std::string_view name = item.substr(0, semicolon);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        if (name != coding) continue;
        if (semicolon == std::string_view::npos) return true;
        const std::string_view params = item.substr(semicolon + 1);
        const std::size_t q = params.find("q=");
        if (q == std::string_view::npos) return true;
        // A weight made only of zeros and dots means refused: "0.000" gives false, "0.5" gives
        // true because of the 5.
        return std::string(params.substr(q + 2)).find_first_not_of("0. ") != std::string::npos;
    }
    return false;
}

// Compares whole components, not characters, so /srv/web2/a is not inside /srv/web, as a string
// prefix test would claim.
bool Inside(const fs::path& folder, const fs::path& file) {
    auto f = folder.begin();
    auto p = file.begin();
    for (; f != folder.end(); ++f, ++p)
        if (p == file.end() || *f != *p) return false;
    return true;
}

bool RegularInside(const fs::path& folder, const fs::path& candidate) {
    std::error_code error;
    // canonical follows links and fails for a missing file, so the containment test sees the real
    // location.
    const fs::path real = fs::canonical(candidate, error);
    if (error) return false;
    return Inside(folder, real) && fs::is_regular_file(real, error);
}

}  // namespace

StaticFiles::StaticFiles(const fs::path& root) {
    std::error_code error;
    folder = fs::canonical(root, error);
    // canonical fails when the folder does not exist; the error code overload keeps that from
    // throwing here.
    if (error) folder = fs::absolute(root).lexically_normal();
}

std::optional<StaticFile> StaticFiles::Resolve(std::string_view urlPath, std::string_view acceptEncoding) const {
    const std::size_t query = urlPath.find_first_of("?#");
    if (query != std::string_view::npos) urlPath = urlPath.substr(0, query);
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    const std::optional<std::string> decoded{std::string(urlPath)};
    if (decoded->find('\0') != std::string::npos || decoded->find('\\') != std::string::npos) return std::nullopt;
    fs::path relative;
    std::size_t start = 1;
    // With a trailing slash, start reaches size() and yields one last empty segment, which is
    // skipped: "/a//b/" becomes a/b.
    while (start <= decoded->size()) {
        std::size_t end = decoded->find('/', start);
        if (end == std::string::npos) end = decoded->size();
        const std::string segment = decoded->substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        // Refused outright, even where the path would stay inside, as in "/a/../b".
        if (segment == "..") return std::nullopt;
        relative /= segment;
    }
    fs::path file = folder / relative;
    std::error_code error;
    // An empty relative path is the folder itself; a missing file makes is_directory false and is
    // turned down below.
    if (relative.empty() || fs::is_directory(file, error)) file /= "index.html";
    if (!RegularInside(folder, file)) return std::nullopt;

    StaticFile result;
    // Taken before a suffix is added: x.wasm.br would otherwise be typed by ".br".
    result.ContentType = ContentTypeFor(file);
    result.Path = file;
    // The order here decides, not the client's weights: br wins over gzip when both are accepted
    // and both copies exist.
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        if (!Accepts(acceptEncoding, coding)) continue;
        fs::path packed = file;
        packed += suffix;
        // The copy is checked like the original, since it may be missing or a link leading
        // elsewhere.
        if (RegularInside(folder, packed)) {
            result.Path = packed;
            result.ContentEncoding = coding;
            break;
        }
    }
    return result;
}

std::string StaticFiles::ContentTypeFor(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lower-casing lets "X.PNG" match; the unsigned char parameter matters because tolower is
    // undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, const char*> types[] = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".wasm", "application/wasm"},
        {".json", "application/json"}, {".css", "text/css; charset=utf-8"}, {".svg", "image/svg+xml"},
        {".png", "image/png"}, {".ico", "image/x-icon"}, {".wav", "audio/wav"}, {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"}, {".data", "application/octet-stream"}};
    for (const auto& [ext, type] : types)
        if (extension == ext) return type;
    return "application/octet-stream";
}

std::vector<std::pair<std::string, std::string>> StaticFiles::Headers() {
    // Vary keeps a cache from giving a compressed copy to a client that did not accept it.
    return {{"Cross-Origin-Opener-Policy", "same-origin"},
            {"Cross-Origin-Embedder-Policy", "require-corp"},
            {"Cross-Origin-Resource-Policy", "same-origin"},
            {"X-Content-Type-Options", "nosniff"},
            {"Cache-Control", "no-cache"},
            {"Vary", "Accept-Encoding"}};
}

}  // namespace Backend::Http
