/*
 * Writes the content to a temporary file, flushes it to disk and renames it over the target, so
 * the target's name never points at half-written data. A failure up to and including the rename
 * returns a message and leaves the old file in place.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

// Reads errno, so it has to run before close or unlink, which may overwrite it.
std::string Failure(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path directory = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // The temporary file sits in the target's directory because rename cannot cross file systems.
    std::filesystem::path temporary = path;
    temporary += ".tmp";

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temporary);
    size_t written = 0;
    while (written < content.size()) {
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written also counts as failure; otherwise the loop could spin forever.
        if (n <= 0) {
            std::string failure = Failure("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return failure;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string failure = Failure("cannot flush", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string failure = Failure("cannot replace", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    // The rename itself survives a power loss only once the directory is flushed.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

}  // namespace Platform
