/*
 * Sends the gate screen's actions to PlayerActions and keeps each from being started twice. The
 * public methods pack their ids into a key and a call and hand both to Run, which refuses a key
 * that is already waiting, obtains the player actions from Ready, and releases the key when the
 * answer comes. Popups raised on the way pass through PopupWatch, whose error count tells Run
 * whether a refusal still needs its own message. Answers that arrive after this object is
 * destroyed are dropped.
 */
#include "ui/gate/GateActions.h"

#include <algorithm>

#include "actions/WalletPayments.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"

namespace UI::Gate {

// Passes every popup on and counts the error popups, so an action's answer can tell whether
// its refusal has been shown already.
class GateActions::PopupWatch final : public InGameData::IUIMessageManager {
public:
    explicit PopupWatch(InGameData::IUIMessageManager& target) : target(target) {}

    int ErrorsShown() const { return errorsShown; }

    void DisplayMessage(const std::string& message, bool exitPanelActive) override {
        target.DisplayMessage(message, exitPanelActive);
    }
    void DisplayErrorMessage(const std::string& message, bool localizationMode) override {
        ++errorsShown;
        target.DisplayErrorMessage(message, localizationMode);
    }
    void DisplayInfoPopup(const std::string& title, const std::string& description) override {
        target.DisplayInfoPopup(title, description);
    }
    void LockScreenButtons() override { target.LockScreenButtons(); }
    void HideMessage() override { target.HideMessage(); }
    void DebugLog(const std::string& message, bool isError) override { target.DebugLog(message, isError); }
    void AddStackableMessage(std::string message, std::function<bool()> isFinished) override {
        target.AddStackableMessage(std::move(message), std::move(isFinished));
    }

private:
    InGameData::IUIMessageManager& target;
    int errorsShown = 0;
};

GateActions::GateActions() : alive(std::make_shared<bool>(true)) {}

// The shared flag goes away with this object, so the weak pointer held by a waiting answer expires
// and that answer returns before touching any member.
GateActions::~GateActions() {
    *alive = false;
}

void GateActions::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GateActions::Inject);
}

void GateActions::Inject(InGameData::GameDataManager* data, Economy::PlayerWallet* playerWallet,
                         Economy::EconomyManager* economyManager, InGameData::IUIMessageManager* popups) {
    dataManager = data;
    wallet = playerWallet;
    economy = economyManager;
    messages = popups;
}

// Built on first use rather than at injection, because the game data may still be loading then.
// Until everything is there it returns null and the next call tries again; once built, the same
// object is kept, with the wallet and popups it was given.
Actions::PlayerActions* GateActions::Ready() {
    if (actions != nullptr) return actions.get();
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return nullptr;
    // A wallet set directly takes precedence; otherwise payments go through an adapter over the
    // player's wallet and the economy, which is kept as a member because the actions use it by
    // reference.
    Actions::IActionWallet* paying = ownWallet;
    if (paying == nullptr && wallet != nullptr && economy != nullptr) {
        payments = std::make_unique<Actions::WalletPayments>(*wallet, *economy, *dataManager);
        paying = payments.get();
    }
    if (paying == nullptr) return nullptr;
    // Created before the actions, which receive its pointer; without a message manager that
    // pointer is null.
    if (messages != nullptr) watch = std::make_unique<PopupWatch>(*messages);
    actions = std::make_unique<Actions::PlayerActions>(*dataManager, *paying, watch.get());
    return actions.get();
}

bool GateActions::IsBusy(GateAction action, int gohId, int slotIndex) const {
    // The whole key has to match, so accelerating slot 0 does not block collecting from slot 1 or
    // the same slot number in another gate.
    return std::find(busy.begin(), busy.end(), Key{action, gohId, slotIndex}) != busy.end();
}

int64_t GateActions::AccelerateCost(const Gameplay::Detail::GoHSlot& slot) const {
    if (dataManager == nullptr || dataManager->metaObjects() == nullptr || slot.CurrentDemon() == nullptr) return 0;
    return Actions::PlayerActions::AccelerateCost(*dataManager->metaObjects(),
                                                  static_cast<int>(slot.GetDemonMinutesLeft()));
}

int64_t GateActions::Rubies() const {
    if (ownWallet != nullptr) return ownWallet->Rubies();
    return wallet != nullptr ? wallet->Ruby() : 0;
}

// True means the action was handed on, not that it succeeded; its outcome reaches done, with an
// empty refusal for success. When it returns false, done is not called.
bool GateActions::Run(Key key, const Call& call, Done done) {
    if (IsBusy(key.action, key.gohId, key.slotIndex)) return false;
    Actions::PlayerActions* player = Ready();
    if (player == nullptr) {
        Engine::EngineLog::Warning("Gate action ignored: the game has not loaded");
        return false;
    }
    // Marked before the call, because an answer given within the call itself must find the key
    // there to remove it.
    busy.push_back(key);
    // The count before the action is compared with the one at its answer: if it was 2 and is now
    // 3, an error has been shown and no second popup follows; if it is still 2, the refusal is
    // shown here.
    const int errorsBefore = watch != nullptr ? watch->ErrorsShown() : 0;
    std::weak_ptr<bool> living = alive;
    call(*player, [this, living, key, errorsBefore, done](const std::optional<Actions::ActionRefusal>& refusal) {
        // Has to come first: everything after it uses members of this object.
        if (living.expired()) return;
        // The key is released before done runs, so done may start the same action again.
        busy.erase(std::remove(busy.begin(), busy.end(), key), busy.end());
        // A refusal of the game's rules has no popup yet; the wallet's has had its one.
        if (refusal && watch != nullptr && watch->ErrorsShown() == errorsBefore) {
            ++refusalsShown;
            watch->DisplayErrorMessage(refusal->Message, refusal->IsKey);
        }
        if (done) done(refusal);
    });
    return true;
}

bool GateActions::Summon(const Gameplay::Detail::GoH& gate, int slotIndex, int demonId, Done done) {
    // The id is copied out, so the stored call does not depend on the gate reference staying
    // valid.
    const int gohId = gate.Id();
    return Run(
        {GateAction::Summon, gohId, slotIndex},
        [gohId, slotIndex, demonId](Actions::PlayerActions& player, Actions::ActionDone answer) {
            player.Summon(gohId, slotIndex, demonId, std::move(answer));
        },
        std::move(done));
}

bool GateActions::Collect(const Gameplay::Detail::GoH& gate, int slotIndex, Done done) {
    const int gohId = gate.Id();
    return Run(
        {GateAction::Collect, gohId, slotIndex},
        [gohId, slotIndex](Actions::PlayerActions& player, Actions::ActionDone answer) {
            player.Collect(gohId, slotIndex, std::move(answer));
        },
        std::move(done));
}

bool GateActions::Accelerate(const Gameplay::Detail::GoH& gate, int slotIndex, Done done) {
    const int gohId = gate.Id();
    return Run(
        {GateAction::Accelerate, gohId, slotIndex},
        [gohId, slotIndex](Actions::PlayerActions& player, Actions::ActionDone answer) {
            player.Accelerate(gohId, slotIndex, std::move(answer));
        },
        std::move(done));
}

bool GateActions::ClaimReward(const Gameplay::Detail::GoH& gate, Done done) {
    const int gohId = gate.Id();
    // The claim concerns the whole gate, so -1 stands in the slot's place and cannot match the key
    // of a real slot.
    return Run(
        {GateAction::ClaimReward, gohId, -1},
        [gohId](Actions::PlayerActions& player, Actions::ActionDone answer) {
            player.ClaimGateReward(gohId, std::move(answer));
        },
        std::move(done));
}

}  // namespace UI::Gate
