// GateActions: the gate screen's way to the player actions — summon, collect, accelerate and
// claim — with one guard per action and place: while an action on a gate's slot (or a gate's
// claim) waits for the backend, the same action there is refused at once, so a double tap can
// never pay twice. Every refusal reaches the player once: the player actions show the wallet's
// in the error popup themselves; the rest (gate closed, demon busy, nothing to claim) are shown
// here when the action answers.
//
// A component on the gate screen's object; its collaborators are injected from the main scene
// (data manager, wallet, economy manager, popups). The player actions are made on first use,
// once the data manager has loaded; before that every call is refused with a log line.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "actions/PlayerActions.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Economy {
class PlayerWallet;
class EconomyManager;
}  // namespace Economy
namespace Actions {
class WalletPayments;
}
namespace Gameplay::Detail {
class GoH;
class GoHSlot;
}  // namespace Gameplay::Detail

namespace UI::Gate {

enum class GateAction { Summon, Collect, Accelerate, ClaimReward };

class GateActions final : public Engine::Component {
public:
    using Done = std::function<void(const std::optional<Actions::ActionRefusal>& refusal)>;

    GateActions();
    ~GateActions() override;

    void Inject(InGameData::GameDataManager* dataManager, Economy::PlayerWallet* wallet,
                Economy::EconomyManager* economy, InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Pays through `wallet` instead of the game's (tests, a scene without a wallet). Call before
    // the first action.
    void UseWallet(Actions::IActionWallet* wallet) { ownWallet = wallet; }

    // Each returns false, doing nothing, while the same action on the same place is under way
    // (or before the game has loaded); `done` follows the action's answer otherwise.
    bool Summon(const Gameplay::Detail::GoH& gate, int slotIndex, int demonId, Done done = {});
    bool Collect(const Gameplay::Detail::GoH& gate, int slotIndex, Done done = {});
    bool Accelerate(const Gameplay::Detail::GoH& gate, int slotIndex, Done done = {});
    bool ClaimReward(const Gameplay::Detail::GoH& gate, Done done = {});

    bool IsBusy(GateAction action, int gohId, int slotIndex = -1) const;
    // The rubies an acceleration of the slot costs now, and the player's rubies.
    int64_t AccelerateCost(const Gameplay::Detail::GoHSlot& slot) const;
    int64_t Rubies() const;
    InGameData::GameDataManager* DataManager() const { return dataManager; }
    InGameData::IUIMessageManager* Messages() const { return messages; }
    // Refusals shown by this object (not those the wallet's answers showed).
    int RefusalsShown() const { return refusalsShown; }

private:
    struct Key {
        GateAction action;
        int gohId;
        int slotIndex;
        bool operator==(const Key&) const = default;
    };
    class PopupWatch;
    using Call = std::function<void(Actions::PlayerActions&, Actions::ActionDone)>;
    bool Run(Key key, const Call& call, Done done);
    Actions::PlayerActions* Ready();

    InGameData::GameDataManager* dataManager = nullptr;
    Economy::PlayerWallet* wallet = nullptr;
    Economy::EconomyManager* economy = nullptr;
    InGameData::IUIMessageManager* messages = nullptr;
    Actions::IActionWallet* ownWallet = nullptr;
    std::unique_ptr<PopupWatch> watch;
    std::unique_ptr<Actions::WalletPayments> payments;
    std::unique_ptr<Actions::PlayerActions> actions;
    std::vector<Key> busy;
    std::shared_ptr<bool> alive;
    int refusalsShown = 0;
};

}  // namespace UI::Gate
