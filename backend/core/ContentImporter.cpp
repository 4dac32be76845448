/*
 * Turns a content folder into one database transaction. Import reads the manifest into an
 * ImportContext, then hands that context to the steps and after them to the checks; steps queue
 * closures through Stage, and the queue runs at the end inside InTransaction. The date helpers
 * serve the steps and depend on the manifest's DateFields. BadScheduleDate reports strings that do
 * not parse, while ShiftScheduleDates passes over them silently, so a step that wants mistyped
 * dates refused has to ask BadScheduleDate itself.
 */
#include "backend/core/ContentImporter.h"

#include <algorithm>
#include <functional>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "backend/core/BackendServices.h"
#include "backend/core/InTransaction.h"

namespace Backend {

namespace {

// The exact length and digit test keeps the std::stoi calls in ParseScheduleDate from throwing,
// and from accepting signs or leading spaces.
bool IsDigits(const std::string& text, size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "yyyyMMddHHmm" → instant; nullopt when it is not a valid date of that form.
std::optional<Utility::DateTime> ParseScheduleDate(const std::string& text) {
    if (!IsDigits(text, 12)) return std::nullopt;
    // "202403051430" splits into 2024, 03, 05, 14 and 30. Digits alone do not make a date, so
    // month 13 or 30 February is left for IsValid to refuse.
    int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(4, 2)), day = std::stoi(text.substr(6, 2));
    int hour = std::stoi(text.substr(8, 2)), minute = std::stoi(text.substr(10, 2));
    if (!Utility::DateTime::IsValid(year, month, day, hour, minute, 0)) return std::nullopt;
    return Utility::DateTime(year, month, day, hour, minute);
}

std::string FormatScheduleDate(Utility::DateTime t) {
    // A four-digit year gives twelve digits plus the terminating NUL, 13 bytes. Seconds are not
    // written, so a shifted date is cut to the whole minute.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute());
    return buffer;
}

// Walks the tree recursively and rewrites dates in place; a template so that json and ordered_json
// share the rules. With the field "start" and a shift of one day, {"start": "202401312300"}
// becomes {"start": "202402012300"}, while the same text under a key not in the list stays as it
// is.
template <typename Json>
void ShiftIn(Json& node, const std::vector<std::string>& fields, Utility::TimeSpan shift) {
    if (node.is_array()) {
        for (auto& item : node) ShiftIn(item, fields, shift);
        return;
    }
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool dateField = std::find(fields.begin(), fields.end(), it.key()) != fields.end();
        if (dateField && it->is_string()) {
            if (auto date = ParseScheduleDate(it->template get<std::string>())) *it = FormatScheduleDate(*date + shift);
        } else if (dateField && it->is_array()) {
            // A date range such as a store entry's filter_dates: [start, end].
            for (auto& element : *it)
                if (element.is_string())
                    if (auto date = ParseScheduleDate(element.template get<std::string>()))
                        element = FormatScheduleDate(*date + shift);
        } else {
            ShiftIn(*it, fields, shift);
        }
    }
}

template <typename Json>
Result<Json> ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return CoreError(ErrorKind::InvalidParams, path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off: malformed text, an empty file included, comes
    // back as a discarded value, which the next line turns into a CoreError.
    Json document = Json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) return CoreError(ErrorKind::InvalidParams, path.string() + ": not valid JSON");
    return document;
}

}  // namespace

// Searches depth first and stops at the first bad string, building the path on the way down. With
// the date field "end", {"Store": [{"end": "2024"}]} is walked as Store, Store[0], Store[0].end,
// and the last is reported. nlohmann::json keeps object keys sorted, so "first" means key order,
// not file order.
std::optional<std::string> ImportContext::BadScheduleDate(const nlohmann::json& document) const {
    const auto& fields = Manifest.DateFields;
    const auto join = [](const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    };
    const auto bad = [](const std::string& path, const nlohmann::json& value) -> std::optional<std::string> {
        // Values that are not strings pass, so a number or null under a date key is not reported.
        if (!value.is_string() || ParseScheduleDate(value.get<std::string>())) return std::nullopt;
        return path + ": \"" + value.get<std::string>() + "\" is not a yyyyMMddHHmm date";
    };
    // A lambda cannot call itself by its own name, hence the std::function. It captures the locals
    // by reference and must not outlive this call.
    std::function<std::optional<std::string>(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& path) -> std::optional<std::string> {
        if (node.is_array()) {
            for (size_t i = 0; i < node.size(); ++i)
                if (auto found = walk(node[i], path + "[" + std::to_string(i) + "]")) return found;
            return std::nullopt;
        }
        if (!node.is_object()) return std::nullopt;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string at = join(path, it.key());
            if (std::find(fields.begin(), fields.end(), it.key()) == fields.end()) {
                if (auto found = walk(*it, at)) return found;
            } else if (it->is_array()) {
                for (size_t i = 0; i < it->size(); ++i)
                    if (auto found = bad(at + "[" + std::to_string(i) + "]", (*it)[i])) return found;
            } else if (auto found = bad(at, *it)) {
                return found;
            }
        }
        return std::nullopt;
    };
    return walk(document, "");
}

void ImportContext::ShiftScheduleDates(nlohmann::json& document) const {
    // A zero shift would rewrite each date to itself, so the walk is skipped.
    if (ScheduleShift.Ticks() == 0 || Manifest.DateFields.empty()) return;
    ShiftIn(document, Manifest.DateFields, ScheduleShift);
}

void ImportContext::ShiftScheduleDates(nlohmann::ordered_json& document) const {
    if (ScheduleShift.Ticks() == 0 || Manifest.DateFields.empty()) return;
    ShiftIn(document, Manifest.DateFields, ScheduleShift);
}

Result<nlohmann::json> ImportContext::ReadJsonFile(const std::filesystem::path& path) const {
    return ReadJson<nlohmann::json>(path);
}

Result<nlohmann::ordered_json> ImportContext::ReadOrderedJsonFile(const std::filesystem::path& path) const {
    return ReadJson<nlohmann::ordered_json>(path);
}

// The closure runs only after the steps and checks have passed, long after the step that staged it
// returned, so it must own what it uses or refer to something that lives until Import ends.
void ImportContext::Stage(std::string done, Write write) { Staged.emplace_back(std::move(done), std::move(write)); }

void ContentImporter::AddStep(std::string name, Step step) { steps.push_back({std::move(name), std::move(step)}); }

void ContentImporter::AddCheck(std::string name, Check check) { checks.push_back({std::move(name), std::move(check)}); }

Status ContentImporter::Import(const ImportOptions& options, BackendServices& services,
                               std::vector<std::string>& log) const {
    // Taking an error_code makes the filesystem calls report a missing or unreadable path as false
    // instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(options.ContentDir, error))
        return CoreError(ErrorKind::InvalidParams, options.ContentDir.string() + ": not a content directory");
    // These initialisers follow the member order of ImportContext, so a change to that order has
    // to be made here too.
    ImportContext context{options.ContentDir, {}, Utility::TimeSpan(), services, log, std::nullopt, {}};

    std::filesystem::path manifestPath = options.ContentDir / "manifest.json";
    // The manifest is optional. Without one the epoch and the date fields stay empty: content is
    // imported with its dates as written, and asking for a schedule start is an error.
    if (std::filesystem::exists(manifestPath, error)) {
        Result<nlohmann::json> manifest = context.ReadJsonFile(manifestPath);
        if (!manifest) return manifest.Error();
        const nlohmann::json& m = manifest.Value();
        if (!m.is_object()) return CoreError(ErrorKind::InvalidParams, manifestPath.string() + ": not a JSON object");
        if (auto epoch = m.find("epoch"); epoch != m.end()) {
            // Validating the epoch here, even when no schedule start was given, is what allows it
            // to be parsed again below without a check.
            if (!epoch->is_string() || !ParseScheduleDate(epoch->get<std::string>()))
                return CoreError(ErrorKind::InvalidParams, manifestPath.string() + ": epoch must be a yyyyMMddHHmm date");
            context.Manifest.Epoch = epoch->get<std::string>();
        }
        if (auto fields = m.find("dateFields"); fields != m.end()) {
            if (!fields->is_array())
                return CoreError(ErrorKind::InvalidParams, manifestPath.string() + ": dateFields must be an array");
            for (const auto& field : *fields) {
                if (!field.is_string())
                    return CoreError(ErrorKind::InvalidParams,
                                     manifestPath.string() + ": dateFields must hold strings");
                context.Manifest.DateFields.push_back(field.get<std::string>());
            }
        }
    }
    if (options.ScheduleStart) {
        if (context.Manifest.Epoch.empty())
            return CoreError(ErrorKind::InvalidParams,
                             manifestPath.string() + ": --schedule-start needs an epoch in the manifest");
        // An epoch of 202401010000 and a start of 2 January 2024 00:00 give a shift of 1440
        // minutes. A start before the epoch gives a negative shift, moving dates back.
        context.ScheduleShift = *options.ScheduleStart - *ParseScheduleDate(context.Manifest.Epoch);
        log.push_back("schedule dates shifted by " + std::to_string(context.ScheduleShift.Ticks() /
                                                                    Utility::TimeSpan::TicksPerMinute) +
                      " minutes");
    }
    // The operator reads only the message: the per-field details go into it.
    auto named = [](const std::string& name, Status status) {
        // Works on a copy, so the error kind survives. A step "title" failing with
        // InvalidField("Name", "too long") yields "title: Invalid input parameters; Name: too
        // long"; the details are then cleared so they are not reported twice.
        CoreError error = status.Error();
        error.Message = name + ": " + error.Message;
        for (const auto& [field, messages] : error.Details)
            for (const std::string& message : messages) error.Message += "; " + field + ": " + message;
        error.Details.clear();
        return error;
    };
    // Steps run before checks because checks rely on what steps left in the context, such as Meta.
    // An early return drops the context along with its staged writes.
    for (const NamedStep& step : steps)
        if (Status status = step.Run(context); !status) return named(step.Name, status);
    for (const NamedCheck& check : checks)
        if (Status status = check.Run(context); !status) return named(check.Name, status);

    Status written = InTransaction<void>(services.Database, Storage::TransactionMode::ReadWrite,
                                         [&](Storage::Transaction& tx) -> Status {
                                             // Writes run in the order they were staged, so a
                                             // later one may build on an earlier one. The first
                                             // failure ends the loop, and its log line serves as
                                             // the name in the error.
                                             for (const auto& [done, write] : context.Staged)
                                                 if (Status status = write(tx); !status) return named(done, status);
                                             return Status::Success();
                                         });
    if (!written) {
        CoreError error = written.Error();
        error.Message += " (nothing was imported)";
        return error;
    }
    // Added only once the transaction has succeeded, so the log does not list writes that were
    // undone.
    for (const auto& [done, write] : context.Staged) log.push_back(done);
    return Status::Success();
}

}  // namespace Backend
