// AccountContainer: the local container of the account screens — the account menu (AuthMenu)
// for every screen under it (settings, leaderboards, the nickname panel), and on the
// leaderboards screen its board logic and view. Only the values set are registered; the rest
// falls back to the containers above. Main thread only; the values outlive the container.
#pragma once

#include "engine/core/WaspContainer.h"

namespace Accounts {
class AuthMenu;
class IVisualLeaderboard;
class VisualLeaderboardsManager;
}  // namespace Accounts

namespace UI {

class AccountContainer final : public Engine::WaspContainer {
public:
    struct Values {
        Accounts::AuthMenu* authMenu = nullptr;
        Accounts::VisualLeaderboardsManager* leaderboards = nullptr;
        Accounts::IVisualLeaderboard* view = nullptr;
    };

    explicit AccountContainer(Values values) : values(values) {}

protected:
    void SetContainer() override;

private:
    Values values;
};

}  // namespace UI
