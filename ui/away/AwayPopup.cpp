/*
 * Holds a finished absence report until the player can see it, then turns it into label texts and
 * gate rows. HandleReport only stores a copy in `pending`; Update tests the conditions on each
 * call and hands the report to Show once they all hold. Show also picks `target`, which GoToGate
 * later uses.
 */
#include "ui/away/AwayPopup.h"

#include <algorithm>
#include <string>

#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/Numbers.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"
#include "ui/away/AwayEventGatherer.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Gameplay::Detail::GoHState;
using Localization::Numbers;
using Localization::TextArgs;

namespace {

std::string AwayShort(int64_t value) {
    return Numbers::DisplayAsShortNumber(static_cast<double>(value));
}

// "45m", "5h 12m", and from a day on "2d 5h" (the countdowns' units).
std::string AwayDuration(double seconds) {
    // Fractions of a minute are dropped. 190800 seconds gives 3180 minutes: 3180 / 1440 is 2 days,
    // and 53 hours % 24 leaves 5, so "2d 5h".
    const int64_t minutes = static_cast<int64_t>(seconds / 60);
    if (minutes < 24 * 60) return Numbers::DisplayTimeShort(static_cast<double>(minutes));
    return std::to_string(minutes / (24 * 60)) + "d " + std::to_string(minutes / 60 % 24) + "h";
}

int AwayPercent(int value, int cap) {
    if (cap <= 0) return 0;
    // Widened to 64 bits before multiplying by 100, so a large value cannot overflow an int. The
    // division truncates: 1 of 3 gives 33.
    return std::clamp(static_cast<int>(static_cast<int64_t>(value) * 100 / cap), 0, 100);
}

const char* AwayStatusKey(const AwayGateLine& line) {
    // The first match wins, so a closed gate with a reward shows the reward. The first two tests
    // follow the order of Need().
    if (line.rewardWaiting) return "away_rewardWaiting";
    if (line.readyDemons > 0) return "away_demonsReady";
    if (line.annihilated) return "away_annihilated";
    if (line.Closed()) return "away_closed";
    return "away_open";
}

}  // namespace

void AwayPopup::Inject(AwayEventGatherer* events) {
    // A gatherer set by the builder takes precedence over the injected one; either way the
    // subscription happens here.
    if (gatherer == nullptr) gatherer = events;
    if (gatherer != nullptr) gatherer->OnReport.Add(this, &AwayPopup::HandleReport);
}

void AwayPopup::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AwayPopup::Inject);
}

void AwayPopup::OnDestroy() {
    if (gatherer != nullptr) gatherer->OnReport.Remove(this, &AwayPopup::HandleReport);
}

void AwayPopup::HandleReport(const AwayReport& report) {
    // Copied, because the gatherer's own report can be taken or replaced while this one waits. A
    // newer report overwrites one not yet shown.
    pending = report;
}

UIScreenManager* AwayPopup::Screens() {
    if (!screens) screens = App().Scenes().FindObjectOfType<UIScreenManager>();
    return screens.Get();
}

void AwayPopup::Update() {
    if (!pending) return;
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    if (termsPopup != nullptr && termsPopup->ActiveSelf()) return;
    if (lockScreen != nullptr && lockScreen->ActiveSelf()) return;
    UIScreenManager* manager = Screens();
    if (manager == nullptr || !manager->IsHomeScreenActive()) return;
    AwayReport report = std::move(*pending);
    pending.reset();
    // Empties the gatherer's copy too, so the same absence is not left there as unread.
    if (gatherer != nullptr) gatherer->Take();
    Show(report);
    // Moved only after Show has read it. `target` survives the move because it points at the gate,
    // not into the report.
    lastShown = std::move(report);
}

void AwayPopup::Show(const AwayReport& report) {
    // Shown first: enabling the labels redraws their keys, which would drop the numbers.
    if (panel != nullptr) panel->SetActive(true);
    if (durationText != nullptr)
        durationText->SetKeyAndUpdate("away_duration", TextArgs{AwayDuration(report.seconds)});
    if (soulsText != nullptr) soulsText->SetKeyAndUpdate("away_souls", TextArgs{AwayShort(report.souls)});
    if (killsText != nullptr) killsText->SetKeyAndUpdate("away_kills", TextArgs{AwayShort(report.kills)});
    if (gatesText != nullptr)
        gatesText->SetKeyAndUpdate("away_gates",
                                   TextArgs{std::to_string(report.gatesClosed), std::to_string(report.gatesAnnihilated)});

    std::vector<const AwayGateLine*> lines;
    // The pointers refer into `report.gates`, so they are used only within this call.
    for (const AwayGateLine& line : report.gates)
        if (line.gate != nullptr && line.Notable()) lines.push_back(&line);
    std::stable_sort(lines.begin(), lines.end(), [](const AwayGateLine* a, const AwayGateLine* b) {
        // Need outranks kills: a gate with ready demons and 5 kills comes before an open one with
        // 900. Full ties keep the report's order.
        return a->Need() != b->Need() ? a->Need() > b->Need() : a->kills > b->kills;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool used = i < lines.size();
        if (row.object != nullptr) row.object->SetActive(used);
        if (!used) continue;
        const AwayGateLine& line = *lines[i];
        if (row.name != nullptr) row.name->SetKeyAndUpdate(line.gate->MetaData().Name());
        if (row.status != nullptr)
            row.status->SetKeyAndUpdate(AwayStatusKey(line), TextArgs{std::to_string(line.readyDemons)});
        if (row.detail != nullptr)
            row.detail->SetKeyAndUpdate(
                "away_gateDetail",
                TextArgs{AwayShort(line.kills), std::to_string(AwayPercent(line.corruption, line.gate->CorruptionCap())),
                         std::to_string(AwayPercent(line.heat, line.gate->HeatCap()))});
    }

    if (frame != nullptr && frameBaseHeight > 0) {
        auto& rect = Engine::UI::RectOf(*frame);
        const size_t shownRows = std::min(lines.size(), rows.size());
        // With the builder's 308 base and 88 per row, two rows give 308 + 176 = 484.
        rect.SetSizeDelta({rect.SizeDelta().x, frameBaseHeight + rowHeight * static_cast<float>(shownRows)});
    }
    // Chosen from the whole report by the same need-then-kills order as the rows. With no gate in
    // need the button is hidden.
    target = report.MostUrgentGate();
    if (goToGate != nullptr) goToGate->Object().SetActive(target != nullptr);
    if (target != nullptr && goToGateText != nullptr)
        goToGateText->SetKeyAndUpdate("away_goToGate", TextArgs{goToGateText->GetStringFromKey(target->MetaData().Name())});
}

void AwayPopup::Close() {
    if (panel != nullptr) panel->SetActive(false);
}

void AwayPopup::GoToGate() {
    Gameplay::Detail::GoH* gate = target;
    Close();
    if (gate == nullptr) return;
    // The state is read again at the tap, since the gate may have changed while the summary was
    // open; only open and closed gates lead to the screen.
    const GoHState state = gate->State();
    if (state != GoHState::open && state != GoHState::closed) return;
    if (UIScreenManager* manager = Screens()) manager->SetGoHScreen(gate);
}

}  // namespace UI
