#include "apps/umbrak/GameScript.h"

#include <fmt/core.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/records/DateSerializer.h"
#include "data/records/RecordJson.h"

namespace UmbrakGame {

namespace {

using nlohmann::json;

struct Field {
    const char* Name;
    bool Integer;  // else text
    bool Required;
};

struct KindForm {
    ScriptActionKind Kind;
    const char* Name;
    std::vector<Field> Fields;
};

const std::vector<KindForm>& Forms() {
    static const std::vector<KindForm> forms{
        {ScriptActionKind::Summon, "summon", {{"goh", true, true}, {"slot", true, true}, {"demon", true, true}}},
        {ScriptActionKind::Collect, "collect", {{"goh", true, true}, {"slot", true, true}}},
        {ScriptActionKind::Accelerate, "accelerate", {{"goh", true, true}, {"slot", true, true}}},
        {ScriptActionKind::Tech, "tech", {{"demon", true, true}, {"tech", true, true}}},
        {ScriptActionKind::LevelUp, "levelup", {{"demon", true, true}}},
        {ScriptActionKind::ClaimReward, "claimReward", {{"goh", true, true}}},
        {ScriptActionKind::Save, "save", {}},
        {ScriptActionKind::Buy, "buy", {{"item", false, true}, {"currency", false, false}}},
        {ScriptActionKind::ClaimChallenge, "claimChallenge", {{"challenge", false, true}}},
        {ScriptActionKind::ClaimMilestone, "claimMilestone", {{"level", true, true}}},
        {ScriptActionKind::OpenDailyChest, "openDailyChest", {}},
        {ScriptActionKind::Link, "link", {{"provider", false, true}}},
        {ScriptActionKind::Nickname, "nickname", {{"name", false, true}}},
    };
    return forms;
}

void Store(ScriptAction& action, std::string_view field, const json& value) {
    if (field == "goh")
        action.GoH = value.get<int>();
    else if (field == "slot")
        action.Slot = value.get<int>();
    else if (field == "demon")
        action.Demon = value.get<int>();
    else if (field == "tech")
        action.Tech = value.get<int>();
    else if (field == "level")
        action.Level = value.get<int>();
    else if (field == "item")
        action.Item = value.get<std::string>();
    else if (field == "currency")
        action.Currency = value.get<std::string>();
    else if (field == "challenge")
        action.Challenge = value.get<std::string>();
    else if (field == "provider")
        action.Provider = value.get<std::string>();
    else if (field == "name")
        action.Name = value.get<std::string>();
}

bool IsInteger(const json& value) {
    return value.is_number_integer() && value.get<long long>() >= -2147483648LL &&
           value.get<long long>() <= 2147483647LL;
}

}  // namespace

std::string_view ScriptActionName(ScriptActionKind kind) {
    for (const auto& form : Forms())
        if (form.Kind == kind) return form.Name;
    return "unknown";
}

std::optional<Utility::DateTime> GameScript::ParseDate(std::string_view text) {
    if (text.size() == 14) return InGameData::DateSerializer::DateFromSecondsString(text);
    return InGameData::DateSerializer::DateFromString(text);
}

std::variant<GameScript, ScriptError> GameScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{fmt::format("{}: cannot be read", path)};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::variant<GameScript, ScriptError> GameScript::Parse(std::string_view text, const std::string& file) {
    auto fail = [&file](const std::string& path, const std::string& what) {
        return ScriptError{fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, what)};
    };
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return ScriptError{fmt::format("{}: not valid JSON: {}", file, InGameData::RecordJson::SyntaxError(text))};
    if (!document.is_array()) return fail("", "expected an array of actions");
    GameScript script;
    // The entries go in time order, all timed one way: dates, or seconds after live turns begin
    // (the two cannot be ordered against each other before the run).
    for (size_t i = 0; i < document.size(); ++i) {
        const json& entry = document[i];
        const std::string at = fmt::format("/{}", i);
        if (!entry.is_object()) return fail(at, "expected an object");
        if (UmbrakGame::UiSteps::IsUiStep(entry)) {
            std::string error;
            auto step = UmbrakGame::UiSteps::Read(entry, static_cast<int>(i), file, &error);
            if (!step) return ScriptError{error};
            script.UiSteps.push_back(std::move(*step));
            continue;
        }
        ScriptAction action;
        action.Index = static_cast<int>(i);
        const auto when = entry.find("at");
        if (when == entry.end()) return fail(at + "/at", "missing");
        if (when->is_number()) {
            const double seconds = when->get<double>();
            if (!(seconds >= 0)) return fail(at + "/at", "seconds must not be negative");
            action.At = seconds;
        } else if (when->is_string()) {
            const auto date = ParseDate(when->get<std::string>());
            if (!date) return fail(at + "/at", "expected yyyyMMddHHmm or yyyyMMddHHmmss");
            action.At = *date;
        } else {
            return fail(at + "/at", "expected a date text or a number of seconds");
        }
        const KindForm* form = nullptr;
        for (const auto& [key, value] : entry.items()) {
            if (key == "at") continue;
            const KindForm* match = nullptr;
            for (const auto& candidate : Forms())
                if (key == candidate.Name) match = &candidate;
            if (match == nullptr) return fail(at + "/" + key, "unknown action");
            if (form != nullptr) return fail(at + "/" + key, "one action per entry");
            form = match;
            if (!value.is_object()) return fail(at + "/" + key, "expected an object");
            for (const auto& field : match->Fields) {
                const std::string fieldPath = at + "/" + key + "/" + field.Name;
                const auto found = value.find(field.Name);
                if (found == value.end()) {
                    if (field.Required) return fail(fieldPath, "missing");
                    continue;
                }
                if (field.Integer && !IsInteger(*found)) return fail(fieldPath, "expected an integer");
                if (!field.Integer && (!found->is_string() || found->get<std::string>().empty()))
                    return fail(fieldPath, "expected a non-empty text");
                Store(action, field.Name, *found);
            }
            for (const auto& [name, ignored] : value.items()) {
                bool known = false;
                for (const auto& field : match->Fields) known = known || name == field.Name;
                if (!known) return fail(at + "/" + key + "/" + name, "unknown field");
            }
            action.Kind = match->Kind;
        }
        if (form == nullptr) return fail(at, "no action");
        if (action.Slot < -1 || (form->Kind == ScriptActionKind::Summon && action.Slot < 0) ||
            ((form->Kind == ScriptActionKind::Collect || form->Kind == ScriptActionKind::Accelerate) &&
             action.Slot < 0))
            return fail(at + "/" + form->Name + "/slot", "must not be negative");
        if (form->Kind == ScriptActionKind::Link && action.Provider != "facebook" && action.Provider != "google")
            return fail(at + "/link/provider", "expected \"facebook\" or \"google\"");
        if (!script.Actions.empty()) {
            const ScriptAction& previous = script.Actions.back();
            if (previous.At.index() != action.At.index())
                return fail(at + "/at", std::holds_alternative<double>(action.At)
                                            ? "seconds, where the entries before use dates (one file times all its entries one way)"
                                            : "a date, where the entries before use seconds (one file times all its entries one way)");
            if (action.At < previous.At)
                return fail(at + "/at", "earlier than the action before it (actions go in time order)");
        }
        script.Actions.push_back(std::move(action));
    }
    return script;
}

}  // namespace UmbrakGame
