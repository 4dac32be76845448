/*
 * Mirrors the id map and delivered set inherited from MemoryLocalNotifications into JSON and back.
 * Construction fills both directly rather than through Send, so loading never writes the file.
 * Afterwards the base class alters its containers first and then calls Changed, which serialises
 * them whole.
 */
#include "platform/FileLocalNotifications.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/EngineLog.h"
#include "platform/AtomicFile.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

std::string FormatTime(Utility::DateTime time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", time.Year(), time.Month(), time.Day(),
                  time.Hour(), time.Minute(), time.Second());
    return text;
}

// The zone letter is the seventh conversion, so text ending after the seconds yields 6 and is
// refused. IsValid runs only once all seven were read, which keeps the uninitialised ints from
// being used.
std::optional<Utility::DateTime> ParseTime(const std::string& text) {
    int year, month, day, hour, minute, second;
    char zone = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &zone) !=
            7 ||
        zone != 'Z' || !Utility::DateTime::IsValid(year, month, day, hour, minute, second))
        return std::nullopt;
    return Utility::DateTime(year, month, day, hour, minute, second);
}

}  // namespace

FileLocalNotifications::FileLocalNotifications(std::filesystem::path path) : path(std::move(path)) { Load(); }

void FileLocalNotifications::Load() {
    std::ifstream in(path);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the test below
    // catches.
    Json document = Json::parse(text.str(), nullptr, false);
    auto list = document.is_object() ? document.find("notifications") : document.end();
    if (document.is_discarded() || !document.is_object() || list == document.end() || !list->is_array()) {
        Engine::EngineLog::Warning("notification schedule " + path.string() + " is unreadable; starting empty");
        return;
    }
    for (const Json& item : *list) {
        if (!item.is_object()) continue;
        LocalNotification n;
        n.Id = item.value("id", 0);
        n.Channel = item.value("channel", "");
        n.Title = item.value("title", "");
        n.Text = item.value("text", "");
        n.Number = item.value("number", 0);
        auto fire = ParseTime(item.value("fireTime", ""));
        // Leaving before either container is touched means no id is marked delivered without its
        // entry; the next write drops the item from the file.
        if (!fire) continue;
        n.FireTime = *fire;
        byId[n.Id] = n;
        if (item.value("delivered", false)) delivered.insert(n.Id);
    }
}

void FileLocalNotifications::Changed() {
    Json list = Json::array();
    for (const auto& [id, n] : byId) {
        Json entry = {{"id", n.Id},         {"channel", n.Channel},
                      {"title", n.Title},   {"text", n.Text},
                      {"fireTime", FormatTime(n.FireTime)}, {"number", n.Number}};
        if (delivered.count(id)) entry["delivered"] = true;
        list.push_back(std::move(entry));
    }
    Json document = {{"version", 1}, {"notifications", list}};
    std::string failure =
        WriteFileAtomically(path, document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    // An empty string means success. After a failure nothing retries until the next change, whose
    // full rewrite also carries the lost one.
    lastWriteOk = failure.empty();
    if (!lastWriteOk) Engine::EngineLog::Warning("notification schedule not written: " + failure);
}

}  // namespace Platform
