/*
 * Writes the meta record to a time-stamped file whenever the reader announces meta data or a tool
 * asks for it, and finds the newest copy that still parses. Awake subscribes to the injected
 * reader, so injection has to come first, and OnDestroy unsubscribes. Store builds the name and
 * hands the JSON to WriteAtomically. LoadLatestBackup needs no reader: it selects and orders files
 * by name alone, so it depends on the shape BackupFileName gives them.
 */
#include "data/pipeline/DataBackupManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "data/records/RecordJson.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace InGameData {
namespace {

// 31 January 2025, 08:15:00 gives "20250131081500". The zero-padded, fixed-width fields, largest
// unit first, let LoadLatestBackup compare stamps as plain strings. The resolution is one second,
// so two stores with the same type and status within a second share a file name.
std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

bool SyncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Temporary file in the same directory, flushed to disk, then renamed over the target, then the
// directory entry flushed: the target is always either the old or the new complete content.
bool WriteAtomically(const std::filesystem::path& target, const std::string& content, std::string& error) {
    // The same directory keeps the rename within one file system, which rename requires. A
    // leftover file ends in ".txt.tmp", so LoadLatestBackup does not pick it up.
    const std::filesystem::path temporary = target.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    // write may accept fewer bytes than asked, so the loop continues from the count written so
    // far. A call interrupted by a signal is simply repeated.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Taken before close and unlink, which may overwrite errno.
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // A bare file name has an empty parent path, so the current directory is synced instead. The
    // result is ignored because the new content is already under its final name.
    SyncPath(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path(), O_RDONLY | O_DIRECTORY);
    return true;
}

bool ReadWhole(const std::filesystem::path& path, std::string& text) {
    // Opening at the end makes tellg return the file size; the later seek goes back to the start.
    // A read that delivers fewer bytes than that size counts as a failure.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(text.data(), size));
}

}  // namespace

DataBackupManager::DataBackupManager(std::filesystem::path storagePath) : storagePath(std::move(storagePath)) {}

void DataBackupManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DataBackupManager::Inject);
}

// LoadLatestBackup takes the stamp from after the last underscore, so localTime must not contain
// one.
std::string DataBackupManager::BackupFileName(DataType dataType, std::string_view status, std::string_view localTime) {
    return std::string(DataTypeName(dataType)) + "_" + std::string(status) + "_" + std::string(localTime) + ".txt";
}

void DataBackupManager::Awake() {
    std::error_code error;
    // A directory that already exists is not an error. After a failure the component still
    // subscribes, and each later store logs its own error.
    std::filesystem::create_directories(storagePath, error);
    if (error)
        Engine::EngineLog::Error("Cannot create the backup directory " + storagePath.string() + ": " + error.message());
    if (dataReader == nullptr) return Engine::EngineLog::Error("DataBackupManager: no data reader");
    dataReader->OnDataRead.Add(this, &DataBackupManager::OnDataRead);
}

void DataBackupManager::OnDestroy() {
    if (dataReader != nullptr) dataReader->OnDataRead.Remove(this, &DataBackupManager::OnDataRead);
}

void DataBackupManager::OnDataRead(DataType dataType) {
    // Player and starting-date reads also raise this event but lead to no backup.
    if (dataType != DataType::Meta) return;
    Store(DataType::Meta, "downloaded", dataReader->readMetaData());
}

void DataBackupManager::StoreEditorCurrentMetaData() {
    if (dataReader == nullptr) return Engine::EngineLog::Error("DataBackupManager: no data reader");
    Store(DataType::Meta, "editor", dataReader->readMetaData());
}

void DataBackupManager::Store(DataType dataType, std::string_view status, const MetaData& metaData) {
    const std::filesystem::path target = storagePath / BackupFileName(dataType, status, LocalTimeStamp());
    std::string error;
    if (!WriteAtomically(target, RecordJson::Write(metaData), error))
        Engine::EngineLog::Error("Cannot write the backup " + target.string() + ": " + error);
}

std::optional<MetaData> DataBackupManager::LoadLatestBackup() const {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error-code overloads keep a missing directory from throwing: the loop then does not run
    // and the result is nullopt.
    for (std::filesystem::directory_iterator it(storagePath, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && name.starts_with("Meta_") && name.ends_with(".txt"))
            files.push_back(it->path());
    }
    // The time stamp is the last part of the name; newest first.
    auto stamp = [](const std::filesystem::path& p) {
        // "Meta_downloaded_20250131081500.txt" has the stem "Meta_downloaded_20250131081500", and
        // the part after its last underscore is "20250131081500".
        const std::string stem = p.stem().string();
        return stem.substr(stem.rfind('_') + 1);
    };
    // Whole names would sort by status first and put any "editor" file ahead of a newer
    // "downloaded" one. Files with equal stamps come in no particular order.
    std::ranges::sort(files, [&](const auto& a, const auto& b) { return stamp(a) > stamp(b); });
    for (const auto& file : files) {
        std::string text;
        if (!ReadWhole(file, text)) {
            Engine::EngineLog::Warning("Ignoring unreadable backup " + file.string());
            continue;
        }
        auto read = RecordJson::Read<MetaData>(text, file.filename().string());
        if (read) return std::move(read).Value();
        Engine::EngineLog::Warning("Ignoring unreadable backup " + file.string() + ": " + read.Error().Message);
    }
    return std::nullopt;
}

}  // namespace InGameData
