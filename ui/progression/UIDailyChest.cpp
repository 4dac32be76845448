/*
 * Polls the chest every frame and passes on only the differences. Update derives the two
 * conditions, compares them and the summon count with the last shown values, and calls Show when
 * the chest changes between locked and open. A press goes through ClaimChestReward to the manager;
 * the widget does not change its own look there, as the next Update picks up the new chest state.
 */
#include "ui/progression/UIDailyChest.h"

#include "accounts/localization/LocalizationReference.h"
#include "economy/chests/DailyChestManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

void UIDailyChest::Inject(Economy::DailyChestManager* chestManager, UIMessageManager* messageManager,
                          UIScreenManager* screenManager) {
    chests = chestManager;
    messages = messageManager;
    screens = screenManager;
}

void UIDailyChest::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIDailyChest::Inject);
}

void UIDailyChest::Awake() {
    // openButton must be set before Awake, or presses are not heard.
    if (openButton != nullptr) openButton->OnSubmitted.Add(this, &UIDailyChest::ClaimChestReward);
}

void UIDailyChest::OnDestroy() {
    if (openButton != nullptr) openButton->OnSubmitted.Remove(this, &UIDailyChest::ClaimChestReward);
}

// Switches two opposite groups, so exactly one of them is visible after each call; widgets that
// are not set are passed over.
void UIDailyChest::Show(bool open) {
    for (Engine::GameObject* shown : {openChest, exclamationIcon})
        if (shown != nullptr) shown->SetActive(open);
    if (openChestText != nullptr) openChestText->Object().SetActive(open);
    for (Engine::GameObject* hidden : {lockedChest, summonIcon, chestBarOutline})
        if (hidden != nullptr) hidden->SetActive(!open);
    if (summonsCountText != nullptr) summonsCountText->Object().SetActive(!open);
}

void UIDailyChest::Update() {
    // Until the chest has loaded, the widget stays as the scene made it and the two condition
    // flags stay false.
    if (chests == nullptr || !chests->Loaded()) return;
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    const Economy::DailyChest& chest = chests->Chest();
    waitTimeCompleted = chests->IsWaitCompleted();
    summonsCompleted = chest.AreSummonsCompleted();
    const bool open = waitTimeCompleted && summonsCompleted;
    // shownOpen starts at -1, which equals neither 0 nor 1, so the first pass applies the state
    // even when the chest is locked.
    if (static_cast<int>(open) != shownOpen) {
        shownOpen = open;
        Show(open);
        if (openButton != nullptr) openButton->SetInteractable(open);
    }
    // The frame belongs on screen exactly while the wait lasts, so equal values mean it is in the
    // wrong state.
    if (frameNextRewardIn != nullptr && frameNextRewardIn->ActiveSelf() == waitTimeCompleted)
        frameNextRewardIn->SetActive(!waitTimeCompleted);
    // The -1 start forces a first write here too, even at 0 summons.
    if (chest.DemonsSummoned() != shownSummons) {
        shownSummons = chest.DemonsSummoned();
        if (progressBarFill != nullptr) progressBarFill->SetFillAmount(chest.Progress());
        if (summonsCountText != nullptr) summonsCountText->SetText(chest.ProgressText());
    }
    const double now = Engine::Time::RealtimeSinceStartup();
    // Timed on real time: a text made at 12.4 s is next checked at 13.4 s. Between those times no
    // string is built.
    if (timeUntilNextReward != nullptr && !waitTimeCompleted && now >= nextCountdown) {
        nextCountdown = now + 1;
        const std::string args[] = {chests->TimeToNextDayText()};
        const std::string text = Localization::LocalizationReference::GetString(NextRewardKey, args);
        if (timeUntilNextReward->GetText() != text) timeUntilNextReward->SetText(text);
    }
}

void UIDailyChest::ClaimChestReward() {
    // The rules are asked again at the press, because the button's state dates from the last
    // Update.
    if (chests == nullptr || !chests->CanOpen()) return;
    // The opening may finish after the widget is gone, so the callback holds a reference it can
    // test instead of a bare this.
    Engine::Ref<UIDailyChest> self(this);
    // The manager shows the backend's refusal itself; the widget only follows the chest.
    chests->OpenChest(
        [self] {
            UIDailyChest* me = self.Get();
            if (me == nullptr) return;
            if (me->messages != nullptr) me->messages->DisplayAppRatePopup(me->screens);
        },
        [](const std::string&) {});
}

}  // namespace UI
