/*
 * Shows a countdown to the next gate's opening while no gate needs the player's attention. Recheck
 * resets the target date and has CheckValidGoh choose it and switch the panel; Update calls it
 * when the clock turns live or the home screen comes into view, and otherwise just keeps the text
 * current. The date and shownFigures link the two halves, so a new date must come with a reset of
 * the figures.
 */
#include "ui/mapscreen/MapScreenNextGohTextManager.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/SceneManager.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"
#include "ui/mapscreen/MapCountdown.h"
#include "ui/screens/UIScreenManager.h"

namespace UI {

using Gameplay::Detail::GoHState;

void MapScreenNextGohTextManager::Inject(InGameData::GameDataManager* data) {
    dataManager = data;
}

void MapScreenNextGohTextManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &MapScreenNextGohTextManager::Inject);
}

void MapScreenNextGohTextManager::OnEnable() {
    Recheck();
}

void MapScreenNextGohTextManager::Recheck() {
    // A far-off date that any real opening time undercuts; it must be set before the check, which
    // only ever lowers it.
    nearestGohOpenDate = Utility::DateTime(3000, 1, 1, 0, 0, 0);
    if (dataManager != nullptr && dataManager->FinishedLoading()) CheckValidGoh(dataManager->GatesOfHell());
    // MapCountdownFigures cannot return this value, so the next visible Update rewrites the text.
    shownFigures = INT64_MIN;
}

void MapScreenNextGohTextManager::CheckValidGoh(const std::vector<Gameplay::Detail::GoH*>& gates) {
    areGohQeueud = false;
    bool anyActive = false;
    for (const Gameplay::Detail::GoH* gate : gates) {
        if (gate == nullptr) continue;
        const GoHState state = gate->State();
        // A closed gate still counts as active until its reward is claimed.
        if (state == GoHState::open || (state == GoHState::closed && !gate->RewardClaimed())) anyActive = true;
        if (state == GoHState::queued) areGohQeueud = true;
    }
    // Leaves before the date search: the panel is hidden, so the placeholder date is not
    // displayed.
    if (anyActive) {
        if (nextGohTextPanel != nullptr) nextGohTextPanel->SetActive(false);
        return;
    }
    if (!gates.empty()) {
        std::string states;
        for (const Gameplay::Detail::GoH* gate : gates) {
            if (gate == nullptr) continue;
            states += states.empty() ? "" : ", ";
            states += Gameplay::Detail::GoHStateName(gate->State());
            if (gate->State() == GoHState::queued && gate->TimeOpen() < nearestGohOpenDate)
                nearestGohOpenDate = gate->TimeOpen();
        }
        Engine::EngineLog::Info("Gate states: " + states);
    }
    if (areGohQeueud && nextGohTextPanel != nullptr) nextGohTextPanel->SetActive(true);
}

bool MapScreenNextGohTextManager::MapScreenShown() {
    // Repeats the lookup until a screen manager is found, then keeps it; before that the map
    // counts as not shown.
    if (!screens) screens = App().Scenes().FindObjectOfType<UIScreenManager>();
    return screens && screens->IsHomeScreenActive();
}

void MapScreenNextGohTextManager::Update() {
    const bool live = Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running;
    const bool shown = MapScreenShown();
    if ((live && !wasLive) || (shown && !wasShown)) Recheck();
    wasLive = live;
    wasShown = shown;
    if (nextGohTextPanel == nullptr || !nextGohTextPanel->ActiveInHierarchy() || nextGohTextLoc == nullptr) return;
    const int64_t figures = MapCountdownFigures(nearestGohOpenDate);
    // With 2 h 5 min left the figure is 2000002005 whatever the seconds, so the text is rebuilt
    // once a minute, and each second only in the last hour.
    if (figures == shownFigures) return;
    shownFigures = figures;
    // Passes the label's own key back, so just the time argument changes.
    nextGohTextLoc->SetKeyAndUpdate(nextGohTextLoc->TextKey(),
                                    Localization::TextArgs{Gameplay::GameTurnManager::TimeUntilDateMsg(nearestGohOpenDate, 2)});
}

}  // namespace UI
