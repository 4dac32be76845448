/*
 * Runs the demon controls' backend calls over one set of player actions, built on first use from
 * the injected data, wallet and economy. Run notes the calling control in a busy list, starts the
 * call and, when the answer comes, frees the control before passing the result to its callback.
 * That callback is expected to call Finished, which ends the message and reports a refusal not yet
 * on screen.
 */
#include "ui/demons/DemonScreenActions.h"

#include <algorithm>

#include "actions/WalletPayments.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIMessageManager.h"

namespace UI {

DemonScreenActions::DemonScreenActions() { busy.reserve(8); }
// Defined here, where WalletPayments is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
DemonScreenActions::~DemonScreenActions() = default;

void DemonScreenActions::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DemonScreenActions::Inject);
}

void DemonScreenActions::Inject(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet,
                                Economy::EconomyManager* economy, InGameData::IUIMessageManager* messages) {
    dataManager = data;
    playerWallet = wallet;
    economyManager = economy;
    messageManager = messages;
}

DemonScreenActions* DemonScreenActions::Find(const Engine::Component& from) {
    return from.App().Scenes().FindObjectOfType<DemonScreenActions>(true);
}

// Tries again on each call until all three dependencies are there. The payments come first because
// the actions are constructed from them.
Actions::PlayerActions* DemonScreenActions::Actions() {
    if (actions == nullptr && dataManager != nullptr && playerWallet != nullptr && economyManager != nullptr) {
        payments = std::make_unique<Actions::WalletPayments>(*playerWallet, *economyManager, *dataManager);
        actions = std::make_unique<Actions::PlayerActions>(*dataManager, *payments, messageManager);
    }
    return actions.get();
}

bool DemonScreenActions::IsBusy(const void* owner) const {
    return std::find(busy.begin(), busy.end(), owner) != busy.end();
}

void DemonScreenActions::Finished(const std::optional<Actions::ActionRefusal>& refusal) const {
    if (messageManager == nullptr) return;
    messageManager->HideMessage();
    if (!refusal) return;
    const UIMessageManager* popups = UIMessageManager::Instance();
    // A popup that is already active is left alone, so the same refusal is not shown twice.
    const bool shown = popups != nullptr && popups->errorMessagePopup != nullptr &&
                       popups->errorMessagePopup->Object().ActiveSelf();
    if (!shown) messageManager->DisplayErrorMessage(refusal->Message, refusal->IsKey);
}

// True means `done` gets an answer, even when there are no actions and it is refused on the spot.
bool DemonScreenActions::Run(const void* owner, const Call& call, Actions::ActionDone done) {
    if (IsBusy(owner)) return false;
    Actions::PlayerActions* player = Actions();
    if (player == nullptr) {
        if (done) done(Actions::ActionRefusal{"The game's wallet is not ready"});
        return true;
    }
    // Marked before the call starts, since a call that answers at once must find its owner here to
    // remove it.
    busy.push_back(owner);
    std::weak_ptr<bool> living = alive;
    call(*player, [this, living, owner, done = std::move(done)](const std::optional<Actions::ActionRefusal>& refusal) {
        // The answer can come after this component is destroyed; then neither the members nor
        // `done` may be touched.
        if (living.expired()) return;
        busy.erase(std::remove(busy.begin(), busy.end(), owner), busy.end());
        if (done) done(refusal);
    });
    return true;
}

}  // namespace UI
