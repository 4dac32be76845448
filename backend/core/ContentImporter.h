// ContentImporter: loads a content folder (docs/content.md) into the backend through the same
// core calls the Admin API makes.
//
// Families add their steps while the backend is assembled; Import runs them in the order added.
// Single caller at a time (umbrak-server import, or the embedded backend on first run); the
// steps themselves go through thread-safe services. Every step is idempotent, so an import can
// be re-run over the same database.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/Result.h"
#include "engine/core/DateTime.h"

namespace Backend {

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
    std::filesystem::path ContentDir;
    ContentManifest Manifest;
    Utility::TimeSpan ScheduleShift;     // zero when no schedule start was given
    BackendServices& Services;
    std::vector<std::string>& Log;       // one line per thing imported, for the operator

    // Shifts, in place, every string value under a key listed in Manifest.DateFields (at any
    // depth) that reads as a yyyyMMddHHmm date. Other values are left alone.
    void ShiftScheduleDates(nlohmann::json& document) const;
    void ShiftScheduleDates(nlohmann::ordered_json& document) const;
    // Reads and parses a JSON file; errors name the file and what is wrong. The ordered form
    // keeps the members in file order (title documents are stored as written).
    Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path) const;
    Result<nlohmann::ordered_json> ReadOrderedJsonFile(const std::filesystem::path& path) const;
};

class ContentImporter {
public:
    using Step = std::function<Status(ImportContext& context)>;

    void AddStep(std::string name, Step step);
    // Reads the manifest, then runs every step; stops at the first failing step.
    Status Import(const ImportOptions& options, BackendServices& services, std::vector<std::string>& log) const;

private:
    struct NamedStep {
        std::string Name;
        Step Run;
    };
    std::vector<NamedStep> steps;
};

}  // namespace Backend
