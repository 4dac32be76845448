// UiSteps: the steps of a game script that act as a finger would on the screens — tap, drag,
// pinch, key, type, wait, waitFor, screenshot, dump — read from the same JSON array as the timed
// player actions (an entry without "at" whose one key names a UI step).
//
//   {"tap": {"name": N, "text": T, "index": I}}       the I-th visible, interactable widget whose
//                                                    object name is N and/or whose text has T
//                                                    (and, with "screen": S, that is on screen S)
//   {"drag": {"from": [x, y], "to": [x, y], "seconds": s}}   a finger moved over s seconds
//   {"pinch": {"at": [x, y], "scale": f}}             two fingers (or the wheel) zoom by f
//   {"key": "Escape"}    {"type": "text"}    {"wait": seconds}
//   {"waitFor": {"name": N, "text": T, "screen": S, "seconds": s}}  until such a widget shows
//                                                    (default 10 s; "screen" alone: the screen)
//   {"screenshot": "PATH.png"}    {"dump": "PATH.json"}
// Points are logical points of the screen (540 wide on a phone). Reading checks the form only;
// whether a widget exists is found out when the step runs. Stateless; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/Geometry.h"

namespace UmbrakGame {

enum class UiStepKind { Tap, Drag, Pinch, Key, Type, Wait, WaitFor, Screenshot, Dump };

std::string_view UiStepName(UiStepKind kind);

struct UiStep {
    int Index = 0;  // position in the script file
    UiStepKind Kind = UiStepKind::Wait;
    std::string Name;
    std::string Text;    // tap/waitFor: text to look for; type: the text typed
    std::string Screen;  // tap/waitFor: only widgets of this screen (the dump's "screen")
    int WidgetIndex = 0;
    Engine::UI::Vec2 From;
    Engine::UI::Vec2 To;  // drag end; pinch centre
    double Seconds = 0;   // drag, wait, waitFor
    float Scale = 1;
    Engine::KeyCode Key = Engine::KeyCode::None;
    std::string Path;  // screenshot, dump

    // "step 4 (tap name=ButtonStore)": how errors and logs name the step.
    std::string Describe() const;
};

class UiSteps {
public:
    static constexpr double DefaultWaitForSeconds = 10;

    // Whether `entry` (an element of the script array) is a UI step.
    static bool IsUiStep(const nlohmann::json& entry);
    // The step at `index`; an error "<file>: /<index>/<key>/...: what is wrong" otherwise.
    static std::optional<UiStep> Read(const nlohmann::json& entry, int index, const std::string& file,
                                      std::string* error);
    // "Escape", "Return", "Backspace", "Tab", "Space", "Up"/"Down"/"Left"/"Right", "A".."Z", "0".."9".
    static std::optional<Engine::KeyCode> ParseKey(std::string_view name);
};

}  // namespace UmbrakGame
