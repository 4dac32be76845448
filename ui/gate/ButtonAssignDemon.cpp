/*
 * Runs one slot of a gate from summon to payout. Initialize binds the slot, and from then on
 * Update calls Refresh each frame, which reads the slot and the gate's state and redraws whatever
 * follows from them, so actions never set the look of the occupied slot themselves. Taps and the
 * two inner buttons go to the shared GateActions, whose answers arrive through callbacks. Those
 * callbacks hold an Engine::Ref and look the button up again, because it may be gone by then. The
 * death date is kept as a fixed moment, and the countdown is derived from it.
 */
#include "ui/gate/ButtonAssignDemon.h"

#include <algorithm>
#include <cmath>

#include "actions/PlayerActions.h"
#include "audio/AudioEventEmitter.h"
#include "audio/IAudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "ui/gate/GateActions.h"
#include "ui/gate/GatePaymentPopup.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/screens/IRequestManager.h"
#include "ui/screens/UIStyle.h"
#include "ui/screens/UtilityButton.h"

namespace UI::Gate {

using Gameplay::GameTurnManager;
using Gameplay::Detail::GoHState;

namespace {
constexpr int GoldParticlesPerReward = 10;
}  // namespace

void ButtonAssignDemon::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &ButtonAssignDemon::Inject);
}

void ButtonAssignDemon::Inject(Audio::IAudioManager* audio, IRequestManager* requests,
                               InGameData::GameDataManager* data) {
    UIButtonBase::Inject(audio);
    requestManager = requests;
    dataManager = data;
}

void ButtonAssignDemon::Awake() {
    UIButtonBase::Awake();
    // The inner buttons are wired once here; their handlers look up the current slot at each
    // press, so a later Initialize needs no new wiring.
    if (accelerateDemonButton != nullptr) accelerateDemonButton->OnSubmitted.Add([this] { AccelerateDemon(); });
    if (collectButton != nullptr) collectButton->OnSubmitted.Add([this] { CollectDemonReward(); });
}

// Null when no gate is bound or the index lies outside the gate's slot list, so callers test the
// result before using the slot or targetGoH.
Gameplay::Detail::GoHSlot* ButtonAssignDemon::Slot() const {
    if (targetGoH == nullptr || slotIndex < 0) return nullptr;
    const auto& slots = targetGoH->SlotList();
    return static_cast<size_t>(slotIndex) < slots.size() ? slots[static_cast<size_t>(slotIndex)] : nullptr;
}

void ButtonAssignDemon::Initialize(Gameplay::Detail::GoH* gate, int goHSlotIndex, InGameData::DemonCardData* cards) {
    targetGoH = gate;
    slotIndex = goHSlotIndex;
    demonCardsData = cards;
    // Refresh sets the date only for a demon that arrives after the first look, so one already in
    // the slot needs it set here.
    if (auto* slot = Slot(); slot != nullptr && slot->CurrentDemon() != nullptr) SetDeathDate();
    initialized = true;
    // Makes the next Refresh redraw the picture and drop the cached numbers even if the new slot
    // holds the same demon pointer as the old one.
    looked = false;
    rarity = gate != nullptr ? gate->MetaData().Rarity() : 0;
    ShowFrame();
    Refresh();
}

void ButtonAssignDemon::SetDeathDate() {
    const auto* slot = Slot();
    if (slot == nullptr) return;
    // Minutes left plus the rest of the running turn, added to the current time: 90 minutes left
    // and 20 seconds to the next turn put the date 90 minutes and 20 seconds ahead. Being a fixed
    // moment, it lets the countdown run smoothly between turns.
    demonDeathDate = GameTurnManager::CurrentDate()
                         .AddMinutes(slot->GetDemonMinutesLeft())
                         .AddSeconds(GameTurnManager::SecondsUntilNextTurn());
    shownSeconds.Reset();
}

void ButtonAssignDemon::SetSelected(bool value) {
    const bool was = selected;
    selected = value;
    // Only the change from unselected to selected roars, so selecting the same slot again stays
    // silent.
    if (selected && !was) PlayRoar();
    ShowFrame();
}

void ButtonAssignDemon::ShowFrame() {
    if (frameImage != nullptr) frameImage->SetSprite(selected ? SelectedFrameSprite : SlotFrameSprite(rarity));
}

void ButtonAssignDemon::PlayRoar() {
    if (audioManager != nullptr && roarSound != nullptr)
        audioManager->PlayEvent(roarSound, Audio::AudioChannelType::SFX);
}

void ButtonAssignDemon::Update() {
    if (initialized) Refresh();
}

void ButtonAssignDemon::Refresh() {
    const auto* slot = Slot();
    if (slot == nullptr) return;
    const GoHState state = targetGoH->State();
    const bool open = state == GoHState::open;
    const auto* demon = slot->CurrentDemon();
    const bool summoned = demon != nullptr;
    // A closed gate makes its remaining demons ready too, even those whose service has not run
    // out.
    const bool ready = summoned && (slot->Ready() || state == GoHState::closed);
    // An emptied slot loses its selection before ShowFrame below, so the rarity frame returns in
    // the same pass.
    if (!summoned) selected = false;

    // The picture and the cached values are renewed only on the first look or when another demon,
    // or none, is in the slot; other frames skip this work.
    if (!looked || summoned != showsDemon || demon != shownDemon) {
        // On the first look Initialize has already set the date, so it is computed here only for a
        // demon that came later.
        if (summoned && looked) SetDeathDate();
        const Gameplay::DemonCard* card =
            summoned && demonCardsData != nullptr ? demonCardsData->GetCard(demon->DemonId()) : nullptr;
        if (demonImage != nullptr) demonImage->SetSprite(summoned ? DemonPicture(card, demon->DemonId()) : BaseSprite);
        shownDemon = demon;
        shownDestruction.Reset();
        shownCorruption.Reset();
        shownSeconds.Reset();
    }
    looked = true;
    showsDemon = summoned;
    showsReady = ready;
    showsClosed = IsClosedState(state);

    if (statsRow != nullptr) statsRow->SetActive(summoned);
    ShowFrame();
    if (readyGlow != nullptr) readyGlow->SetActive(ready);
    if (closedCover != nullptr) closedCover->SetActive(showsClosed && !summoned);
    // Accelerate and collect exclude each other: the first needs a demon that is not ready, the
    // second one that is.
    const bool canAccelerate = summoned && !ready && open;
    if (accelerateDemonButton != nullptr) accelerateDemonButton->Object().SetActive(canAccelerate);
    if (collectButton != nullptr) collectButton->Object().SetActive(ready);
    // The slot itself takes taps only while the gate is open (a summon, or the slot card).
    SetInteractable(open);

    if (!summoned) {
        // The marks -1 for an empty slot and -2 for a ready demon cannot be mistaken for a time,
        // since the seconds below are held at 0 or more. Each state therefore clears the text
        // once, not every frame.
        if (summoningDurationText != nullptr && shownSeconds.Changed(-1)) summoningDurationText->SetText("");
        return;
    }
    if (summoningDurationText != nullptr) {
        const double left =
            ready ? 0.0 : std::max(0.0, (demonDeathDate - GameTurnManager::CurrentDate()).TotalSeconds());
        // Dropping the fraction keeps the text from being rebuilt every frame: 59.9 and 59.2
        // seconds both count as 59, and the text changes when 58 is reached.
        const auto seconds = static_cast<int64_t>(left);
        if (shownSeconds.Changed(ready ? -2 : seconds))
            summoningDurationText->SetText(ready ? "" : GameTurnManager::TimeUntilDateMsg(demonDeathDate, 2));
    }
    ShowPlainNumber(demonDestructionText, shownDestruction, slot->DemonActiveStats().DestructionA());
    ShowPlainNumber(demonCorruptionText, shownCorruption, slot->DemonActiveStats().CorruptionA());
    if (canAccelerate && actions != nullptr) {
        const int64_t cost = actions->AccelerateCost(*slot);
        ShowPlainNumber(accelerateCostText, shownCost, cost);
        // A price the rubies do not cover reads red before the tap (the tap still says why).
        if (accelerateCostText != nullptr)
            accelerateCostText->SetColor(actions->Rubies() < cost ? Style::Negative : Style::TextOnDark);
    }
    if (ready) ShowPlainNumber(collectGoldText, shownGold, Actions::PlayerActions::GoldReward(*slot));
}

void ButtonAssignDemon::OnSubmit() {
    auto* slot = Slot();
    if (slot == nullptr) return;
    // An occupied slot only reports its index; selecting it is left to whoever listens to the
    // event.
    if (slot->CurrentDemon() != nullptr) {
        OnSlotSelected.Raise(slotIndex);
        return;
    }
    if (requestManager == nullptr || targetGoH->State() != GoHState::open) return;
    const auto& meta = slot->MetaSlot();
    // The player may take any time to choose, and the screen can go away meanwhile; the Ref then
    // yields null and the answer is dropped.
    Engine::Ref<ButtonAssignDemon> self(this);
    requestManager->MakeRequest<Gameplay::DemonCard>(
        [self](Gameplay::DemonCard* card) {
            if (auto* me = self.Get()) me->OnDemonRequestCompleted(card);
        },
        RequestParameters(meta.bannedDemonIds(), meta.MinDemonLevel(), meta.MaxDemonLevel(), true));
}

void ButtonAssignDemon::OnDemonRequestCompleted(Gameplay::DemonCard* targetDemon) {
    // The slot is checked again because the binding may have changed while the selection was open.
    if (targetDemon == nullptr || targetDemon->TargetDemon == nullptr || actions == nullptr || Slot() == nullptr)
        return;
    Engine::Ref<ButtonAssignDemon> self(this);
    actions->Summon(*targetGoH, slotIndex, targetDemon->DemonId(),
                    [self](const std::optional<Actions::ActionRefusal>& refusal) {
                        auto* me = self.Get();
                        // After a refusal nothing here changes; the date, selection and sounds
                        // follow only a summon that went through.
                        if (me == nullptr || refusal) return;
                        me->SetDeathDate();
                        me->OnSlotSelected.Raise(me->slotIndex);
                        if (me->audioManager != nullptr && me->summonSound != nullptr)
                            me->audioManager->PlayEvent(me->summonSound, Audio::AudioChannelType::SFX);
                        me->PlayRoar();
                    });
}

void ButtonAssignDemon::AccelerateDemon() {
    auto* slot = Slot();
    if (slot == nullptr || slot->CurrentDemon() == nullptr || actions == nullptr) return;
    // Asked before the popup opens, so the player is not questioned about a payment while the same
    // action still waits for its answer.
    if (actions->IsBusy(GateAction::Accelerate, targetGoH->Id(), slotIndex)) return;
    const int64_t cost = actions->AccelerateCost(*slot);
    // The reward is worked out now and carried through both callbacks, so the popup and the gold
    // effect show the same amount.
    const int64_t gold = Actions::PlayerActions::AccelerateGoldReward(*slot);
    Engine::Ref<ButtonAssignDemon> self(this);
    auto accelerate = [self, gold] {
        auto* me = self.Get();
        // With a popup this runs only after the player's answer, so the button and its slot are
        // looked up anew.
        if (me == nullptr || me->Slot() == nullptr) return;
        me->actions->Accelerate(*me->targetGoH, me->slotIndex,
                                [self, gold](const std::optional<Actions::ActionRefusal>& refusal) {
                                    if (auto* after = self.Get(); after != nullptr && !refusal) after->EmitGold(gold);
                                });
    };
    if (paymentPopup != nullptr) {
        paymentPopup->Ask(cost, gold, accelerate);
    } else {
        accelerate();
    }
}

void ButtonAssignDemon::CollectDemonReward() {
    auto* slot = Slot();
    if (slot == nullptr || slot->CurrentDemon() == nullptr || actions == nullptr) return;
    // Counted before the slot is emptied.
    const int64_t gold = Actions::PlayerActions::GoldReward(*slot);
    Engine::Ref<ButtonAssignDemon> self(this);
    actions->Collect(*targetGoH, slotIndex, [self, gold](const std::optional<Actions::ActionRefusal>& refusal) {
        if (auto* me = self.Get(); me != nullptr && !refusal) me->EmitGold(gold);
    });
}

// Shows the reward only; no balance changes here. The particle count stays fixed at ten whatever
// the amount, which is passed along separately. Without a positive reward or a currencies panel
// there is nothing to play, and without a demon picture the particles start from the default
// position.
void ButtonAssignDemon::EmitGold(int64_t gold) {
    if (gold <= 0) return;
    auto* panel = App().Scenes().FindObjectOfType<CurrenciesPanel>();
    if (panel == nullptr) return;
    auto& effect = BuildRewardEffect(Object().Root(), panel, 64);
    const Engine::UI::Vec2 start =
        demonImage != nullptr ? Engine::UI::RectOf(demonImage->Object()).WorldRect().Center() : Engine::UI::Vec2{};
    effect.EmitGoldParticles(GoldParticlesPerReward, start, panel->goldPosition, static_cast<int>(gold));
}

}  // namespace UI::Gate
