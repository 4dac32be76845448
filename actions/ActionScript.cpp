/*
 * Turns a JSON text into a checked list of timed actions, stopping at the first error. Load reads
 * the file and passes its text to Parse, which hands the parsed document to a Reader; the Reader
 * walks the entries, sets screen steps aside and checks the others against the table in Forms.
 * That table also supplies the names used in messages and by TimedActionName. CheckIds is a
 * separate, later step on the finished script and relies on checks the Reader has made, such as
 * slots not being negative.
 */
#include "actions/ActionScript.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "data/records/DateSerializer.h"
#include "data/records/RecordJson.h"

namespace Actions {

namespace {

using nlohmann::json;

// One field an action accepts. `Integer` picks the type check in ReadFields and must agree with
// the type that Store reads for that name, because `get` throws on a mismatch.
struct Field {
    const char* Name;
    bool Integer;  // else text
    bool Required;
};

struct KindForm {
    TimedActionKind Kind;
    const char* Name;
    std::vector<Field> Fields;
    bool Backend;  // goes through the store, the challenges, the road, the chest or the accounts
};

// Built on the first call and kept until the program ends, so pointers to its rows and views of
// its names stay valid. A new action needs a row here, and a new field name needs a branch in
// Store as well.
const std::vector<KindForm>& Forms() {
    static const std::vector<KindForm> forms{
        {TimedActionKind::Summon, "summon", {{"goh", true, true}, {"slot", true, true}, {"demon", true, true}}, false},
        {TimedActionKind::Collect, "collect", {{"goh", true, true}, {"slot", true, true}}, false},
        {TimedActionKind::Accelerate, "accelerate", {{"goh", true, true}, {"slot", true, true}}, false},
        {TimedActionKind::Tech, "tech", {{"demon", true, true}, {"tech", true, true}}, false},
        {TimedActionKind::LevelUp, "levelup", {{"demon", true, true}}, false},
        {TimedActionKind::ClaimReward, "claimReward", {{"goh", true, true}}, false},
        {TimedActionKind::Save, "save", {}, false},
        {TimedActionKind::Buy, "buy", {{"item", false, true}, {"currency", false, false}}, true},
        {TimedActionKind::ClaimChallenge, "claimChallenge", {{"challenge", false, true}}, true},
        {TimedActionKind::ClaimMilestone, "claimMilestone", {{"level", true, true}}, true},
        {TimedActionKind::OpenDailyChest, "openDailyChest", {}, true},
        {TimedActionKind::Link, "link", {{"provider", false, true}}, true},
        {TimedActionKind::Nickname, "nickname", {{"name", false, true}}, true},
    };
    return forms;
}

// Leaves out backend actions the rules forbid, so an error does not suggest an action that the
// same program would refuse.
std::string KnownActions(const ActionScriptRules& rules) {
    std::string names;
    for (const auto& form : Forms()) {
        if (form.Backend && !rules.BackendActions) continue;
        if (!names.empty()) names += ", ";
        names += form.Name;
    }
    return names;
}

void Store(TimedAction& action, std::string_view field, const json& value) {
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

// The parser keeps 3.0 as a floating-point number, so it does not pass although its value is
// whole; 2147483648 is one too large for the int fields and fails the range test.
bool IsInteger(const json& value) {
    return value.is_number_integer() && value.get<long long>() >= -2147483648LL &&
           value.get<long long>() <= 2147483647LL;
}

// Keeps references to the file name and the rules, so it must not outlive them. Parse uses it as a
// temporary within one statement, and the script or error it returns owns its own copies.
class Reader {
public:
    Reader(const std::string& file, const ActionScriptRules& rules) : file(file), rules(rules) {}

    // Handles entries in file order and returns on the first error, so a caller gets a whole
    // script or none. An empty array gives a script without actions.
    std::variant<ActionScript, ActionScriptError> Read(const json& document) {
        if (!document.is_array()) return Fail("/", "expected an array of actions");
        ActionScript script;
        script.File = file;
        for (size_t i = 0; i < document.size(); ++i) {
            const json& entry = document[i];
            // fmt rather than operator+ on a temporary: GCC 12 at -O3 misreads that as an overlap.
            const std::string at = fmt::format("/{}", i);
            if (!entry.is_object()) return Fail(at, "expected an object");
            // An entry with "at" does not count as a screen step, so {"at": 5, "tap": {}} goes on
            // to ReadEntry and is refused there as an unknown action.
            if (ActionScript::IsScreenStep(entry)) {
                const std::string& key = entry.begin().key();
                if (!rules.ScreenSteps)
                    return Fail(at + "/" + key,
                                fmt::format("{} is a screen step; {} has no screens", key, rules.Program));
                // The index counts screen steps and timed actions alike, so a caller can restore
                // the order between the two lists.
                script.ScreenSteps.push_back(ScreenStepEntry{static_cast<int>(i), entry});
                continue;
            }
            TimedAction action;
            action.Index = static_cast<int>(i);
            if (auto error = ReadEntry(entry, at, action)) return std::move(*error);
            if (!script.Actions.empty()) {
                // Comparing with the last accepted action is enough, since those before it passed
                // the same test. Screen steps in between are ignored, and equal times are allowed.
                const TimedAction& previous = script.Actions.back();
                // Must come before the time comparison: a variant orders by alternative first, so
                // a date would count as earlier than any number of seconds.
                if (previous.At.index() != action.At.index())
                    return Fail(at + "/at", std::holds_alternative<double>(action.At)
                                                ? "seconds, where the entries before use dates (one file times all its "
                                                  "entries one way)"
                                                : "a date, where the entries before use seconds (one file times all "
                                                  "its entries one way)");
                if (action.At < previous.At)
                    return Fail(at + "/at", "earlier than the action before it (actions go in time order)");
            }
            script.Actions.push_back(std::move(action));
        }
        return script;
    }

private:
    // Fills `action` and returns nothing on success. The time is read first, then the one key
    // beside "at", and last come the rules that depend on the kind.
    std::optional<ActionScriptError> ReadEntry(const json& entry, const std::string& at, TimedAction& action) {
        const auto when = entry.find("at");
        if (when == entry.end()) return Fail(at + "/at", "missing");
        if (when->is_number()) {
            const double seconds = when->get<double>();
            // The negated form also refuses a NaN, for which the comparison is false.
            if (!(seconds >= 0)) return Fail(at + "/at", "seconds must not be negative");
            action.At = seconds;
        } else if (when->is_string()) {
            const auto date = ActionScript::ParseDate(when->get<std::string>());
            if (!date)
                return Fail(at + "/at", fmt::format("\"{}\" is not a yyyyMMddHHmm or yyyyMMddHHmmss date",
                                                    when->get<std::string>()));
            action.At = *date;
        } else {
            return Fail(at + "/at", "expected a date text or a number of seconds");
        }
        const KindForm* form = nullptr;
        // Object keys come in alphabetical order, not as written in the file: with both "tech" and
        // "save", "save" is read first and the error lands on "tech".
        for (const auto& item : entry.items()) {
            // Named copies, not a structured binding: the browser build's compiler cannot
            // capture one in a lambda.
            const std::string& key = item.key();
            const auto& value = item.value();
            if (key == "at") continue;
            const auto match = std::find_if(Forms().begin(), Forms().end(),
                                            [&key](const KindForm& candidate) { return key == candidate.Name; });
            if (match == Forms().end())
                return Fail(at + "/" + key, fmt::format("unknown action (expected one of {})", KnownActions(rules)));
            if (form != nullptr)
                return Fail(at + "/" + key, fmt::format("one action per entry (already has {})", form->Name));
            if (match->Backend && !rules.BackendActions)
                return Fail(at + "/" + key, fmt::format("{} goes through the game's backend; {} replays only {}", key,
                                                        rules.Program, KnownActions(rules)));
            form = &*match;
            if (auto error = ReadFields(*form, value, at + "/" + key, action)) return error;
            action.Kind = form->Kind;
        }
        if (form == nullptr) return Fail(at, fmt::format("no action (expected one of {})", KnownActions(rules)));
        const bool slotted = form->Kind == TimedActionKind::Summon || form->Kind == TimedActionKind::Collect ||
                             form->Kind == TimedActionKind::Accelerate;
        // Only the lower bound can be tested here; the number of slots belongs to the gate, so
        // CheckIds tests the upper one.
        if (slotted && action.Slot < 0) return Fail(at + "/" + form->Name + "/slot", "must not be negative");
        if (form->Kind == TimedActionKind::Link && action.Provider != "facebook" && action.Provider != "google")
            return Fail(at + "/link/provider", "expected \"facebook\" or \"google\"");
        return std::nullopt;
    }

    // Goes through the expected fields first and the given ones second. A misspelt required field
    // is therefore reported as missing: {"gho": 3} under claimReward gives an error at "goh". The
    // second pass catches misspelt optional fields and extra ones.
    std::optional<ActionScriptError> ReadFields(const KindForm& form, const json& value, const std::string& path,
                                                TimedAction& action) {
        if (!value.is_object()) return Fail(path, "expected an object");
        for (const auto& field : form.Fields) {
            const std::string fieldPath = path + "/" + field.Name;
            const auto found = value.find(field.Name);
            if (found == value.end()) {
                if (field.Required) return Fail(fieldPath, "missing");
                continue;
            }
            if (field.Integer && !IsInteger(*found)) return Fail(fieldPath, "expected an integer");
            // An optional field may be left out, but if present it must hold text: null and "" are
            // both refused.
            if (!field.Integer && (!found->is_string() || found->get<std::string>().empty()))
                return Fail(fieldPath, "expected a non-empty text");
            Store(action, field.Name, *found);
        }
        for (const auto& item : value.items()) {
            const std::string& name = item.key();  // captured below: no structured binding
            const bool known = std::any_of(form.Fields.begin(), form.Fields.end(),
                                           [&name](const Field& field) { return name == field.Name; });
            if (!known) return Fail(path + "/" + name, fmt::format("unknown field of {}", form.Name));
        }
        return std::nullopt;
    }

    // The plain error converts to both the variant that Read returns and the optional of the other
    // two methods, so one helper serves all three.
    ActionScriptError Fail(const std::string& path, std::string message) const {
        return ActionScriptError{file, path, std::move(message)};
    }

    const std::string& file;
    const ActionScriptRules& rules;
};

}  // namespace

std::string_view TimedActionName(TimedActionKind kind) {
    for (const auto& form : Forms())
        if (form.Kind == kind) return form.Name;
    return "unknown";
}

// A date is returned as it stands, without regard to `liveSince`. With 90 seconds and live turns
// from 10:00:00, the action is due at 10:01:30.
Utility::DateTime TimedAction::DueDate(Utility::DateTime liveSince) const {
    if (const auto* date = std::get_if<Utility::DateTime>(&At)) return *date;
    return liveSince.AddSeconds(std::get<double>(At));
}

std::string ActionScriptError::ToString() const {
    std::string text = File;
    if (!Path.empty()) text += ": " + Path;
    return text + ": " + Message;
}

const std::vector<std::string_view>& ActionScript::ScreenStepNames() {
    static const std::vector<std::string_view> names{"tap",  "drag",    "pinch",      "key", "type",
                                                     "wait", "waitFor", "screenshot", "dump"};
    return names;
}

bool ActionScript::IsScreenStep(const json& entry) {
    // The size test has to come before the look at the first key, because an empty object has
    // none.
    if (!entry.is_object() || entry.contains("at") || entry.size() != 1) return false;
    const auto& names = ScreenStepNames();
    return std::find(names.begin(), names.end(), entry.begin().key()) != names.end();
}

std::optional<Utility::DateTime> ActionScript::ParseDate(std::string_view text) {
    // The length alone picks the format: 14 characters carry seconds, and a text of another length
    // is left to DateFromString to accept or refuse.
    if (text.size() == 14) return InGameData::DateSerializer::DateFromSecondsString(text);
    return InGameData::DateSerializer::DateFromString(text);
}

std::variant<ActionScript, ActionScriptError> ActionScript::Load(const std::string& path,
                                                                 const ActionScriptRules& rules) {
    std::error_code ec;
    // Some platforms open a directory as a stream without an error, so it is ruled out first. With
    // `ec` the test does not throw; a path that cannot be examined goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) return ActionScriptError{path, "", "is a directory, expected a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ActionScriptError{path, "", "cannot be read (missing or not readable)"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return ActionScriptError{path, "", "read failed"};
    return Parse(text.str(), path, rules);
}

std::variant<ActionScript, ActionScriptError> ActionScript::Parse(std::string_view text, const std::string& file,
                                                                  const ActionScriptRules& rules) {
    // With `false` the parser returns a discarded value in place of throwing; only then is the
    // text examined again for the position of the error.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        return ActionScriptError{file, "", "not valid JSON: " + InGameData::RecordJson::SyntaxError(text)};
    return Reader(file, rules).Read(document);
}

// Walks the actions in file order and looks at the ids their kinds use; save and the backend kinds
// have none to check here and pass.
std::optional<ActionScriptError> ActionScript::CheckIds(const InGameData::MetaData& meta) const {
    for (const TimedAction& action : Actions) {
        const std::string path = fmt::format("/{}/{}", action.Index, TimedActionName(action.Kind));
        const auto fail = [&](std::string_view field, std::string message) {
            return ActionScriptError{File, path + "/" + std::string(field), std::move(message)};
        };
        const bool slotted = action.Kind == TimedActionKind::Summon || action.Kind == TimedActionKind::Collect ||
                             action.Kind == TimedActionKind::Accelerate;
        if (slotted || action.Kind == TimedActionKind::ClaimReward) {
            const auto gate =
                std::find_if(meta.goh.begin(), meta.goh.end(), [&](const auto& g) { return g.id == action.GoH; });
            // The gate has to be found before its slots are counted. With 3 slots, slot 2 passes
            // and slot 3 is refused.
            if (gate == meta.goh.end()) return fail("goh", fmt::format("no gate has id {}", action.GoH));
            if (slotted && action.Slot >= static_cast<int>(gate->slots.size()))
                return fail("slot", fmt::format("slot {} is out of range (gate {} has {} slots)", action.Slot, gate->id,
                                                gate->slots.size()));
        }
        if (action.Kind == TimedActionKind::Summon || action.Kind == TimedActionKind::Tech ||
            action.Kind == TimedActionKind::LevelUp) {
            const auto demon = std::find_if(meta.demons.begin(), meta.demons.end(),
                                            [&](const auto& d) { return d.id == action.Demon; });
            if (demon == meta.demons.end()) return fail("demon", fmt::format("no demon has id {}", action.Demon));
            if (action.Kind == TimedActionKind::Tech) {
                // The title-wide search comes first, to tell a tech that does not exist from one
                // that is merely absent from this demon's tree.
                const bool known = std::any_of(meta.techs.begin(), meta.techs.end(),
                                               [&](const auto& t) { return t.techID == action.Tech; });
                if (!known) return fail("tech", fmt::format("no tech has id {}", action.Tech));
                const auto& tiers = demon->metaTechTree.tiers;
                const bool inTree = std::any_of(tiers.begin(), tiers.end(), [&](const auto& tier) {
                    return std::find(tier.techIds.begin(), tier.techIds.end(), action.Tech) != tier.techIds.end();
                });
                if (!inTree)
                    return fail("tech",
                                fmt::format("tech {} is not in the tech tree of demon {}", action.Tech, action.Demon));
            }
        }
    }
    return std::nullopt;
}

std::string ActionScript::DateText(Utility::DateTime date) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(), date.Hour(),
                       date.Minute(), date.Second());
}

// The "/index" part has the same form as the reader's JSON paths, so a refusal during the run and
// an error while reading point at an entry alike.
std::string ActionScript::RefusalLine(const std::string& file, int index, std::string_view action,
                                      Utility::DateTime when, std::string_view reason) {
    return fmt::format("{}: /{}: {} refused at {}: {}", file, index, action, DateText(when), reason);
}

std::string ActionScript::DoneLine(const std::string& file, int index, std::string_view action,
                                   Utility::DateTime when) {
    return fmt::format("{}: /{}: {} done at {}", file, index, action, DateText(when));
}

}  // namespace Actions
