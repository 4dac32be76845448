/*
 * Loads the boards of the Boards table one after the other, each success handler calling Load with
 * the next index. Run empties the result list and starts at 0; with two boards, Load(2) finds the
 * table finished, releases the loader and calls OnSuccess. An error calls OnError instead and
 * leaves the boards loaded so far in Leaderboards.
 */
#include "accounts/leaderboards/LeaderboardsManager.h"

#include <iterator>

namespace Accounts {

std::shared_ptr<LeaderboardsManager> LeaderboardsManager::Create(
    InGameData::IBackendClient& backendClient, std::function<void()> successCallback,
    std::function<void(const InGameData::BackendError&)> errorCallback) {
    return std::make_shared<LeaderboardsManager>(backendClient, std::move(successCallback), std::move(errorCallback));
}

LeaderboardsManager::LeaderboardsManager(InGameData::IBackendClient& backendClient,
                                         std::function<void()> successCallback,
                                         std::function<void(const InGameData::BackendError&)> errorCallback)
    : OnSuccess(std::move(successCallback)), OnError(std::move(errorCallback)), backendClient(backendClient) {}

void LeaderboardsManager::Run() {
    Leaderboards.clear();
    Load(0);
}

void LeaderboardsManager::Load(std::size_t index) {
    if (index >= std::size(Boards)) {
        loader.reset();
        if (OnSuccess) OnSuccess();
        return;
    }
    // A copy per board, so only the statistic differs and commonConfig stays as the caller set it.
    LeaderboardLoaderConfig config = commonConfig;
    config.statName = Boards[index].statName;
    std::weak_ptr<LeaderboardsManager> weak = weak_from_this();
    // The member owns the loader while its answers are pending; a local pointer would let it die
    // at the end of Load, and its answers would be dropped.
    loader = LeaderboardLoader::Create(
        backendClient, config,
        [weak, index](const Leaderboard& board) {
            auto self = weak.lock();
            if (!self) return;
            Leaderboard named = board;
            named.displayName = Boards[index].displayName;
            self->Leaderboards.push_back(std::move(named));
            self->Load(index + 1);
        },
        [weak](const InGameData::BackendError& error) {
            auto self = weak.lock();
            if (!self) return;
            self->loader.reset();
            if (self->OnError) self->OnError(error);
        });
    loader->Run();
}

std::string LeaderboardsManager::Describe() const {
    std::string names;
    // The separator goes before each name but the first, giving "Weekly, All Time Score" after a
    // full run.
    for (const auto& board : Leaderboards) names += (names.empty() ? "" : ", ") + board.displayName;
    return "LeaderboardsManager(" + std::to_string(Leaderboards.size()) + " boards: " + names + ")";
}

}  // namespace Accounts
