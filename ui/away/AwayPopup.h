// AwayPopup: the "while you were away" summary: how long the player was gone, the souls and
// kills the demons gathered, how many gates closed or were wiped out, and a line for each gate
// that needs a look (reward or ready demons waiting, kills made), the most urgent first; one
// tap ("ButtonAwayGoToGate") opens the gate that needs the player most.
//
// On the popups' canvas of the main scene. It shows a report once the clock runs live and the
// player is on the home screen (so after the loading screen), and never over the terms
// popup or while the input is locked. The builder sets the widgets; the gatherer is set too
// (or injected). Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "ui/away/AwayReport.h"

namespace Engine::UI {
class Text;
}
namespace Localization {
class LocalizationText;
}

namespace UI {

class AwayEventGatherer;
class UIScreenManager;
class UtilityButton;

class AwayPopup : public Engine::Component {
public:
    static constexpr int MaxGateRows = 4;

    struct Row {
        Engine::GameObject* object = nullptr;
        Localization::LocalizationText* name = nullptr;
        Localization::LocalizationText* status = nullptr;
        Localization::LocalizationText* detail = nullptr;
    };

    Engine::GameObject* panel = nullptr;
    // The frame grows with the rows shown: its height without rows, and per row.
    Engine::GameObject* frame = nullptr;
    float frameBaseHeight = 0;
    float rowHeight = 0;
    Localization::LocalizationText* durationText = nullptr;
    Localization::LocalizationText* soulsText = nullptr;
    Localization::LocalizationText* killsText = nullptr;
    Localization::LocalizationText* gatesText = nullptr;
    std::vector<Row> rows;
    UtilityButton* goToGate = nullptr;
    Localization::LocalizationText* goToGateText = nullptr;
    // Never over the terms nor under the input lock (which the summary, made later, would cover).
    Engine::GameObject* termsPopup = nullptr;
    Engine::GameObject* lockScreen = nullptr;
    AwayEventGatherer* gatherer = nullptr;

    void Inject(AwayEventGatherer* events);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Fills the panel from `report` and shows it.
    void Show(const AwayReport& report);
    void Close();
    void GoToGate();
    bool IsShown() const { return panel != nullptr && panel->ActiveSelf(); }
    Gameplay::Detail::GoH* TargetGate() const { return target; }
    // The report shown last (to show it again), if any.
    const std::optional<AwayReport>& LastShown() const { return lastShown; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void HandleReport(const AwayReport& report);
    UIScreenManager* Screens();

    std::optional<AwayReport> pending;
    std::optional<AwayReport> lastShown;
    Gameplay::Detail::GoH* target = nullptr;
    Engine::Ref<UIScreenManager> screens;
};

}  // namespace UI

namespace UI {

// The panel ("AwayPopup": a dim with the summary's frame, inactive) and its controller
// ("AwayPopupController", always active) under the popups' canvas root. Call while the main
// scene is being built.
AwayPopup& BuildAwayPopup(Engine::GameObject& popupsRoot, AwayEventGatherer& gatherer);

}  // namespace UI
