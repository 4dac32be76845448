/*
 * Registers the account objects held in `values`, the view under its interface type. Null entries
 * are skipped, so each container supplies only what its builder filled in.
 */
#include "ui/account/AccountContainer.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/leaderboards/IVisualLeaderboard.h"
#include "accounts/leaderboards/VisualLeaderboardsManager.h"

namespace UI {

void AccountContainer::SetContainer() {
    if (values.authMenu != nullptr) SetValue<Accounts::AuthMenu>(values.authMenu);
    if (values.leaderboards != nullptr) SetValue<Accounts::VisualLeaderboardsManager>(values.leaderboards);
    if (values.view != nullptr) SetValue<Accounts::IVisualLeaderboard>(values.view);
}

}  // namespace UI
