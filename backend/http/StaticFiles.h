// StaticFiles: the files of one folder served over GET beside the API (`umbrak-server serve
// --web DIR`, the game's browser build): which file a request path names, its media type, and
// the precompressed copy (.br, .gz next to it) the client accepts.
//
// Only regular files inside the folder are ever named: a path with "..", a backslash, a NUL or
// a link leading outside the folder names nothing. "/" and folder paths name index.html.
// Every reply carries the headers that make the page cross-origin isolated (the browser build's
// threads need it) and no-cache revalidation, since builds replace files under the same names.
// Constructed once; Resolve is const and safe from any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Backend::Http {

struct StaticFile {
    std::filesystem::path Path;   // the file to send (maybe the .br or .gz copy)
    std::string ContentType;      // of the original ("application/wasm")
    std::string ContentEncoding;  // "", "br" or "gzip"
};

class StaticFiles {
public:
    // `folder` must exist; it is resolved once (links included).
    explicit StaticFiles(const std::filesystem::path& folder);

    const std::filesystem::path& Folder() const { return folder; }
    // The file for a request's path, already percent-decoded as the HTTP server hands it over
    // ("/umbrak.wasm"), and its Accept-Encoding; none when the path is malformed, leaves the
    // folder, or names no regular file.
    std::optional<StaticFile> Resolve(std::string_view urlPath, std::string_view acceptEncoding) const;

    // "application/wasm" for "x.wasm"; "application/octet-stream" for what is not known.
    static std::string ContentTypeFor(const std::filesystem::path& path);
    // What every reply of the folder carries.
    static std::vector<std::pair<std::string, std::string>> Headers();

private:
    std::filesystem::path folder;
};

}  // namespace Backend::Http
