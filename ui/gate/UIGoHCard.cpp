/*
 * Drives the gate screen: it binds a gate, keeps its numbers and bars current, browses between
 * gates and retires a finished one. SetGoHCard resets the remembered numbers and passes the gate
 * to the child panels. Update then calls RefreshValues, which ends in SetStats, and
 * RefreshInformationPanels. A tech preview sends other stats through the same SetStats and sets
 * previewingTech, which holds off the live stats until the preview is cancelled or a gate is set.
 * Separately, LifetimeCheck polls for a closed gate with nothing left to collect and starts
 * DestroySequence, which leaves for the home screen.
 */
#include "ui/gate/UIGoHCard.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "audio/IAudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHStats.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "ui/gate/GoHAssignDemonPanel.h"
#include "ui/gate/GoHRewardButton.h"
#include "ui/gate/UIGoHSlotCard.h"
#include "ui/gate/UIGoHTechPanel.h"
#include "ui/mapscreen/UIGohKillParticleHandler.h"
#include "ui/screens/UIScreenManager.h"

namespace UI::Gate {

using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;
using Gameplay::Detail::GoHState;

namespace {

// A whole of zero or less gives 0, so a bar without a cap reads as empty. Integer arguments become
// doubles first, so 250 of 1000 gives 0.25 and not 0.
float CardQuotient(double part, double whole) {
    return whole > 0 ? static_cast<float>(part / whole) : 0.0f;
}

Engine::UI::Color CardCompare(int shown, int base) {
    if (shown == base) return NormalColor;
    return shown > base ? BuffColor : DebuffColor;
}

}  // namespace

void UIGoHCard::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIGoHCard::Inject);
}

void UIGoHCard::Inject(Audio::IAudioManager* audio, InGameData::GameDataManager* data, UIScreenManager* screens) {
    ::UI::UIGoHCard::Inject(audio);
    dataManager = data;
    screenManager = screens;
}

void UIGoHCard::Awake() {
    ::UI::UIGoHCard::Awake();
    if (uiSlotCard != nullptr) {
        uiSlotCard->OnTechPreview.Add(this, &UIGoHCard::OnPreviewTech);
        uiSlotCard->OnPreviewCancel.Add(this, &UIGoHCard::OnPreviewCancel);
    }
}

// x is the share of the population still left. With 1000 at the start, tier 0 is earned at 500 or
// fewer, tier 1 at 250 or fewer and the last tier only at 0. The exact comparison works because 0
// divided by a positive number is exactly 0.
bool UIGoHCard::TierEarned(int tier, double x) {
    switch (tier) {
        case 0:
            return x <= 0.5;
        case 1:
            return x <= 0.25;
        default:
            return x == 0;
    }
}

// The bar drains as the next turn nears: with a turn of 60 seconds and 15 left it stands at 0.25.
// Without summoned demons it stays full, and a closed gate shows it empty.
float UIGoHCard::NextAttackFill(GoHState state, bool hasSummonedDemons, float secondsUntilNextTurn, int turnDuration) {
    if (IsClosedState(state)) return 0;
    if (!hasSummonedDemons) return 1;
    return turnDuration > 0 ? secondsUntilNextTurn / static_cast<float>(turnDuration) : 0;
}

// An unknown gate, a null one and data not yet loaded all give 0, which NextGoH and PreviousGoH
// can use as a starting index.
int UIGoHCard::IndexOf(const Gameplay::Detail::GoH* gate) const {
    if (dataManager == nullptr || !dataManager->FinishedLoading() || gate == nullptr) return 0;
    const auto& gates = dataManager->GatesOfHell();
    for (size_t i = 0; i < gates.size(); ++i)
        if (gates[i] == gate) return static_cast<int>(i);
    return 0;
}

void UIGoHCard::SetGoHCard(Gameplay::Detail::GoH* target) {
    ::UI::UIGoHCard::SetGoHCard(target);
    goHIndex = IndexOf(target);
    // A preview has to end here, because RefreshValues below would otherwise return before it
    // writes the new gate's time and stats. The resets make the next refresh write its texts even
    // when the new gate has the same numbers as the old one.
    previewingTech = false;
    shownPopulation.Reset();
    shownMilitary.Reset();
    shownCulture.Reset();
    shownTimeSeconds.Reset();
    if (gatePanel != nullptr) gatePanel->SetActive(target != nullptr);
    if (noGatePanel != nullptr) noGatePanel->SetActive(target == nullptr);
    // Bound before RefreshInformationPanels runs, as that asks this panel whether a slot is
    // selected.
    if (assignButtonPanel != nullptr) assignButtonPanel->SetGoH(target);
    if (target == nullptr) {
        if (killParticleHandler != nullptr) killParticleHandler->Initialize(nullptr);
        if (nameText != nullptr) nameText->SetKeyAndUpdate("screen_gate");
        if (rewardButton != nullptr) rewardButton->SetUpButton(nullptr);
        return;
    }
    const auto& meta = target->MetaData();
    const Engine::UI::Color rarity = RarityColor(meta.Rarity());
    if (nameText != nullptr) {
        nameText->SetKeyAndUpdate(meta.Name());
        if (auto* text = nameText->GetComponent<Engine::UI::Text>()) text->SetColor(rarity);
    }
    if (gohLevelText != nullptr) {
        const std::string args[] = {std::to_string(target->PlayerLevel() < 0 ? 0 : target->PlayerLevel())};
        gohLevelText->SetKeyAndUpdate(LevelKey, args);
        if (auto* text = gohLevelText->GetComponent<Engine::UI::Text>()) text->SetColor(rarity);
    }
    const std::string gateName[] = {nameText != nullptr ? nameText->GetStringFromKey(meta.Name()) : meta.Name()};
    if (gohCountersText != nullptr) gohCountersText->SetKeyAndUpdate(CountersKey, gateName);
    if (gohDefenseText != nullptr) gohDefenseText->SetKeyAndUpdate(DefenseKey, gateName);
    if (eventText != nullptr) eventText->SetKeyAndUpdate(meta.EventDescription());
    if (gohRing != nullptr) gohRing->SetSprite(RingSprite(meta.Rarity()));
    if (killParticleHandler != nullptr) killParticleHandler->Initialize(target);
    RefreshValues();
    RefreshInformationPanels();
    if (rewardButton != nullptr) rewardButton->SetUpButton(target);
    if (gohTechPanel != nullptr) gohTechPanel->InitializeTechPanel(target);
}

void UIGoHCard::Show() {
    ::UI::UIGoHCard::Show();
    // RefreshValues does nothing while the object is inactive, so a gate bound while the screen
    // was hidden gets its values here. Without a gate, NextGoH looks for one, and if none turns up
    // SetGoHCard(nullptr) brings up the no-gate panel.
    if (CurrentGoH() != nullptr) {
        RefreshValues();
        return;
    }
    goHIndex = 0;
    NextGoH();
    if (CurrentGoH() == nullptr) SetGoHCard(nullptr);
}

void UIGoHCard::Close() {
    ::UI::UIGoHCard::Close();
    if (uiSlotCard != nullptr) uiSlotCard->Hide();
}

void UIGoHCard::NextGoH() {
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    const auto& gates = dataManager->GatesOfHell();
    const int n = static_cast<int>(gates.size());
    // Starting at 1 and stopping below n visits each other gate once and leaves out the current
    // one. With five gates and goHIndex 3 the order is 4, 0, 1, 2. With one gate or none the loop
    // does not run, so the modulo never divides by zero.
    for (int step = 1; step < n; ++step) {
        const int i = (goHIndex + step) % n;
        const GoHState state = gates[static_cast<size_t>(i)]->State();
        if (state == GoHState::open || state == GoHState::closed) {
            goHIndex = i;
            SetGoHCard(gates[static_cast<size_t>(i)]);
            return;
        }
    }
}

void UIGoHCard::PreviousGoH() {
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    const auto& gates = dataManager->GatesOfHell();
    const int n = static_cast<int>(gates.size());
    for (int step = 1; step < n; ++step) {
        // step is at most n - 1, so one addition of n is enough to wrap: from index 0 of five
        // gates, step 1 gives -1 and then 4.
        int i = goHIndex - step;
        if (i < 0) i += n;
        const GoHState state = gates[static_cast<size_t>(i)]->State();
        if (state == GoHState::created || state == GoHState::open || state == GoHState::closed) {
            goHIndex = i;
            SetGoHCard(gates[static_cast<size_t>(i)]);
            return;
        }
    }
}

void UIGoHCard::Update() {
    ::UI::UIGoHCard::Update();
    if (CurrentGoH() == nullptr || GameTurnManager::GameClockState != GameClockStates::running) return;
    RefreshValues();
    RefreshInformationPanels();
}

void UIGoHCard::RefreshValues() {
    Gameplay::Detail::GoH* gate = CurrentGoH();
    if (gate == nullptr || !Object().ActiveInHierarchy()) return;
    const GoHState state = gate->State();
    const int current = gate->CurrentPopulation();
    const int initial = gate->InitialPopulation();
    if (rewardButton != nullptr) {
        const bool show = IsClosedState(state) || current == 0;
        // UpdateState runs on each refresh while the button should show, so its label follows the
        // claim, and once more when the button has to be hidden.
        if (show != rewardButton->Object().ActiveSelf() || show) rewardButton->UpdateState();
    }
    const double x = static_cast<double>(current) / static_cast<double>(initial);
    for (int tier = 0; tier < RewardTiers; ++tier) {
        const bool earned = TierEarned(tier, x);
        if (auto* on = availableRewardIcons[static_cast<size_t>(tier)]) on->SetActive(earned);
        if (auto* off = unavailableRewardIcons[static_cast<size_t>(tier)]) off->SetActive(!earned);
    }
    if (nextAttackFill != nullptr)
        nextAttackFill->SetFillAmount(NextAttackFill(
            state, gate->HasSummonedDemons(), GameTurnManager::SecondsUntilNextTurn(), GameTurnManager::TurnDuration));
    // The time and stats below stay as they are during a preview; the reward icons and the attack
    // bar above go on updating.
    if (previewingTech) return;

    const Utility::DateTime now = GameTurnManager::CurrentDate();
    // Before the closing the bar counts down to it, afterwards to the destruction. A gate open
    // from hour 0 to hour 100 shows 0.75 at hour 25; if it is destroyed at hour 120, the bar is
    // full again at hour 100.
    const bool pastClosing = gate->TimeClose() <= now;
    const Utility::DateTime deadline = pastClosing ? gate->TimeDestroy() : gate->TimeClose();
    const Utility::DateTime from = pastClosing ? gate->TimeClose() : gate->TimeOpen();
    if (timeFill != nullptr)
        timeFill->SetFillAmount(CardQuotient((deadline - now).TotalSeconds(), (deadline - from).TotalSeconds()));
    if (timeLeftText != nullptr) {
        const auto seconds = static_cast<int64_t>((deadline - now).TotalSeconds());
        // Seconds left after the closing are stored as negative numbers to keep the two countdowns
        // apart: 5 left is 5 before the closing and -6 after it. The extra 1 gives the second
        // countdown's zero its own value, -1.
        if (shownTimeSeconds.Changed(pastClosing ? -seconds - 1 : seconds))
            timeLeftText->SetText(GameTurnManager::TimeUntilDateMsg(deadline, 2));
    }
    SetStats(gate->GoHActiveStats());
}

void UIGoHCard::SetStats(const Gameplay::GoHStats& stats) {
    Gameplay::Detail::GoH* gate = CurrentGoH();
    if (gate == nullptr) return;
    if (heatFill != nullptr) heatFill->SetFillAmount(CardQuotient(stats.Heat(), stats.HeatCap()));
    if (corruptionFill != nullptr)
        corruptionFill->SetFillAmount(CardQuotient(stats.Corruption(), stats.CorruptionCap()));
    const int current = gate->CurrentPopulation();
    const int initial = gate->InitialPopulation();
    if (populationFill != nullptr) populationFill->SetFillAmount(CardQuotient(current, initial));
    const bool showPopulation = gate->State() != GoHState::closed && current != 0;
    if (populationText != nullptr) populationText->SetActive(showPopulation);
    if (showPopulation) {
        ShowFraction(populationValueText, shownPopulation, current, initial);
    } else if (populationValueText != nullptr && shownPopulation.Changed(-1)) {
        populationValueText->SetText("");
    }

    const int military = stats.GetAverageMilitary();
    const int culture = stats.GetAverageCulture();
    // Both calls are made before either result is tested, so each remembered number is brought up
    // to date; inside a single || the second call could be skipped.
    const bool militaryChanged = shownMilitary.Changed(military);
    const bool cultureChanged = shownCulture.Changed(culture);
    if (militaryChanged && militaryText != nullptr) militaryText->SetText(std::to_string(military));
    if (cultureChanged && cultureText != nullptr) cultureText->SetText(std::to_string(culture));
    if (previewingTech) {
        const auto& active = gate->GoHActiveStats();
        if (militaryText != nullptr && military != active.GetAverageMilitary()) militaryText->SetColor(ModColor);
        if (cultureText != nullptr && culture != active.GetAverageCulture()) cultureText->SetColor(ModColor);
        return;
    }
    // The base stats are built only when a shown number changes: they copy every zone.
    if (militaryChanged || cultureChanged) {
        const Gameplay::GoHStats base(*gate);
        if (militaryText != nullptr) militaryText->SetColor(CardCompare(military, base.GetAverageMilitary()));
        if (cultureText != nullptr) cultureText->SetColor(CardCompare(culture, base.GetAverageCulture()));
    }
}

void UIGoHCard::RefreshInformationPanels() {
    Gameplay::Detail::GoH* gate = CurrentGoH();
    if (gate == nullptr) return;
    const bool closed = IsClosedState(gate->State());
    const bool selected = assignButtonPanel != nullptr && assignButtonPanel->AnySelected();
    if (selectDemonsPanel != nullptr) selectDemonsPanel->SetActive(!closed && !selected);
    if (closedGohPanel != nullptr) closedGohPanel->SetActive(closed);
}

void UIGoHCard::OnPreviewTech(const Utility::TechPreviewInfo& info) {
    Gameplay::Detail::GoH* gate = CurrentGoH();
    if (gate == nullptr) return;
    previewingTech = true;
    shownMilitary.Reset();
    shownCulture.Reset();
    SetStats(gate->PreviewTechs(info.gohTechs));
}

// With the numbers forgotten, SetStats treats both as changed and so also colours them against the
// base stats again, replacing the preview colour.
void UIGoHCard::OnPreviewCancel() {
    previewingTech = false;
    shownMilitary.Reset();
    shownCulture.Reset();
    if (Gameplay::Detail::GoH* gate = CurrentGoH()) SetStats(gate->GoHActiveStats());
}

void UIGoHCard::OnEnable() {
    ::UI::UIGoHCard::OnEnable();
    // destroying stays true after a DestroySequence, so it is cleared here for the next time the
    // card is enabled.
    destroying = false;
    Gameplay::Detail::GoH* gate = CurrentGoH();
    if (gate != nullptr && IsClosedState(gate->State())) {
        rewardClaimed = !gate->HasRewardsToCollect();
    }
    StartRoutine(LifetimeCheck());
}

Engine::Routine UIGoHCard::LifetimeCheck() {
    while (true) {
        Gameplay::Detail::GoH* gate = CurrentGoH();
        if (gate != nullptr && IsClosedState(gate->State())) LifetimeCompleted();
        co_await Engine::WaitRealSeconds{LifetimeCheckSeconds};
    }
}

// Polling can go on while DestroySequence waits for the transition; destroying keeps it from
// starting a second one.
void UIGoHCard::LifetimeCompleted() {
    Gameplay::Detail::GoH* gate = CurrentGoH();
    if (gate == nullptr || destroying || gate->HasRewardsToCollect()) return;
    destroying = true;
    StartRoutine(DestroySequence());
}

Engine::Routine UIGoHCard::DestroySequence() {
    if (screenManager != nullptr) {
        screenManager->DisplayTransition();
        co_await Engine::WaitUntil{[this] { return screenManager->TransitionCompleted(); }};
    }
    // The gate is read again after the wait, as the card may hold another one or none by then. Its
    // event is raised before the save is requested and before the card lets go of it.
    if (Gameplay::Detail::GoH* gate = CurrentGoH()) gate->RaiseOnDestroyingGoHButton();
    if (dataManager != nullptr && dataManager->FinishedLoading()) dataManager->RequestSave();
    // The finished gate is not shown again on the next visit.
    ::UI::UIGoHCard::SetGoHCard(nullptr);
    if (screenManager != nullptr) screenManager->SetHome();
}

}  // namespace UI::Gate
