// PlayerActions: what the game's controls do, in the order the screens make the calls — summon
// a demon into a gate slot, collect a ready demon (its gold through the wallet), accelerate a
// demon (rubies for gold), buy a tech of a summoned demon (mana), level a demon up, and claim a
// gate's reward (the reward item bought in "GO", then the claim; a reward the backend granted
// before, whose claim a lost save forgot, is marked claimed and saved again without an error). Each change the game keeps is
// followed by a save request. The screens and the headless script call these; nothing else
// repeats them.
//
// Each action first checks what the screen checks before it offers the control (the gate is
// open, the slot holds a ready demon, the tech's tier is unlocked, …) and refuses with a
// reason otherwise. An action that pays makes its change and sends the save first, then the
// payment (the backend takes requests in order), so an end of the app in between can lose a
// payment but never make one twice; what the wallet can tell at once (too few rubies or mana) is
// checked before anything changes. It finishes when the wallet answers; its `done` gets nothing
// on success, or the refusal (text, or a localization key when IsKey). Refusals of the wallet
// also go to the error popup, once, as the screens show them; a payment the backend refuses
// after the change leaves the change in place.
//
// Main thread. The data manager must have finished loading; the data manager and the wallet
// outlive the object, and answers arriving after it is destroyed are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actions/IActionWallet.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"

namespace Gameplay::Detail {
class GoHSlot;
}

namespace Actions {

struct ActionRefusal {
    std::string Message;
    bool IsKey = false;
};

using ActionDone = std::function<void(const std::optional<ActionRefusal>& refusal)>;

class PlayerActions {
public:
    static constexpr const char* GateRewardCurrency = "GO";
    static constexpr const char* NotEnoughRubies = "Not enough Rubies";
    static constexpr const char* NoManaKey = "goh_noMana";
    static constexpr const char* LevelUpErrorPrefix = "TODO: Handle demon levelup error: ";
    // Logged when the backend refuses a gate's reward it granted before (the claim is kept).
    static constexpr const char* GrantedBeforeLog = "The reward of gate {} was granted before: marked claimed";
    // A demon at this level or above has no level-up control.
    static constexpr int MaxDemonLevel = 13;

    // `messages` may be null (no popups, no input lock).
    PlayerActions(InGameData::GameDataManager& dataManager, IActionWallet& wallet,
                  InGameData::IUIMessageManager* messages);
    ~PlayerActions();
    PlayerActions(const PlayerActions&) = delete;
    PlayerActions& operator=(const PlayerActions&) = delete;

    void Summon(int gohId, int slotIndex, int demonId, ActionDone done);
    void Collect(int gohId, int slotIndex, ActionDone done);
    void Accelerate(int gohId, int slotIndex, ActionDone done);
    void BuyTech(int demonId, int techId, ActionDone done);
    void LevelUp(int demonId, ActionDone done);
    void ClaimGateReward(int gohId, ActionDone done);

    // The slot's prices as its controls show them: the gold of a collection (turns served, up to
    // the lifetime), the gold of an acceleration (minutes left), and its rubies (minutes left
    // priced by frames of minutes, rounded up).
    static int64_t GoldReward(const Gameplay::Detail::GoHSlot& slot);
    static int64_t AccelerateGoldReward(const Gameplay::Detail::GoHSlot& slot);
    static int64_t AccelerateCost(const InGameData::MetaObjects& meta, int minutesLeft);

private:
    // Finds the gate and its slot, or says why not.
    std::optional<ActionRefusal> FindSlot(int gohId, int slotIndex, Gameplay::Detail::GoH*& gate,
                                          Gameplay::Detail::GoHSlot*& slot) const;
    // The wallet's refusal: input unlocked, the error popup, then `done`.
    void Refuse(const ActionDone& done, const std::string& message, bool isKey, bool popup) const;
    // How a refused payment is reported: this text (else the wallet's message), as a key or not.
    struct WalletRefusal {
        const char* Text = nullptr;
        bool IsKey = true;
    };
    using PaymentCall = std::function<void(IActionWallet::Success, IActionWallet::Failure)>;
    // Sends the payment `payment` makes with the two answers; `done` follows the answer.
    void Pay(const ActionDone& done, WalletRefusal refusal, const PaymentCall& payment);
    void Unlock() const;

    InGameData::GameDataManager& dataManager;
    IActionWallet& wallet;
    InGameData::IUIMessageManager* messages;
    std::shared_ptr<bool> alive;
};

}  // namespace Actions
