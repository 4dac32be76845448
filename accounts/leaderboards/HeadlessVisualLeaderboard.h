// HeadlessVisualLeaderboard: the board view of a game without screens — it keeps the rows it
// would draw: one row per top row, in order, and the fixed row of the player (the one row
// around the player; a board with another count is shown anyway, with a warning).
//
// Component under the player card (registered in its local container under
// IVisualLeaderboard); main thread only.
#pragma once

#include <optional>
#include <vector>

#include "accounts/leaderboards/IVisualLeaderboard.h"
#include "accounts/leaderboards/VisualLeaderboardRow.h"
#include "engine/core/Component.h"

namespace Accounts {

class HeadlessVisualLeaderboard final : public Engine::Component, public IVisualLeaderboard {
public:
    static constexpr const char* RowsAroundPlayerWarning =
        "Warning: This Visual Leaderboard works with exactly 1 row around player.";

    void SetData(const Leaderboard& leaderboard) override;
    void Clear() override;
    std::string Describe() const override;

    const std::vector<VisualLeaderboardRow>& Rows() const { return rows; }
    const std::optional<VisualLeaderboardRow>& PlayerRow() const { return playerRow; }
    // The display name of the board shown; empty when cleared.
    const std::string& Title() const { return title; }

private:
    std::vector<VisualLeaderboardRow> rows;
    std::optional<VisualLeaderboardRow> playerRow;
    std::string title;
};

}  // namespace Accounts
