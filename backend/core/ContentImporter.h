// ContentImporter: loads a content folder (docs/content.md) into the backend through the same
// core rules the Admin API applies — all of it or nothing.
//
// Families add their steps (and checks) while the backend is assembled. Import first runs every
// step in the order added: a step reads and checks its files and stages its writes, writing
// nothing. Then every check runs over what the steps read (the title is validated as the game
// would load it; a family checks what it shares with another). Only when all of that passed are
// the staged writes run, in order, in one transaction: a fault anywhere, even one only the
// database finds, leaves the database as it was. Single caller at a time (umbrak-server import,
// or the embedded backend on first run). Every write is idempotent, so an import can be re-run
// over the same database.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/Result.h"
#include "data/records/MetaData.h"
#include "engine/core/DateTime.h"

namespace Backend {

namespace Storage {
class Transaction;
}
struct BackendServices;

// content/manifest.json
struct ContentManifest {
    std::string Epoch;                   // "yyyyMMddHHmm"
    std::vector<std::string> DateFields; // keys whose yyyyMMddHHmm string values are shifted
};

struct ImportOptions {
    std::filesystem::path ContentDir;
    // Schedule dates move by (ScheduleStart - epoch); nullopt keeps them as written.
    std::optional<Utility::DateTime> ScheduleStart;
};

struct ImportContext {
    using Write = std::function<Status(Storage::Transaction& tx)>;

    std::filesystem::path ContentDir;
    ContentManifest Manifest;
    Utility::TimeSpan ScheduleShift;     // zero when no schedule start was given
    BackendServices& Services;
    std::vector<std::string>& Log;       // one line per thing imported, for the operator
    // The title's meta data as the game reads it, once the title step has read and validated
    // it (absent for content without a title/ folder), for the checks across families.
    std::optional<InGameData::MetaData> Meta;

    // Stages a write, run with every other one in the import's transaction; `done` goes to the
    // log once that transaction committed.
    void Stage(std::string done, Write write);
    std::vector<std::pair<std::string, Write>> Staged;  // (log line, write), in order

    // Shifts, in place, every string value under a key listed in Manifest.DateFields (at any
    // depth) that reads as a yyyyMMddHHmm date. Other values are left alone.
    void ShiftScheduleDates(nlohmann::json& document) const;
    void ShiftScheduleDates(nlohmann::ordered_json& document) const;
    // The first string under a key of Manifest.DateFields that is no yyyyMMddHHmm date, as
    // "<path>: \"<value>\" …" ("Store[2].CustomData.filter_dates[1]: …"); none when all are dates.
    std::optional<std::string> BadScheduleDate(const nlohmann::json& document) const;
    // Reads and parses a JSON file; errors name the file and what is wrong. The ordered form
    // keeps the members in file order (title documents are stored as written).
    Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path) const;
    Result<nlohmann::ordered_json> ReadOrderedJsonFile(const std::filesystem::path& path) const;
};

class ContentImporter {
public:
    // Reads and checks a family's files and stages their writes (ImportContext::Stage).
    using Step = std::function<Status(ImportContext& context)>;
    // Runs after every step has read: checks what several families' files must agree on.
    using Check = std::function<Status(const ImportContext& context)>;

    void AddStep(std::string name, Step step);
    void AddCheck(std::string name, Check check);
    // Reads the manifest, runs every step, then every check, and stops at the first failure
    // having written nothing; then runs every staged write in one transaction.
    Status Import(const ImportOptions& options, BackendServices& services, std::vector<std::string>& log) const;

private:
    struct NamedStep {
        std::string Name;
        Step Run;
    };
    struct NamedCheck {
        std::string Name;
        Check Run;
    };
    std::vector<NamedStep> steps;
    std::vector<NamedCheck> checks;
};

}  // namespace Backend
