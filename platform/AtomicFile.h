// AtomicFile: replaces a file's whole content so that readers and crashes see either the old or
// the new content, never a part — temporary file beside it, fsync, rename, directory fsync.
//
// Any thread, but two writers of the same path must not overlap.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// Empty on success, else what failed.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace Platform
