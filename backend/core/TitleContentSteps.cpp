/*
 * Two import steps that turn content files into staged database writes. Each step reads its files
 * below the content folder, checks them, and hands the importer closures that take a transaction,
 * so the step itself writes nothing to storage. The title step also checks its documents as a set
 * and leaves the parsed result in the shared import context. A missing source is logged and counts
 * as success; other failures come back as errors that name the file or folder.
 */
#include "backend/core/TitleContentSteps.h"

#include <algorithm>

#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "backend/core/StatisticService.h"
#include "backend/core/TitleDataService.h"
#include "data/records/ContentValidator.h"
#include "data/records/TitleDataLayout.h"

namespace Backend {

namespace {

// The title as the game loads it: every document it needs, each of the right shape, then the
// validator's checks (ids, references, dates, map cells, texts). Every problem is reported.
Status ValidateTitle(ImportContext& context, const std::filesystem::path& dir,
                     const InGameData::TitleDataLayout::TitleData& documents) {
    auto meta = InGameData::TitleDataLayout::ReadMetaData(documents);
    if (!meta) {
        // The reader names the document ("goh: /goh/0/timeOpen: …"): name its file instead.
        const std::string& message = meta.Error().Message;
        // For "goh: /goh/0/timeOpen: …" the colon is at 3, so the key is "goh" and the rest, from
        // the colon on, is appended to the path of goh.json. A message whose prefix is no loaded
        // document falls through and is reported against the folder.
        const size_t colon = message.find(": ");
        const std::string key = colon == std::string::npos ? std::string() : message.substr(0, colon);
        if (!key.empty() && documents.contains(key))
            return CoreError(ErrorKind::InvalidParams, (dir / (key + ".json")).string() + message.substr(colon));
        return CoreError(ErrorKind::InvalidParams, dir.string() + ": " + message);
    }
    std::vector<InGameData::ContentProblem> problems = InGameData::ContentValidator::Validate(meta.Value());
    if (!problems.empty()) {
        std::string message = std::to_string(problems.size()) + " problem" + (problems.size() == 1 ? "" : "s") +
                              " the game would fail on:";
        for (const InGameData::ContentProblem& problem : problems)
            message += "\n  " + (dir / (problem.Document + ".json")).string() + ": " + problem.Path + ": " +
                       problem.Message;
        return CoreError(ErrorKind::InvalidParams, message);
    }
    // Set only once both the reader and the validator have accepted the documents; on an error, or
    // without a title folder, Meta stays as it was.
    context.Meta = std::move(meta).Value();
    return Status::Success();
}

Status ImportTitleData(ImportContext& context) {
    std::filesystem::path dir = context.ContentDir / "title";
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreadable path is handled like an absent one.
    if (!std::filesystem::is_directory(dir, error)) {
        context.Log.push_back("title data: no title/ folder, nothing to import");
        return Status::Success();
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration order is unspecified; sorting keeps the staging order, and which bad
    // file is reported first, the same on every run.
    std::sort(files.begin(), files.end());
    InGameData::TitleDataLayout::TitleData documents;
    for (const auto& file : files) {
        Result<nlohmann::ordered_json> document = context.ReadOrderedJsonFile(file);
        if (!document) return document.Error();
        // Must come before dump(), so that the text staged for storage and the text validated
        // below both carry the shifted dates.
        context.ShiftScheduleDates(document.Value());
        std::string key = file.stem().string();
        // Only the error is used here: a bad file name is refused early, with its path in the
        // message. SetIn normalises the key again when it stores it.
        Result<std::string> normalized = TitleDataService::NormalizeKey(key, "Key");
        if (!normalized) return CoreError(ErrorKind::InvalidParams, file.string() + ": " + normalized.Error().Message);
        std::string text = document.Value().dump();
        documents[key] = text;
        // The key and text are captured by value because both locals end with this loop pass,
        // while the closure may outlive it.
        context.Stage("title data: " + key + " (" + std::to_string(text.size()) + " bytes)",
                      [key, text](Storage::Transaction& tx) {
                          return TitleDataService::SetIn(tx, Storage::TitleDataScope::Public, key, text);
                      });
    }
    // References between documents can only be checked with the whole set at hand, hence after the
    // loop. The writes are staged by then, so the returned status is what tells the caller that
    // the set was refused.
    return ValidateTitle(context, dir, documents);
}

Status ImportStatistics(ImportContext& context) {
    std::filesystem::path file = context.ContentDir / "economy" / "statistics.json";
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        context.Log.push_back("statistics: no economy/statistics.json, nothing to import");
        return Status::Success();
    }
    Result<nlohmann::json> document = context.ReadJsonFile(file);
    if (!document) return document.Error();
    auto bad = [&](const std::string& where, const std::string& what) {
        return CoreError(ErrorKind::InvalidParams, file.string() + ": " + where + ": " + what);
    };
    const nlohmann::json& root = document.Value();
    if (!root.is_object()) return bad("Statistics", "must be an array");
    auto list = root.find("Statistics");
    if (list == root.end() || !list->is_array()) return bad("Statistics", "must be an array");
    size_t i = 0;
    for (const nlohmann::json& item : *list) {
        ++i;
        // The counter has already advanced, so the first item is reported as Statistics[0],
        // matching JSON array positions.
        std::string where = "Statistics[" + std::to_string(i - 1) + "]";
        if (!item.is_object()) return bad(where, "must be an object");
        // A missing or null field gives the fallback, or nullopt when there is none. A field of
        // another type gives nullopt even when a fallback exists, so a wrong type is not silently
        // replaced by the default.
        auto text = [&](const char* field, const char* fallback) -> std::optional<std::string> {
            auto it = item.find(field);
            if (it == item.end() || it->is_null()) {
                if (!fallback) return std::nullopt;
                return std::string(fallback);
            }
            if (!it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        std::optional<std::string> nameText = text("StatisticName", nullptr);
        if (!nameText || nameText->empty()) return bad(where, "StatisticName must be a string");
        std::string name = *nameText;
        // A missing AggregationMethod becomes "Last", but a number such as 5 yields nullopt and
        // then "?", which is meant to match no method name and so ends in the error below. The
        // interval works the same way.
        std::string aggregationText = text("AggregationMethod", "Last").value_or("?");
        std::string intervalText = text("VersionChangeInterval", "Never").value_or("?");
        Storage::StatisticAggregation aggregation = Storage::StatisticAggregation::Last;
        Storage::StatisticResetInterval interval = Storage::StatisticResetInterval::Never;
        if (auto parsed = Storage::ParseStatisticAggregation(aggregationText))
            aggregation = *parsed;
        else
            return bad(where, "AggregationMethod must be Last, Min, Max or Sum");
        if (auto parsed = Storage::ParseStatisticResetInterval(intervalText))
            interval = *parsed;
        else
            return bad(where, "VersionChangeInterval must be Never, Hour, Day, Week or Month");
        const StatisticService& statistics = context.Services.Statistics;
        context.Stage("statistic: " + name + " (" + aggregationText + ", reset " + intervalText + ")",
                      [&statistics, file, where, name, aggregation, interval](Storage::Transaction& tx) -> Status {
                          auto defined = statistics.DefineIn(tx, name, aggregation, interval);
                          if (defined) return Status::Success();
                          // The failure arises inside the transaction, where the position in the
                          // file is otherwise lost; the copy gets the file and item put in front
                          // and keeps the rest of the error.
                          CoreError e = defined.Error();
                          e.Message = file.string() + ": " + where + ": " + e.Message;
                          return e;
                      });
    }
    return Status::Success();
}

}  // namespace

void RegisterTitleImportSteps(ContentImporter& importer) {
    importer.AddStep("title data", ImportTitleData);
    importer.AddStep("statistics", ImportStatistics);
}

}  // namespace Backend
