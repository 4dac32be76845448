/*
 * Connects a leaderboard loader to one view. Reload clears the view, creates a new
 * LeaderboardsManager and runs it; its success callback shows board 0. The loader is kept
 * afterwards because ShowLeaderboard and ShowNext read the boards from it. Inject has to come
 * before Reload, which stops after clearing the view when there is no backend client.
 */
#include "accounts/leaderboards/VisualLeaderboardsManager.h"

#include <fmt/core.h>

#include "accounts/leaderboards/IVisualLeaderboard.h"
#include "accounts/leaderboards/LeaderboardsManager.h"
#include "data/backend/IBackendClient.h"
#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"
#include "engine/core/InjectionContext.h"

namespace Accounts {

VisualLeaderboardsManager::VisualLeaderboardsManager() = default;
VisualLeaderboardsManager::~VisualLeaderboardsManager() = default;

void VisualLeaderboardsManager::Inject(IVisualLeaderboard* visualLeaderboard, InGameData::IBackendClient* backendClient,
                                       Engine::ILogger* logger) {
    this->visualLeaderboard = visualLeaderboard;
    this->backendClient = backendClient;
    this->logger = logger;
}

void VisualLeaderboardsManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &VisualLeaderboardsManager::Inject);
}

void VisualLeaderboardsManager::Log(const std::string& message) const {
    if (logger != nullptr)
        logger->Log(message);
    else
        Engine::EngineLog::Info(message);
}

void VisualLeaderboardsManager::Reload() {
    Log("Loading leaderboards...");
    if (visualLeaderboard != nullptr) visualLeaderboard->Clear();
    if (backendClient == nullptr) return;
    // Both callbacks capture a Ref and test it, because an answer may come after this component is
    // destroyed.
    Engine::Ref<VisualLeaderboardsManager> self(this);
    manager = LeaderboardsManager::Create(
        *backendClient,
        [self] {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->Log(fmt::format("Result: {}, manager: {}",
                                me->visualLeaderboard != nullptr ? me->visualLeaderboard->Describe() : "none",
                                me->manager->Describe()));
            me->ShowLeaderboard(0);
        },
        [self](const InGameData::BackendError& error) {
            if (auto* me = self.Get())
                me->Log("Error when loading leaderboards: " + fmt::format("{} {}", error.Error, error.ErrorMessage));
        });
    // Run has to follow the assignment: the success callback reads manager, which would be null or
    // the previous loader if an answer came during creation.
    manager->Run();
}

void VisualLeaderboardsManager::ShowLeaderboard(int index) {
    // Stored before the checks, so a call that draws nothing still moves the point from which
    // ShowNext continues.
    shownLeaderboardIndex = index;
    if (!manager || visualLeaderboard == nullptr) return;
    if (index < 0 || static_cast<std::size_t>(index) >= manager->Leaderboards.size()) return;
    visualLeaderboard->SetData(manager->Leaderboards[static_cast<std::size_t>(index)]);
}

void VisualLeaderboardsManager::ShowNext() {
    // The empty test also prevents a modulo by zero below. With two boards, index 0 leads to 1,
    // and 1 leads to (1 + 1) % 2 = 0.
    if (!manager || manager->Leaderboards.empty()) return;
    ShowLeaderboard((shownLeaderboardIndex + 1) % static_cast<int>(manager->Leaderboards.size()));
}

}  // namespace Accounts
