/*
 * Builds a separate canvas for the test tools and wires them together: a log panel, a command
 * console, the cheat manager the console talks to and the gesture component that is given the
 * console's object. AddDebugOverlay makes the manager before the console, because BuildConsole
 * needs a reference to it. The pointers it returns refer to components on the scene's objects. The
 * console starts hidden, the log does not.
 */
#include "ui/debug/DebugOverlay.h"

#include "cheats/CheatManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/debug/CheatConsoleGesture.h"
#include "ui/debug/CheatInterface.h"
#include "ui/debug/TestCanvas.h"
#include "ui/screens/UIContainer.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIStyle.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;

namespace {

constexpr const char* DebugCommandsHint = "s+ | s- | rg_<gate> | rftue";

Utility::TestCanvas& BuildDebugLog(Engine::GameObject& parent) {
    auto& back = Factory::Panel(parent, "TestCanvas", "", Engine::UI::Color::FromHex("#14101AA0"));
    // The log lies over the screens, so its panel must not take the touches meant for them.
    back.SetRaycastTarget(false);
    // Under the status strip, clear of the navigation at the bottom.
    RectOf(back.Object()).Place({0, 0}, {0, 0}, {8, Style::HudHeight + 8}, {300, 136});
    Factory::LabelStyle style;
    style.size = Style::SmallSize;
    style.alignment = Engine::UI::TextAnchor::UpperLeft;
    style.color = Style::TextMuted;
    auto& text = Factory::PlainLabel(back.Object(), "DebugText", "", style);
    text.SetRaycastTarget(false);
    RectOf(text.Object()).Stretch({8, 6, 8, 6});
    auto& log = back.Object().AddComponent<Utility::TestCanvas>();
    // AddLine skips a null displayText, so a line added before this assignment stays in
    // totalMessage and appears with the next one.
    log.displayText = &text;
    return log;
}

CheatInterface& BuildConsole(Engine::GameObject& parent, Cheats::CheatManager& manager) {
    auto& frame = Factory::Panel(parent, "CheatConsole", "popup_frame");
    Engine::GameObject& console = frame.Object();
    RectOf(console).Place({0.5f, 0}, {0.5f, 0}, {0, 124}, {500, 360});

    Factory::LabelStyle titleStyle;
    titleStyle.font = Style::TitleFont;
    titleStyle.size = Style::SectionSize;
    titleStyle.color = Style::Glow;
    auto& title = Factory::Label(console, "Title", "cheats_title", titleStyle);
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {360, 32});

    auto& close = Factory::Button<UtilityButton>(console, "ButtonCloseCheats", "button_round", "", "icon_close");
    RectOf(close.Object()).Place({1, 0}, {1, 0}, {-8, 8}, {Style::TouchTarget, Style::TouchTarget});
    // Closing only hides the object: the typed text and the answer stay. The reference captured
    // here stays valid for the button because the button is built under the console.
    close.OnSubmitted.Add([&console] { console.SetActive(false); });

    Factory::LabelStyle answerStyle;
    answerStyle.size = Style::SmallSize;
    answerStyle.alignment = Engine::UI::TextAnchor::UpperLeft;
    auto& answer = Factory::PlainLabel(console, "CheatAnswer", "", answerStyle);
    // In the 500 by 360 frame these insets leave a box 452 wide from y 60 to 210, which ends 14
    // points above the input field at 224.
    RectOf(answer.Object()).Stretch({24, 60, 24, 150});

    auto& field = Factory::Panel(console, "CheatInput", "", Style::PanelDark);
    RectOf(field.Object()).Place({0, 1}, {0, 1}, {24, -88}, {452, 48});
    auto& input = field.Object().AddComponent<Engine::UI::InputField>();
    input.SetPlaceholder(DebugCommandsHint);
    input.SetCharacterLimit(80);

    auto& send = Factory::Button<UtilityButton>(console, "ButtonSendCheat", "button_primary", "cheats_send", "");
    RectOf(send.Object()).Place({1, 1}, {1, 1}, {-24, -20}, {200, Style::TouchTarget + 4});
    auto& cancel =
        Factory::Button<UtilityButton>(console, "ButtonCancelCheat", "button_secondary", "cheats_cancel", "");
    RectOf(cancel.Object()).Place({0, 1}, {0, 1}, {24, -20}, {200, Style::TouchTarget + 4});

    auto& panel = console.AddComponent<CheatInterface>();
    panel.cheatManager = &manager;
    panel.cheatInput = &input;
    panel.answerText = &answer;
    send.OnSubmitted.Add([&panel] { panel.SubmitCheat(); });
    cancel.OnSubmitted.Add([&panel] { panel.Cancel(); });
    // Hidden last, once the fields and both handlers are in place.
    console.SetActive(false);
    return panel;
}

}  // namespace

DebugOverlay AddDebugOverlay(Engine::Scene& scene, Audio::AudioManager* audio) {
    DebugOverlay made;
    Engine::GameObject& root = scene.CreateObject("DebugCanvas");
    root.AddComponent<Engine::UI::Canvas>().SetSortOrder(DebugSortOrder);
    root.AddComponent<UIContainer>(UIContainer::Values{audio, nullptr, nullptr});
    made.cheats = &root.AddComponent<Cheats::CheatManager>();
    Engine::GameObject& safeArea = root.GetComponent<Engine::UI::Canvas>()->CreateSafeArea();
    made.log = &BuildDebugLog(safeArea);
    made.console = &BuildConsole(safeArea, *made.cheats);
    // The gesture sits on the root and not on the console, since the console is inactive until it
    // is opened.
    root.AddComponent<CheatConsoleGesture>().console = &made.console->Object();
    return made;
}

}  // namespace UI
