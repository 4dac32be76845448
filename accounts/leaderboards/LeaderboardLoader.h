// LeaderboardLoader: loads one board — the top rows, then the rows around the player — and
// hands it to the success handler, or the first backend error to the error handler.
//
// Plain object; main thread only. Made through Create (shared: an answer that arrives after
// the loader is gone is dropped). The backend client outlives it. Run once.
#pragma once

#include <functional>
#include <memory>

#include "accounts/leaderboards/Leaderboard.h"
#include "accounts/leaderboards/LeaderboardLoaderConfig.h"
#include "data/backend/IBackendClient.h"

namespace Accounts {

class LeaderboardLoader : public std::enable_shared_from_this<LeaderboardLoader> {
public:
    using SuccessHandler = std::function<void(const Leaderboard&)>;
    using ErrorHandler = std::function<void(const InGameData::BackendError&)>;

    static std::shared_ptr<LeaderboardLoader> Create(InGameData::IBackendClient& backendClient,
                                                     LeaderboardLoaderConfig config, SuccessHandler successHandler,
                                                     ErrorHandler errorHandler);

    void Run();

    LeaderboardLoader(InGameData::IBackendClient& backendClient, LeaderboardLoaderConfig config,
                      SuccessHandler successHandler, ErrorHandler errorHandler);

    static LeaderboardRow RowOf(const InGameData::PlayerLeaderboardEntry& entry);

private:
    void LoadRowsAroundPlayer();
    void Fail(const InGameData::BackendError& error);

    InGameData::IBackendClient& backendClient;
    LeaderboardLoaderConfig config;
    SuccessHandler successHandler;
    ErrorHandler errorHandler;
    Leaderboard leaderboard;
};

}  // namespace Accounts
