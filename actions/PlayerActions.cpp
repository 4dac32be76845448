/*
 * Carries out the player's actions on gates and demons: each looks up its objects and refuses what
 * the rules forbid before anything changes. Collect, Accelerate, BuyTech and ClaimGateReward then
 * change the game state, request the save and hand the payment to Pay, in that order. Pay ties the
 * wallet's answer to the unlocking of the screen and to `done`, which may thus run after the
 * action itself has returned. Summon has no payment, and LevelUp leaves both the change and the
 * payment to the wallet.
 */
#include "actions/PlayerActions.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/core/EngineLog.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/techs/TechCard.h"

namespace Actions {

namespace {

using Gameplay::Detail::GoHState;

ActionRefusal NotOpen(const Gameplay::Detail::GoH& gate) {
    return {fmt::format("Gate {} is {}, not open", gate.Id(), Gameplay::Detail::GoHStateName(gate.State()))};
}

// No refusal means success. `done` may be empty, for a caller that does not want the result.
void Finish(const ActionDone& done, std::optional<ActionRefusal> refusal = std::nullopt) {
    if (done) done(refusal);
}

}  // namespace

PlayerActions::PlayerActions(InGameData::GameDataManager& dataManager, IActionWallet& wallet,
                             InGameData::IUIMessageManager* messages)
    : dataManager(dataManager), wallet(wallet), messages(messages), alive(std::make_shared<bool>(true)) {}

// Callbacks that use this object hold a weak_ptr to `alive`; it expires when the object is gone,
// and they then return without touching it.
PlayerActions::~PlayerActions() {
    *alive = false;
}

// A turn counts as one minute of service, and turns past the demon's lifetime earn nothing. With a
// base reward of 1.5 and a lifetime of 60, 45 turns give 67.5, rounded up to 68, and 70 turns give
// 90.
int64_t PlayerActions::GoldReward(const Gameplay::Detail::GoHSlot& slot) {
    const auto* demon = slot.CurrentDemon();
    if (demon == nullptr) return 0;
    const int served = std::min(slot.TurnsSinceSummon(), demon->LifeTimeInMinutes());
    return static_cast<int64_t>(std::ceil(demon->BaseGoldReward() * served));
}

// Counts the minutes still to serve, where GoldReward counts those served. An empty slot gives 0
// in both.
int64_t PlayerActions::AccelerateGoldReward(const Gameplay::Detail::GoHSlot& slot) {
    const auto* demon = slot.CurrentDemon();
    if (demon == nullptr) return 0;
    return static_cast<int64_t>(std::ceil(slot.GetDemonMinutesLeft() * static_cast<float>(demon->BaseGoldReward())));
}

// Adds up the minutes band by band, each at its own rate. With thresholds 10 and 60 and rates 2
// and 1, 25 minutes cost 10 * 2 + 15 * 1 = 35. The thresholds must rise. Minutes past the last one
// add nothing, so 90 costs 70, the same as 60.
int64_t PlayerActions::AccelerateCost(const InGameData::MetaObjects& meta, int minutes) {
    const auto& thresholds = meta.timeFrames();
    const auto& rates = meta.multipliersByFrame();
    double sum = 0;
    int previous = 0;
    for (size_t i = 0; i < thresholds.size() && i < rates.size(); ++i) {
        if (thresholds[i] >= minutes) {
            sum += rates[i] * (minutes - previous);
            break;
        }
        sum += rates[i] * (thresholds[i] - previous);
        previous = thresholds[i];
    }
    return static_cast<int64_t>(std::ceil(sum));
}

// On a refusal `slot` is left as the caller set it, so the pointers may be used only when nothing
// is returned.
std::optional<ActionRefusal> PlayerActions::FindSlot(int gohId, int slotIndex, Gameplay::Detail::GoH*& gate,
                                                     Gameplay::Detail::GoHSlot*& slot) const {
    gate = dataManager.GetGoH(gohId);
    if (gate == nullptr) return ActionRefusal{fmt::format("Gate {} does not exist", gohId)};
    const auto& slots = gate->SlotList();
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots.size())
        return ActionRefusal{fmt::format("Gate {} has no slot {}", gohId, slotIndex)};
    slot = slots[static_cast<size_t>(slotIndex)];
    return std::nullopt;
}

void PlayerActions::Unlock() const {
    if (messages != nullptr) messages->HideMessage();
}

// The unlock comes first because HideMessage after the popup could take the popup away too; `done`
// runs last, when the screen is settled. `isKey` tells whether `message` is a localization key or
// finished text.
void PlayerActions::Refuse(const ActionDone& done, const std::string& message, bool isKey, bool popup) const {
    Unlock();
    if (popup && messages != nullptr) messages->DisplayErrorMessage(message, isKey);
    Finish(done, ActionRefusal{message, isKey});
}

// Calls `done` before it returns, as no wallet is involved. The save is requested only after
// AssignDemon has succeeded.
void PlayerActions::Summon(int gohId, int slotIndex, int demonId, ActionDone done) {
    Gameplay::Detail::GoH* gate = nullptr;
    Gameplay::Detail::GoHSlot* slot = nullptr;
    if (auto refusal = FindSlot(gohId, slotIndex, gate, slot)) return Finish(done, refusal);
    auto* demon = dataManager.FindDemon(demonId);
    if (demon == nullptr) return Finish(done, ActionRefusal{fmt::format("Demon {} does not exist", demonId)});
    if (gate->State() != GoHState::open) return Finish(done, NotOpen(*gate));
    // The selection screen offers only demons that no gate holds.
    if (const auto* serving = dataManager.GetGoHAssignedToDemon(*demon))
        return Finish(done, ActionRefusal{fmt::format("Demon {} already serves in gate {}", demonId, serving->Id())});
    // The slot's own reason, as the selection screen shows it, rather than the bare failure.
    if (auto reason = slot->InvalidDemonReason(*demon)) return Finish(done, ActionRefusal{*reason});
    const auto assigned = slot->AssignDemon(demon);
    if (!assigned) return Finish(done, ActionRefusal{assigned.Error().Message});
    dataManager.RequestSave();
    Finish(done);
}

// Also takes a demon out of a closed gate before its service is over; GoldReward then pays just
// the turns served, for example 20 of 60.
void PlayerActions::Collect(int gohId, int slotIndex, ActionDone done) {
    Gameplay::Detail::GoH* gate = nullptr;
    Gameplay::Detail::GoHSlot* slot = nullptr;
    if (auto refusal = FindSlot(gohId, slotIndex, gate, slot)) return Finish(done, refusal);
    const auto* demon = slot->CurrentDemon();
    if (demon == nullptr)
        return Finish(done, ActionRefusal{fmt::format("Slot {} of gate {} is empty", slotIndex, gohId)});
    // The collect control appears once the service is over, or when the gate has closed.
    if (!slot->Ready() && gate->State() != GoHState::closed)
        return Finish(done,
                      ActionRefusal{fmt::format("Demon {} not ready ({} of {} turns served)", demon->DemonId(),
                                                slot->TurnsSinceSummon(), static_cast<int>(slot->LifeTimeInTurns()))});
    if (messages != nullptr) messages->LockScreenButtons();
    // Computed before the slot is emptied.
    const int64_t gold = GoldReward(*slot);
    // The save that frees the slot goes out before the payment (the backend takes requests in
    // order): an end in between loses the gold, it never pays a demon twice.
    slot->UnsummonDemon();
    dataManager.RequestSave();
    gate->DemonReadyClaimed();
    Pay(done, WalletRefusal{}, [&](IActionWallet::Success paid, IActionWallet::Failure refused) {
        wallet.AddGold(gold, std::move(paid), std::move(refused));
    });
}

void PlayerActions::Accelerate(int gohId, int slotIndex, ActionDone done) {
    Gameplay::Detail::GoH* gate = nullptr;
    Gameplay::Detail::GoHSlot* slot = nullptr;
    if (auto refusal = FindSlot(gohId, slotIndex, gate, slot)) return Finish(done, refusal);
    if (gate->State() != GoHState::open) return Finish(done, NotOpen(*gate));
    if (slot->CurrentDemon() == nullptr)
        return Finish(done, ActionRefusal{fmt::format("Slot {} of gate {} is empty", slotIndex, gohId)});
    // Cost and gold both depend on the minutes left, so they are taken before the slot is
    // accelerated. The cast drops the fraction: 12.7 minutes are priced as 12, while the gold is
    // worked out from 12.7.
    const int64_t cost = AccelerateCost(*dataManager.metaObjects(), static_cast<int>(slot->GetDemonMinutesLeft()));
    const int64_t gold = AccelerateGoldReward(*slot);
    if (messages != nullptr) messages->LockScreenButtons();
    // Tested before the demon is accelerated, because that change is saved ahead of the payment
    // and Pay does not take it back.
    if (wallet.Rubies() < cost) return Refuse(done, NotEnoughRubies, true, true);
    const auto accelerated = gate->AccelerateDemonInSlot(slotIndex);
    if (!accelerated) {
        // The buttons are locked by now, and no payment follows that would release them.
        Unlock();
        return Finish(done, ActionRefusal{accelerated.Error().Message});
    }
    dataManager.RequestSave();
    Pay(done, WalletRefusal{}, [&](IActionWallet::Success paid, IActionWallet::Failure refused) {
        wallet.SpendRubiesForGold(cost, gold, std::move(paid), std::move(refused));
    });
}

void PlayerActions::BuyTech(int demonId, int techId, ActionDone done) {
    auto* demon = dataManager.FindDemon(demonId);
    if (demon == nullptr) return Finish(done, ActionRefusal{fmt::format("Demon {} does not exist", demonId)});
    auto* gate = dataManager.GetGoHAssignedToDemon(*demon);
    if (gate == nullptr) return Finish(done, ActionRefusal{fmt::format("Demon {} is not summoned", demonId)});
    if (gate->State() != GoHState::open) return Finish(done, NotOpen(*gate));
    Gameplay::TechCard* card = nullptr;
    for (auto* candidate : dataManager.playerObjects()->TechCards())
        if (candidate->TechId() == techId) card = candidate;
    if (card == nullptr) return Finish(done, ActionRefusal{fmt::format("Tech {} has no card", techId)});
    // Techs are offered only while the demon is still fighting.
    for (const auto* slot : gate->SlotList())
        if (slot->CurrentDemon() == demon && slot->Ready())
            return Finish(done, ActionRefusal{fmt::format("Demon {} has finished its service", demonId)});
    auto& tree = demon->TechTree();
    switch (tree.GetTechSlotState(*card)) {
        case Gameplay::Detail::TechSlotState::used:
            return Finish(done, ActionRefusal{fmt::format("Tech {} already used in this summon", techId)});
        case Gameplay::Detail::TechSlotState::unavailable:
            return Finish(done, ActionRefusal{fmt::format("Tech {} is in a locked tier", techId)});
        case Gameplay::Detail::TechSlotState::available:
            break;
    }
    // From here on a message is on the screen, so both ways out lead to Unlock: Refuse calls it at
    // once, Pay when the wallet answers.
    if (messages != nullptr) messages->DisplayMessage("msg_procAdquisition", false);
    if (wallet.Mana() < card->TechCost()) return Refuse(done, NoManaKey, true, true);
    demon->TechTree().ApplyTech(*card, gate, dataManager.DemonCardsData().GetCard(*demon));
    dataManager.RequestSave();
    // The fixed key replaces whatever reason the wallet gives.
    Pay(done, WalletRefusal{NoManaKey}, [&](IActionWallet::Success paid, IActionWallet::Failure refused) {
        wallet.SpendMana(card->TechCost(), std::move(paid), std::move(refused));
    });
}

void PlayerActions::LevelUp(int demonId, ActionDone done) {
    auto* demon = dataManager.FindDemon(demonId);
    if (demon == nullptr) return Finish(done, ActionRefusal{fmt::format("Demon {} does not exist", demonId)});
    const int level = demon->Level();
    // Levels stop one below LevelCap: with a cap of 10, level 8 can rise and level 9 cannot,
    // unless MaxDemonLevel ends it sooner.
    if (level >= MaxDemonLevel || level >= demon->MetaData().LevelCap() - 1)
        return Finish(done, ActionRefusal{fmt::format("Demon {} is at its last level ({})", demonId, level)});
    // The success callback uses only `done`, so it needs no check and reports even after this
    // object is gone; the failure callback calls Refuse and must check first.
    std::weak_ptr<bool> living = alive;
    // The event hub requests the save that follows a level-up.
    wallet.LevelUpDemon(
        *demon, [done] { Finish(done); },
        [this, living, done](const std::string& message) {
            if (living.expired()) return;
            Refuse(done, LevelUpErrorPrefix + message, false, true);
        });
}

void PlayerActions::ClaimGateReward(int gohId, ActionDone done) {
    auto* gate = dataManager.GetGoH(gohId);
    if (gate == nullptr) return Finish(done, ActionRefusal{fmt::format("Gate {} does not exist", gohId)});
    const GoHState state = gate->State();
    // The claim button shows once the gate has closed or its population is gone.
    if (state != GoHState::closed && state != GoHState::destroyed && gate->CurrentPopulation() != 0)
        return Finish(done,
                      ActionRefusal{fmt::format("Gate {} is {}: no reward to claim yet", gohId, Gameplay::Detail::GoHStateName(state))});
    if (gate->RewardClaimed())
        return Finish(done, ActionRefusal{fmt::format("Reward of gate {} already claimed", gohId)});
    // Copied before the gate is marked as claimed, so the purchase uses the reward as it stood
    // then.
    const std::string reward = gate->CurrentReward();
    if (reward.empty()) return Finish(done, ActionRefusal{fmt::format("Gate {} earned no reward", gohId)});
    if (messages != nullptr) messages->LockScreenButtons();
    // Claimed and saved before the purchase, so the reward can never be bought twice.
    gate->SetRewardClaimed();
    dataManager.RequestSave();
    std::weak_ptr<bool> living = alive;
    // The backend granted this reward before and the save that marked it was lost: the claim
    // stands, saved again, and the player sees no error.
    auto grantedBefore = [this, living, done, gohId] {
        if (living.expired()) return;
        // The answer may come later, so the gate is looked up again by its id and no pointer is
        // kept. The save is requested whether or not the mark had to be set again.
        if (auto* claimed = dataManager.GetGoH(gohId); claimed != nullptr && !claimed->RewardClaimed())
            claimed->SetRewardClaimed();
        dataManager.RequestSave();
        Engine::EngineLog::Info(fmt::format(fmt::runtime(GrantedBeforeLog), gohId));
        Unlock();
        Finish(done);
    };
    // With no fixed text, the player sees the wallet's own message, passed on as finished text and
    // not as a key.
    Pay(done, WalletRefusal{nullptr, false}, [&](IActionWallet::Success paid, IActionWallet::Failure refused) {
        wallet.BuyRewardItem(reward, GateRewardCurrency, std::move(paid), grantedBefore, std::move(refused));
    });
}

// Calls `payment` before it returns, so the lambdas passed in may capture the caller's locals by
// reference. The two callbacks it hands over may run later and therefore hold copies. A refusal is
// reported with a popup, but the state changed before the payment stays changed.
void PlayerActions::Pay(const ActionDone& done, WalletRefusal refusal, const PaymentCall& payment) {
    std::weak_ptr<bool> living = alive;
    payment(
        [this, living, done] {
            // Once this object is gone, `done` is not called either.
            if (living.expired()) return;
            Unlock();
            Finish(done);
        },
        [this, living, done, refusal](const std::string& message) {
            if (living.expired()) return;
            Refuse(done, refusal.Text != nullptr ? refusal.Text : message, refusal.IsKey, true);
        });
}

}  // namespace Actions
