#include <algorithm>
#include <array>
#include <utility>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "apps/umbrak-sim/SimActions.h"
#include "apps/umbrak-sim/SimDate.h"
#include "apps/umbrak-sim/SimInputs.h"

namespace Simulator {
namespace {

struct ActionForm {
    ActionKind Kind;
    std::string_view Name;
    std::vector<std::string_view> Fields;
};

const std::array<ActionForm, 7>& Forms() {
    static const std::array<ActionForm, 7> forms{{
        {ActionKind::Summon, "summon", {"goh", "slot", "demon"}},
        {ActionKind::Collect, "collect", {"goh", "slot"}},
        {ActionKind::Accelerate, "accelerate", {"goh", "slot"}},
        {ActionKind::Tech, "tech", {"demon", "tech"}},
        {ActionKind::LevelUp, "levelup", {"demon"}},
        {ActionKind::ClaimReward, "claimReward", {"goh"}},
        {ActionKind::Save, "save", {}},
    }};
    return forms;
}

std::string KnownActions() {
    std::string names;
    for (const auto& form : Forms()) {
        if (!names.empty()) names += ", ";
        names += form.Name;
    }
    return names;
}

class ActionReader {
public:
    ActionReader(const std::string& file, const InGameData::MetaData& meta, const ActionWindow& window)
        : file(file), meta(meta), window(window) {}

    SimResult<std::vector<SimAction>> Read(const nlohmann::json& json) {
        if (!json.is_array()) return Fail("", "expected a JSON array of actions");
        std::vector<SimAction> actions;
        actions.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            SimAction action;
            action.Index = static_cast<int>(i);
            // fmt rather than operator+ on a temporary: GCC 12 at -O3 misreads that as an overlap.
            const std::string path = fmt::format("/{}", i);
            if (!ReadAction(json[i], path, action)) return std::move(*error);
            if (!actions.empty() && action.At < actions.back().At)
                return Fail(path + "/at", "earlier than the action before it (actions go in time order)");
            actions.push_back(action);
        }
        return actions;
    }

private:
    bool ReadAction(const nlohmann::json& json, const std::string& path, SimAction& action) {
        if (!json.is_object()) return Set(path, "expected an object {\"at\": DATE, \"<action>\": {...}}");
        const auto at = json.find("at");
        if (at == json.end()) return Set(path, "missing \"at\"");
        if (!at->is_string()) return Set(path + "/at", "expected a date text yyyyMMddHHmm or yyyyMMddHHmmss");
        const auto date = SimDate::Parse(at->get<std::string>());
        if (!date) return Set(path + "/at", fmt::format("\"{}\" is not a yyyyMMddHHmm or yyyyMMddHHmmss date", at->get<std::string>()));
        if (*date < window.Now) return Set(path + "/at", fmt::format("before --now ({})", SimDate::ToText(window.Now)));
        if (window.Until && *date > *window.Until)
            return Set(path + "/at", fmt::format("after --until ({})", SimDate::ToText(*window.Until)));
        action.At = *date;

        const ActionForm* form = nullptr;
        for (const auto& [key, value] : json.items()) {
            if (key == "at") continue;
            const auto it = std::find_if(Forms().begin(), Forms().end(), [&](const ActionForm& f) { return f.Name == key; });
            if (it == Forms().end()) return Set(path + "/" + key, fmt::format("unknown action (expected one of {})", KnownActions()));
            if (form != nullptr) return Set(path + "/" + key, fmt::format("one action per entry (already has {})", form->Name));
            form = &*it;
        }
        if (form == nullptr) return Set(path, fmt::format("no action (expected one of {})", KnownActions()));
        action.Kind = form->Kind;
        const std::string actionPath = path + "/" + std::string(form->Name);
        const nlohmann::json& ids = json.at(std::string(form->Name));
        if (ids.is_null() && form->Fields.empty()) return true;
        if (!ids.is_object()) return Set(actionPath, "expected an object of ids");
        for (const auto& [key, value] : ids.items()) {
            if (std::find(form->Fields.begin(), form->Fields.end(), key) == form->Fields.end())
                return Set(actionPath + "/" + key, fmt::format("unknown field of {}", form->Name));
        }
        for (const auto field : form->Fields) {
            const std::string fieldPath = actionPath + "/" + std::string(field);
            const auto it = ids.find(field);
            if (it == ids.end()) return Set(actionPath, fmt::format("missing \"{}\"", field));
            if (!it->is_number_integer()) return Set(fieldPath, "expected an integer id");
            const auto value = it->get<int64_t>();
            if (value < -1'000'000'000 || value > 1'000'000'000) return Set(fieldPath, "id out of range");
            const int id = static_cast<int>(value);
            if (field == "goh") action.GoH = id;
            else if (field == "slot") action.Slot = id;
            else if (field == "demon") action.Demon = id;
            else if (field == "tech") action.Tech = id;
        }
        return CheckIds(actionPath, action);
    }

    bool CheckIds(const std::string& path, const SimAction& action) {
        const InGameData::MetaGoHData* gate = nullptr;
        if (action.GoH != -1 || action.Kind == ActionKind::Summon || action.Kind == ActionKind::Collect ||
            action.Kind == ActionKind::Accelerate || action.Kind == ActionKind::ClaimReward) {
            const auto it = std::find_if(meta.goh.begin(), meta.goh.end(), [&](const auto& g) { return g.id == action.GoH; });
            if (it == meta.goh.end()) return Set(path + "/goh", fmt::format("no gate has id {}", action.GoH));
            gate = &*it;
        }
        if (gate != nullptr && (action.Kind == ActionKind::Summon || action.Kind == ActionKind::Collect ||
                                action.Kind == ActionKind::Accelerate)) {
            if (action.Slot < 0 || action.Slot >= static_cast<int>(gate->slots.size()))
                return Set(path + "/slot", fmt::format("slot {} is out of range (gate {} has {} slots)", action.Slot,
                                                       gate->id, gate->slots.size()));
        }
        if (action.Kind == ActionKind::Summon || action.Kind == ActionKind::Tech || action.Kind == ActionKind::LevelUp) {
            const auto it = std::find_if(meta.demons.begin(), meta.demons.end(),
                                         [&](const auto& d) { return d.id == action.Demon; });
            if (it == meta.demons.end()) return Set(path + "/demon", fmt::format("no demon has id {}", action.Demon));
            if (action.Kind == ActionKind::Tech) {
                const bool known = std::any_of(meta.techs.begin(), meta.techs.end(),
                                               [&](const auto& t) { return t.techID == action.Tech; });
                if (!known) return Set(path + "/tech", fmt::format("no tech has id {}", action.Tech));
                const auto& tiers = it->metaTechTree.tiers;
                const bool inTree = std::any_of(tiers.begin(), tiers.end(), [&](const auto& tier) {
                    return std::find(tier.techIds.begin(), tier.techIds.end(), action.Tech) != tier.techIds.end();
                });
                if (!inTree)
                    return Set(path + "/tech", fmt::format("tech {} is not in the tech tree of demon {}", action.Tech, action.Demon));
            }
        }
        return true;
    }

    bool Set(const std::string& path, std::string message) {
        error = InputError{file, path, std::move(message)};
        return false;
    }
    InputError Fail(const std::string& path, std::string message) { return InputError{file, path, std::move(message)}; }

    const std::string& file;
    const InGameData::MetaData& meta;
    const ActionWindow& window;
    std::optional<InputError> error;
};

}  // namespace

std::string_view ActionName(ActionKind kind) {
    for (const auto& form : Forms())
        if (form.Kind == kind) return form.Name;
    return "?";
}

SimResult<std::vector<SimAction>> SimActions::Load(const std::string& path, const InGameData::MetaData& metaData,
                                                   const ActionWindow& window) {
    if (path.empty()) return std::vector<SimAction>{};
    auto text = SimInputs::ReadTextFile(path);
    if (!text) return text.Error();
    return Parse(text.Value(), path, metaData, window);
}

SimResult<std::vector<SimAction>> SimActions::Parse(std::string_view text, const std::string& file,
                                                    const InGameData::MetaData& metaData, const ActionWindow& window) {
    auto json = SimInputs::ParseJson(text, file);
    if (!json) return json.Error();
    ActionReader reader(file, metaData, window);
    return reader.Read(json.Value());
}

}  // namespace Simulator
