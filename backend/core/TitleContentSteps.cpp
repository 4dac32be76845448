#include "backend/core/TitleContentSteps.h"

#include <algorithm>

#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "backend/core/StatisticService.h"
#include "backend/core/TitleDataService.h"

namespace Backend {

namespace {

Status ImportTitleData(ImportContext& context) {
    std::filesystem::path dir = context.ContentDir / "title";
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        context.Log.push_back("title data: no title/ folder, nothing to import");
        return Status::Success();
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Result<nlohmann::ordered_json> document = context.ReadOrderedJsonFile(file);
        if (!document) return document.Error();
        context.ShiftScheduleDates(document.Value());
        std::string key = file.stem().string();
        std::string text = document.Value().dump();
        Status set = context.Services.TitleData.Set(Storage::TitleDataScope::Public, key, text);
        if (!set) {
            CoreError e = set.Error();
            e.Message = file.string() + ": " + e.Message;
            return e;
        }
        context.Log.push_back("title data: " + key + " (" + std::to_string(text.size()) + " bytes)");
    }
    return Status::Success();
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
        std::string where = "Statistics[" + std::to_string(i - 1) + "]";
        if (!item.is_object()) return bad(where, "must be an object");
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
        auto created = context.Services.Statistics.CreateDefinition(name, aggregation, interval);
        if (!created && created.Error().Kind == ErrorKind::StatisticNameConflict)
            created = context.Services.Statistics.UpdateDefinition(name, aggregation, interval);
        if (!created) {
            CoreError e = created.Error();
            e.Message = file.string() + ": " + where + ": " + e.Message;
            return e;
        }
        context.Log.push_back("statistic: " + name + " (" + aggregationText + ", reset " + intervalText + ")");
    }
    return Status::Success();
}

}  // namespace

void RegisterTitleImportSteps(ContentImporter& importer) {
    importer.AddStep("title data", ImportTitleData);
    importer.AddStep("statistics", ImportStatistics);
}

}  // namespace Backend
