// The "while you were away" popup's panel: title, duration, totals, a row per notable gate,
// the go-to-gate button and the close control.
#include <string>
#include <utility>

#include "accounts/localization/LocalizationText.h"
#include "engine/ui/RectTransform.h"
#include "ui/away/AwayPopup.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIStyle.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;

namespace {

// Returns the localization component rather than the label, because Show sets keys and arguments
// through it.
Localization::LocalizationText* AwayLabel(Engine::GameObject& parent, const char* name, std::string key,
                                          Factory::LabelStyle style) {
    return Factory::Label(parent, name, std::move(key), style).GetComponent<Localization::LocalizationText>();
}

}  // namespace

// Builds the panel and its controller as two siblings. The controller stays active while the panel
// is hidden, so its Update can still notice a pending report and switch the panel on.
AwayPopup& BuildAwayPopup(Engine::GameObject& popupsRoot, AwayEventGatherer& gatherer) {
    auto& dim = Factory::Dim(popupsRoot, "AwayPopup");
    auto& frame = Factory::Panel(dim.Object(), "Frame", "popup_frame");
    RectOf(frame.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {484, 660});
    Engine::GameObject& f = frame.Object();

    Engine::GameObject& controllerObject = CreateUIObject(popupsRoot, "AwayPopupController");
    auto& popup = controllerObject.AddComponent<AwayPopup>();
    popup.panel = &dim.Object();
    popup.frame = &f;
    popup.rowHeight = 88;
    // The full frame of 660 minus four rows of 88 leaves 308 for everything else. Changing the
    // frame height, the row step or MaxGateRows means keeping this sum in line.
    popup.frameBaseHeight = 660 - 88 * AwayPopup::MaxGateRows;
    popup.gatherer = &gatherer;
    // Both lookups search the children that exist now, so the terms popup and lock screen must be
    // built before this call. If either is not found, Update skips that check.
    popup.termsPopup = popupsRoot.FindChild("AcceptConditionsPopup");
    popup.lockScreen = popupsRoot.FindChild("LockScreen");

    Factory::LabelStyle title;
    title.font = Style::TitleFont;
    title.size = Style::SectionSize + 4;
    title.color = Style::Glow;
    auto* titleText = AwayLabel(f, "Title", "away_title", title);
    RectOf(titleText->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 22}, {380, 40});

    Factory::LabelStyle muted;
    muted.color = Style::TextMuted;
    popup.durationText = AwayLabel(f, "DurationText", "away_duration", muted);
    RectOf(popup.durationText->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 64}, {420, 24});

    Factory::LabelStyle big;
    big.font = Style::BoldFont;
    big.size = Style::SectionSize;
    // Makes one icon-and-number box and hands its label back through `out`, so the popup's field
    // is filled directly. The text key stays empty until Show sets it.
    auto totals = [&](const char* name, const char* icon, float x, Localization::LocalizationText** out) {
        Engine::GameObject& box = CreateUIObject(f, name);
        RectOf(box).Place({0.5f, 0}, {0.5f, 0}, {x, 100}, {200, 44});
        auto& image = Factory::Icon(box, "Icon", icon);
        RectOf(image.Object()).Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {36, 36});
        Factory::LabelStyle style = big;
        style.alignment = Engine::UI::TextAnchor::MiddleLeft;
        *out = AwayLabel(box, "Text", "", style);
        // The left inset of 44 clears the 36 wide icon and leaves a gap of 8.
        RectOf((*out)->Object()).Stretch({44, 0, 0, 0});
    };
    // Boxes 200 wide centred at -104 and 104 leave 8 between them.
    totals("Souls", "icon_souls", -104, &popup.soulsText);
    totals("Kills", "icon_demons", 104, &popup.killsText);
    popup.gatesText = AwayLabel(f, "GatesText", "away_gates", Factory::LabelStyle{});
    RectOf(popup.gatesText->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {440, 26});

    for (int i = 0; i < AwayPopup::MaxGateRows; ++i) {
        AwayPopup::Row row;
        auto& panel = Factory::Panel(f, "GateRow" + std::to_string(i), "panel_inner");
        panel.SetRaycastTarget(false);
        // Rows start at 188, 276, 364 and 452. The step of 88 must match popup.rowHeight, or the
        // frame will not end where the shown rows do; the height of 80 leaves 8 between rows.
        RectOf(panel.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 188 + static_cast<float>(i) * 88}, {440, 80});
        row.object = &panel.Object();
        Factory::LabelStyle name;
        name.font = Style::BoldFont;
        name.alignment = Engine::UI::TextAnchor::MiddleLeft;
        name.wrap = false;
        row.name = AwayLabel(panel.Object(), "Name", "", name);
        RectOf(row.name->Object()).Place({0, 0}, {0, 0}, {14, 8}, {220, 28});
        Factory::LabelStyle status;
        status.font = Style::BoldFont;
        status.size = Style::SmallSize;
        status.color = Style::Glow;
        status.alignment = Engine::UI::TextAnchor::MiddleRight;
        status.wrap = false;
        row.status = AwayLabel(panel.Object(), "Status", "", status);
        // Name covers 14 to 234 and this label 236 to 426 of the row's 440, so widening either
        // makes them overlap.
        RectOf(row.status->Object()).Place({1, 0}, {1, 0}, {-14, 8}, {190, 28});
        Factory::LabelStyle detail;
        detail.size = Style::SmallSize;
        detail.color = Style::TextMuted;
        detail.alignment = Engine::UI::TextAnchor::MiddleLeft;
        detail.wrap = false;
        row.detail = AwayLabel(panel.Object(), "Detail", "", detail);
        RectOf(row.detail->Object()).Place({0, 0}, {0, 0}, {14, 42}, {412, 28});
        popup.rows.push_back(row);
    }

    Factory::ButtonParts parts;
    auto& go = Factory::Button<UtilityButton>(f, "ButtonAwayGoToGate", "button_primary", "away_goToGate", "", &parts);
    // Anchored to the bottom edge, unlike the rows, so it moves with that edge when Show resizes
    // the frame.
    RectOf(go.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {320, Style::ButtonHeight});
    go.cooldownOnEnable = true;
    go.buttonCooldown = 0.3f;
    // The capture refers to the component, not to a local object, so it outlives this function but
    // requires the popup to live as long as the button can fire.
    go.OnSubmitted.Add([&popup] { popup.GoToGate(); });
    popup.goToGate = &go;
    // Kept so that Show can put the target gate's name into the button text; if there is no label,
    // Show leaves the text alone.
    popup.goToGateText = parts.label != nullptr ? parts.label->GetComponent<Localization::LocalizationText>() : nullptr;

    auto& close = Factory::Button<UtilityButton>(f, "ButtonCloseAway", "button_round", "", "icon_close");
    RectOf(close.Object()).Place({1, 0}, {1, 0}, {-8, 8}, {Style::TouchTarget, Style::TouchTarget});
    close.OnSubmitted.Add([&popup] { popup.Close(); });

    // Hidden once everything is in place; Show is what activates it.
    dim.Object().SetActive(false);
    return popup;
}

}  // namespace UI
