// VisualLeaderboardsManager: the leaderboard screen's logic — Reload loads both boards and
// shows the first; ShowNext cycles through them. Load errors are only logged and leave the
// view empty.
//
// Component of the player card (registered in its local container under
// VisualLeaderboardsManager); main thread only. Collaborators (injected): IVisualLeaderboard,
// IBackendClient, ILogger. A reload replaces a load still under way (its answers are dropped).
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class ILogger;
}
namespace InGameData {
class IBackendClient;
}

namespace Accounts {

class IVisualLeaderboard;
class LeaderboardsManager;

class VisualLeaderboardsManager : public Engine::Component {
public:
    VisualLeaderboardsManager();
    ~VisualLeaderboardsManager() override;

    void Inject(IVisualLeaderboard* visualLeaderboard, InGameData::IBackendClient* backendClient,
                Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Reload();
    void ShowLeaderboard(int index);
    void ShowNext();

    int ShownLeaderboardIndex() const { return shownLeaderboardIndex; }
    // The current manager (none before the first reload).
    const LeaderboardsManager* Manager() const { return manager.get(); }

private:
    void Log(const std::string& message) const;

    IVisualLeaderboard* visualLeaderboard = nullptr;
    InGameData::IBackendClient* backendClient = nullptr;
    Engine::ILogger* logger = nullptr;
    std::shared_ptr<LeaderboardsManager> manager;
    int shownLeaderboardIndex = 0;
};

}  // namespace Accounts
