/*
 * Fetches a board with two chained backend calls that fill one Leaderboard member. Run asks for
 * the top rows, its answer starts LoadRowsAroundPlayer, and that answer passes the finished board
 * to the success handler. A failure of either call goes through Fail and ends the chain, so a
 * half-filled board is not handed out. The caller has to keep the shared pointer from Create until
 * a handler has run, because the pending calls hold only weak references.
 */
#include "accounts/leaderboards/LeaderboardLoader.h"

namespace Accounts {

std::shared_ptr<LeaderboardLoader> LeaderboardLoader::Create(InGameData::IBackendClient& backendClient,
                                                             LeaderboardLoaderConfig config,
                                                             SuccessHandler successHandler,
                                                             ErrorHandler errorHandler) {
    // Shared ownership is required, not a convenience: weak_from_this yields an empty pointer for
    // an object no shared_ptr owns, and both answers would then be dropped.
    return std::make_shared<LeaderboardLoader>(backendClient, std::move(config), std::move(successHandler),
                                               std::move(errorHandler));
}

LeaderboardLoader::LeaderboardLoader(InGameData::IBackendClient& backendClient, LeaderboardLoaderConfig config,
                                     SuccessHandler successHandler, ErrorHandler errorHandler)
    : backendClient(backendClient),
      config(std::move(config)),
      successHandler(std::move(successHandler)),
      errorHandler(std::move(errorHandler)) {}

LeaderboardRow LeaderboardLoader::RowOf(const InGameData::PlayerLeaderboardEntry& entry) {
    return LeaderboardRow{entry.Position, entry.DisplayName, entry.StatValue};
}

void LeaderboardLoader::Run() {
    InGameData::GetLeaderboardRequest request;
    request.StatisticName = config.statName;
    request.MaxResultsCount = config.topRowsCount;
    request.StartPosition = config.topRowsStartingPosition;
    request.Version = config.statVersion;
    std::weak_ptr<LeaderboardLoader> weak = weak_from_this();
    backendClient.GetLeaderboard(
        request,
        [weak](const InGameData::GetLeaderboardResult& result) {
            auto self = weak.lock();
            if (!self) return;
            // Starts from an empty board, so rows left from an earlier answer cannot mix with
            // these. The display name stays empty here; the loader's config has none to give.
            self->leaderboard = Leaderboard{};
            self->leaderboard.statName = self->config.statName;
            self->leaderboard.version = self->config.statVersion;
            for (const auto& entry : result.Leaderboard) self->leaderboard.topRows.push_back(RowOf(entry));
            self->LoadRowsAroundPlayer();
        },
        [weak](const InGameData::BackendError& error) {
            if (auto self = weak.lock()) self->Fail(error);
        });
}

void LeaderboardLoader::LoadRowsAroundPlayer() {
    InGameData::GetLeaderboardAroundPlayerRequest request;
    request.StatisticName = config.statName;
    request.MaxResultsCount = config.rowsAroundPlayerCount;
    request.Version = config.statVersion;
    std::weak_ptr<LeaderboardLoader> weak = weak_from_this();
    backendClient.GetLeaderboardAroundPlayer(
        request,
        [weak](const InGameData::GetLeaderboardAroundPlayerResult& result) {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& entry : result.Leaderboard) self->leaderboard.rowsAroundPlayer.push_back(RowOf(entry));
            // The handler may release the last outside reference to this loader, as
            // LeaderboardsManager does when it moves on to the next board. The local self keeps
            // the loader, its handler and the board passed by reference alive until the call
            // returns.
            if (self->successHandler) self->successHandler(self->leaderboard);
        },
        [weak](const InGameData::BackendError& error) {
            if (auto self = weak.lock()) self->Fail(error);
        });
}

void LeaderboardLoader::Fail(const InGameData::BackendError& error) {
    if (errorHandler) errorHandler(error);
}

}  // namespace Accounts
