// FileLocalNotifications: the desktop notification service — the schedule is kept in one JSON
// file under the data dir, for a desktop helper (or a test) to read and act on.
//
// The file is read once at construction (a missing or unreadable file is an empty schedule,
// with a warning for the latter) and rewritten whole after every change: a temporary file
// beside it is written, flushed to disk and renamed over it, then the directory is flushed, so
// a reader or a crash only ever sees the old or the new schedule. Main thread only.
//
// Format: {"version":1,"notifications":[{"id","channel","title","text","fireTime"
// ("yyyy-MM-ddTHH:mm:ssZ"),"number"[,"delivered":true]}, …]} ascending by id; delivered entries
// are in the tray, not waiting.
#pragma once

#include <filesystem>
#include <string>

#include "platform/ILocalNotifications.h"

namespace Platform {

class FileLocalNotifications final : public MemoryLocalNotifications {
public:
    static constexpr const char* DefaultFileName = "notifications.json";

    explicit FileLocalNotifications(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path; }
    // False when the latest write failed (the schedule still holds in memory).
    bool LastWriteSucceeded() const { return lastWriteOk; }

private:
    void Changed() override;
    void Load();

    std::filesystem::path path;
    bool lastWriteOk = true;
};

}  // namespace Platform
