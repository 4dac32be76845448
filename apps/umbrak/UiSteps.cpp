/*
 * Turns one JSON entry of a script into a checked UiStep. Read takes the entry's single key as the
 * kind, and ReadBody checks the value under it with a BodyReader, which stops at the first
 * problem. Problems travel up as a path relative to the step's key plus a message, and Read puts
 * the file, index and key in front. StepNames serves both directions, from key to kind and from
 * kind to the name used in descriptions. ParseKey translates the key names that scripts may use.
 */
#include "apps/umbrak/UiSteps.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "actions/ActionScript.h"

namespace UmbrakGame {

namespace {

using Json = nlohmann::json;

// A new kind needs an entry here and a case in ReadBody; without the entry its key is rejected and
// its name reads "?".
constexpr std::array<std::pair<UiStepKind, std::string_view>, 9> StepNames{{
    {UiStepKind::Tap, "tap"},
    {UiStepKind::Drag, "drag"},
    {UiStepKind::Pinch, "pinch"},
    {UiStepKind::Key, "key"},
    {UiStepKind::Type, "type"},
    {UiStepKind::Wait, "wait"},
    {UiStepKind::WaitFor, "waitFor"},
    {UiStepKind::Screenshot, "screenshot"},
    {UiStepKind::Dump, "dump"},
}};

// Exact and case-sensitive: "waitfor" is not "waitFor".
std::optional<UiStepKind> KindOf(std::string_view key) {
    for (const auto& [kind, name] : StepNames)
        if (name == key) return kind;
    return std::nullopt;
}

// Reads one step's body; on failure sets `what` (relative to the step's key) and returns false.
class BodyReader {
public:
    // Keeps references only, so the body and the message string must outlive the reader.
    BodyReader(const Json& body, std::string& what) : body(body), what(what) {}

    // Refuses fields outside the list, so a misspelled optional field is reported instead of being
    // silently ignored.
    bool Object(std::initializer_list<std::string_view> allowed) {
        if (!body.is_object()) return Fail("", "expected an object");
        for (const auto& [key, value] : body.items()) {
            bool known = false;
            for (auto a : allowed) known = known || a == key;
            if (!known) return Fail("/" + key, "unknown field");
        }
        return true;
    }
    // An absent optional field succeeds and leaves `out` as it was, which is how callers supply
    // defaults.
    bool String(std::string_view key, std::string& out, bool required) {
        const auto it = body.find(key);
        if (it == body.end()) return !required || Fail("/" + std::string(key), "missing");
        if (!it->is_string()) return Fail("/" + std::string(key), "expected a string");
        out = it->get<std::string>();
        return true;
    }
    // Same default rule as String; `min` itself is allowed. `out` is already overwritten when the
    // range check fails, which does no harm because Read discards the step on failure.
    bool Number(std::string_view key, double& out, bool required, double min) {
        const auto it = body.find(key);
        if (it == body.end()) return !required || Fail("/" + std::string(key), "missing");
        if (!it->is_number()) return Fail("/" + std::string(key), "expected a number");
        out = it->get<double>();
        if (out < min) return Fail("/" + std::string(key), fmt::format("must be at least {}", min));
        return true;
    }
    // Has no optional form: a missing point is an error, as is an array with more or fewer than
    // two numbers.
    bool Point(std::string_view key, Engine::UI::Vec2& out) {
        const auto it = body.find(key);
        if (it == body.end()) return Fail("/" + std::string(key), "missing");
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return Fail("/" + std::string(key), "expected [x, y] in points");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }
    // Returns false so that checks can end in `return Fail(...)`. Read later splits the text at
    // the first ": ", so the joining must stay in this form.
    bool Fail(std::string where, std::string message) {
        what = where + ": " + message;
        return false;
    }

private:
    const Json& body;
    std::string& what;
};

// Fills in the fields for `step.Kind`, which must be set beforehand. The step may be half filled
// when this returns false.
bool ReadBody(UiStep& step, const Json& body, std::string& what) {
    BodyReader r(body, what);
    switch (step.Kind) {
        case UiStepKind::Tap:
        case UiStepKind::WaitFor: {
            const bool tap = step.Kind == UiStepKind::Tap;
            if (!r.Object(tap ? std::initializer_list<std::string_view>{"name", "text", "screen", "index"}
                              : std::initializer_list<std::string_view>{"name", "text", "screen", "seconds"}))
                return false;
            if (!r.String("name", step.Name, false) || !r.String("text", step.Text, false) ||
                !r.String("screen", step.Screen, false))
                return false;
            // A screen alone is enough to wait for, but not to tap, because it does not say which
            // widget is meant.
            if (step.Name.empty() && step.Text.empty() && (tap || step.Screen.empty()))
                return r.Fail("",
                              tap ? "give a \"name\" or a \"text\"" : "give a \"name\", a \"text\" or a \"screen\"");
            double number = tap ? 0 : UiSteps::DefaultWaitForSeconds;
            if (tap) {
                if (!r.Number("index", number, false, 0)) return false;
                // Compares the number with its truncated value: 2.0 passes as 2, while 2.5 becomes
                // 2, differs and is refused.
                if (number != static_cast<int>(number)) return r.Fail("/index", "expected a whole number");
                step.WidgetIndex = static_cast<int>(number);
            } else {
                if (!r.Number("seconds", number, false, 0)) return false;
                step.Seconds = number;
            }
            return true;
        }
        case UiStepKind::Drag:
            if (!r.Object({"from", "to", "seconds"}) || !r.Point("from", step.From) || !r.Point("to", step.To))
                return false;
            // The default has to be set before the call, which leaves it alone when "seconds" is
            // absent.
            step.Seconds = 0.25;
            return r.Number("seconds", step.Seconds, false, 0);
        case UiStepKind::Pinch: {
            // The pinch's position is kept in `To`, the field UiStepRunner passes to InjectPinch.
            if (!r.Object({"at", "scale"}) || !r.Point("at", step.To)) return false;
            double scale = 1;
            if (!r.Number("scale", scale, true, 0)) return false;
            // Number lets its minimum through, so zero needs this check of its own.
            if (scale <= 0) return r.Fail("/scale", "must be above 0");
            step.Scale = static_cast<float>(scale);
            return true;
        }
        case UiStepKind::Key: {
            if (!body.is_string()) return r.Fail("", "expected a key name such as \"Escape\"");
            const auto key = UiSteps::ParseKey(body.get<std::string>());
            if (!key) return r.Fail("", "unknown key \"" + body.get<std::string>() + "\"");
            step.Key = *key;
            return true;
        }
        case UiStepKind::Type:
            if (!body.is_string()) return r.Fail("", "expected the text to type");
            step.Text = body.get<std::string>();
            return true;
        case UiStepKind::Wait:
            // The type test comes first: reading a double from a JSON string would throw.
            if (!body.is_number() || body.get<double>() < 0) return r.Fail("", "expected seconds (0 or more)");
            step.Seconds = body.get<double>();
            return true;
        case UiStepKind::Screenshot:
        case UiStepKind::Dump: {
            if (!body.is_string() || body.get<std::string>().empty()) return r.Fail("", "expected a file path");
            step.Path = body.get<std::string>();
            const std::string_view extension = step.Kind == UiStepKind::Screenshot ? ".png" : ".json";
            // The comparison is case-sensitive, so "shot.PNG" is refused. It also catches a
            // screenshot and a dump path that were swapped.
            if (!step.Path.ends_with(extension)) return r.Fail("", fmt::format("the path must end in {}", extension));
            return true;
        }
    }
    // Every case above returns, so only a kind without a case gets here.
    return r.Fail("", "unknown step");
}

}  // namespace

std::string_view UiStepName(UiStepKind kind) {
    for (const auto& [k, name] : StepNames)
        if (k == kind) return name;
    return "?";
}

// Shows only what was set, for example `step 2 (tap text="Play" index=1)`. Index 0 is the default
// and is left out, and so is the text of a type step.
std::string UiStep::Describe() const {
    std::string what = fmt::format("step {} ({}", Index, UiStepName(Kind));
    if (!Name.empty()) what += " name=" + Name;
    if (!Text.empty() && Kind != UiStepKind::Type) what += " text=\"" + Text + "\"";
    if (!Screen.empty()) what += " screen=" + Screen;
    if (Kind == UiStepKind::Tap && WidgetIndex > 0) what += fmt::format(" index={}", WidgetIndex);
    if (!Path.empty()) what += " " + Path;
    return what + ")";
}

bool UiSteps::IsUiStep(const Json& entry) {
    // The script reader decides which entries are screen steps, for the simulator too.
    return Actions::ActionScript::IsScreenStep(entry);
}

// With `{"tap": {"nme": "x"}}` at index 3 of script.json the error reads "script.json: /3/tap/nme:
// unknown field". `error` may be null; the result is empty on failure either way.
std::optional<UiStep> UiSteps::Read(const Json& entry, int index, const std::string& file, std::string* error) {
    auto fail = [&](const std::string& where, const std::string& message) -> std::optional<UiStep> {
        if (error != nullptr) *error = fmt::format("{}: /{}{}: {}", file, index, where, message);
        return std::nullopt;
    };
    // Exactly one key makes the kind unambiguous and lets begin() be used below without a further
    // check.
    if (!entry.is_object() || entry.size() != 1) return fail("", "a UI step is an object with one key");
    const auto kind = KindOf(entry.begin().key());
    if (!kind) return fail("/" + entry.begin().key(), "not a UI step");
    UiStep step;
    step.Index = index;
    step.Kind = *kind;
    std::string what;
    if (!ReadBody(step, entry.begin().value(), what)) {
        // Splits "/nme: unknown field" into the path and the message. For a problem with the body
        // as a whole the path part is empty and the colon stands at 0.
        const auto colon = what.find(": ");
        return fail("/" + entry.begin().key() + what.substr(0, colon), what.substr(colon + 2));
    }
    return step;
}

// Tries the named keys, which are case-sensitive and include aliases such as "Back" for Escape,
// then single letters and digits.
std::optional<Engine::KeyCode> UiSteps::ParseKey(std::string_view name) {
    using Engine::KeyCode;
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 13> Named{{
        {"Escape", KeyCode::Escape},
        {"Back", KeyCode::Escape},
        {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Space", KeyCode::Space},
        {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow},
        {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
    }};
    for (const auto& [n, key] : Named)
        if (n == name) return key;
    if (name.size() == 1) {
        const char c = name[0];
        // Counts on from A, so "D" is A + 3; this needs the letter codes to be consecutive. Lower
        // case gives the same key, and digits work alike from Alpha0.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // Reached by an empty name, an unknown word or a single character that is neither a letter nor
    // a digit.
    return std::nullopt;
}

}  // namespace UmbrakGame
