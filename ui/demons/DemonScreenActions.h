// DemonScreenActions: the player actions the demon screens and tech panels call (level-up, tech
// purchase), made over the game's wallet and economy the first time one is asked for, with one
// guard per control: while a backend call a control started is under way, a second press of the
// same control is ignored, so a double tap never pays twice.
//
// One per UI scene (the demon screens' builder adds it to "Screens"); every demon control finds it
// with Find. Main thread. Without a data manager, wallet or economy (a scene of screens alone) it
// offers no actions: Actions() is null and every Run refuses.
#pragma once

#include <memory>
#include <string>

#include "actions/PlayerActions.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Actions {
class WalletPayments;
}
namespace Economy {
class EconomyManager;
class PlayerWallet;
}  // namespace Economy

namespace UI {

class DemonScreenActions final : public Engine::Component {
public:
    using Call = std::function<void(Actions::PlayerActions&, Actions::ActionDone)>;

    DemonScreenActions();
    ~DemonScreenActions() override;

    void Inject(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet, Economy::EconomyManager* economy,
                InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The scene's instance (inactive objects included), or null.
    static DemonScreenActions* Find(const Engine::Component& from);

    // Runs `call` for the control `owner` unless one it started is still under way. `done` gets
    // the refusal or nothing; returns false (and calls nothing) for an ignored press.
    bool Run(const void* owner, const Call& call, Actions::ActionDone done);
    bool IsBusy(const void* owner) const;
    // Ends a control's call: the input lock goes, and a refusal the player actions answered
    // without the error popup (their own checks, before any payment) shows there with its reason.
    void Finished(const std::optional<Actions::ActionRefusal>& refusal) const;

    Actions::PlayerActions* Actions();
    InGameData::GameDataManager* DataManager() const { return dataManager; }
    Economy::PlayerWallet* Wallet() const { return playerWallet; }
    InGameData::IUIMessageManager* Messages() const { return messageManager; }

private:
    InGameData::GameDataManager* dataManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    Economy::EconomyManager* economyManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    std::unique_ptr<Actions::WalletPayments> payments;
    std::unique_ptr<Actions::PlayerActions> actions;
    std::vector<const void*> busy;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace UI
