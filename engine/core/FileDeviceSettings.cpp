/*
 * Loads integer settings from a text file into the inherited map and writes the whole map back
 * after each change. Loading accepts a file completely or not at all, and its strict line checks
 * mirror what Save produces. Save goes through a temporary file in a fixed order: write, sync,
 * close, rename, then sync the directory. A failure up to the rename removes the temporary file,
 * logs a warning and returns an error, leaving the old file in place.
 */
#include "engine/core/FileDeviceSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/EngineLog.h"

namespace Engine {

namespace {

std::string ErrnoText(const char* what, const std::string& file) {
    return std::string(what) + " " + file + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    // write may take only part of the data: if 60 of 100 bytes are accepted, p moves on by 60 and
    // the loop retries with the remaining 40.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Gives the directory to sync after the rename: "a.txt" gives ".", "/a.txt" gives "/" and
// "/x/y/a.txt" gives "/x/y".
std::string DirectoryOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

}  // namespace

FileDeviceSettings::FileDeviceSettings(std::string path) : path(std::move(path)) {
    Load();
}

void FileDeviceSettings::Load() {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    // Entries collect here and move to values only after the last line passes, so a bad line
    // cannot leave half the settings loaded.
    std::map<std::string, int, std::less<>> parsed;
    std::size_t pos = 0;
    int lineNumber = 0;
    std::string problem;
    while (pos < text.size() && problem.empty()) {
        const std::size_t end = text.find('\n', pos);
        ++lineNumber;
        // Save ends every line with a break, so a missing one means truncation. Without this
        // check, a value of 100 cut to 10 would load as a valid number.
        if (end == std::string::npos) {
            problem = "line " + std::to_string(lineNumber) + " is cut off";
            break;
        }
        const std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (lineNumber == 1) {
            if (line != Header) problem = "unknown header";
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) {
            problem = "line " + std::to_string(lineNumber) + " is not key<TAB>value";
            continue;
        }
        const std::string_view valueText = line.substr(tab + 1);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        // from_chars reports overflow through ec and stops at the first character that does not
        // fit, so "12x" leaves ptr short of the end and is rejected.
        if (ec != std::errc() || ptr != valueText.data() + valueText.size() || valueText.empty()) {
            problem = "line " + std::to_string(lineNumber) + " has no integer value";
            continue;
        }
        if (!parsed.emplace(std::string(line.substr(0, tab)), value).second)
            problem = "line " + std::to_string(lineNumber) + " repeats a key";
    }
    if (problem.empty() && lineNumber == 0) problem = "the file is empty";
    if (!problem.empty()) {
        corrupt = true;
        EngineLog::Warning("Device settings file " + path + " is corrupt (" + problem + "); using defaults");
        return;
    }
    values = std::move(parsed);
}

std::optional<SettingsError> FileDeviceSettings::SetInt(std::string_view key, int value) {
    // An error from the base class returns before the file is touched.
    if (auto error = MemoryDeviceSettings::SetInt(key, value)) return error;
    return Save();
}

std::optional<SettingsError> FileDeviceSettings::DeleteKey(std::string_view key) {
    // Deleting an absent key counts as success and skips the rewrite.
    if (!HasKey(key)) return std::nullopt;
    MemoryDeviceSettings::DeleteKey(key);
    return Save();
}

std::optional<SettingsError> FileDeviceSettings::Save() {
    std::string data = Header;
    data += '\n';
    for (const auto& [key, value] : values) {
        data += key;
        data += '\t';
        data += std::to_string(value);
        data += '\n';
    }

    const std::string temp = path + ".tmp";
    auto fail = [&](const char* what, const std::string& file) {
        // The text is built before unlink, which may overwrite errno.
        std::string message = ErrnoText(what, file);
        ::unlink(temp.c_str());
        EngineLog::Warning("Device settings not saved: " + message);
        return SettingsError{SettingsError::Kind::WriteFailed, std::move(message)};
    };

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create", temp);
    // The data must be on disk before the rename, or a crash could leave the final name pointing
    // at incomplete contents.
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        // fail runs before close so that errno still describes the write or sync error.
        auto error = fail("cannot write", temp);
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) return fail("cannot close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", path);
    // The rename itself must reach the disk, or a crash could bring back the old file.
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace Engine
