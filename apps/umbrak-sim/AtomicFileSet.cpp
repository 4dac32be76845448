/*
 * Keeps the contents in memory until Commit, which makes one pass to write and flush the temporary
 * files and a second to rename them. An entry's Temporary name tells whether there is still a file
 * to clean up: it is cleared after the rename or the removal.
 */
#include "apps/umbrak-sim/AtomicFileSet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Simulator {
namespace {

bool WriteAll(const std::string& path, const std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": cannot be created: " + std::strerror(errno);
        return false;
    }
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so it is tried again.
            // Short writes are handled by advancing data and left below.
            if (errno == EINTR) continue;
            error = path + ": write failed: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Durable before the rename, so a crash never leaves an empty file under the real name.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = path + ": write failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

AtomicFileSet::~AtomicFileSet() { RemoveTemporaries(); }

void AtomicFileSet::Add(std::string path, std::string content) {
    Pending file;
    // The process id keeps two processes writing the same path off each other's temporary file.
    // Staying in the same folder keeps the rename within one file system.
    file.Temporary = path + ".tmp-" + std::to_string(::getpid());
    file.Path = std::move(path);
    file.Content = std::move(content);
    files.push_back(std::move(file));
}

bool AtomicFileSet::Commit(std::string& error) {
    for (const auto& file : files) {
        if (!WriteAll(file.Temporary, file.Content, error)) {
            RemoveTemporaries();
            return false;
        }
    }
    for (auto& file : files) {
        if (std::rename(file.Temporary.c_str(), file.Path.c_str()) != 0) {
            error = file.Path + ": cannot be replaced: " + std::strerror(errno);
            RemoveTemporaries();
            return false;
        }
        // Without this, a later failure would try to remove a name that has already been moved.
        file.Temporary.clear();
    }
    files.clear();
    return true;
}

void AtomicFileSet::RemoveTemporaries() {
    for (auto& file : files) {
        if (file.Temporary.empty()) continue;
        std::error_code ec;
        // The error_code overload does not throw for a failed removal, which matters because the
        // destructor comes through here.
        std::filesystem::remove(file.Temporary, ec);
        file.Temporary.clear();
    }
}

}  // namespace Simulator
