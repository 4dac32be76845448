// LeaderboardsManager: loads the game's two boards in order — "score" shown as "Weekly", then
// "scoreAllTime" shown as "All Time Score" — with one common configuration; the first error
// ends the sequence.
//
// Plain object; main thread only. Made through Create (shared: answers after it is gone are
// dropped); the backend client outlives it. Run once; Leaderboards holds the boards loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/leaderboards/Leaderboard.h"
#include "accounts/leaderboards/LeaderboardLoader.h"
#include "accounts/leaderboards/LeaderboardLoaderConfig.h"

namespace Accounts {

class LeaderboardsManager : public std::enable_shared_from_this<LeaderboardsManager> {
public:
    struct Board {
        const char* statName;
        const char* displayName;
    };
    static constexpr Board Boards[] = {{"score", "Weekly"}, {"scoreAllTime", "All Time Score"}};

    static std::shared_ptr<LeaderboardsManager> Create(InGameData::IBackendClient& backendClient,
                                                       std::function<void()> successCallback,
                                                       std::function<void(const InGameData::BackendError&)> errorCallback);

    void Run();

    // "LeaderboardsManager(<n> boards: <names>)" for the logs.
    std::string Describe() const;

    std::vector<Leaderboard> Leaderboards;
    LeaderboardLoaderConfig commonConfig;
    std::function<void()> OnSuccess;
    std::function<void(const InGameData::BackendError&)> OnError;

    LeaderboardsManager(InGameData::IBackendClient& backendClient, std::function<void()> successCallback,
                        std::function<void(const InGameData::BackendError&)> errorCallback);

private:
    void Load(std::size_t index);

    InGameData::IBackendClient& backendClient;
    std::shared_ptr<LeaderboardLoader> loader;
};

}  // namespace Accounts
