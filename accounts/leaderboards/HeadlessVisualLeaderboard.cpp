/*
 * Copies a board into row objects that can be read back through the accessors, with nothing drawn.
 * SetData starts from Clear, so a board without a player row does not keep the previous board's.
 */
#include "accounts/leaderboards/HeadlessVisualLeaderboard.h"

#include "engine/core/EngineLog.h"

namespace Accounts {

void HeadlessVisualLeaderboard::SetData(const Leaderboard& leaderboard) {
    Clear();
    title = leaderboard.displayName;
    for (const LeaderboardRow& row : leaderboard.topRows) {
        VisualLeaderboardRow& shown = rows.emplace_back();
        shown.SetData(row.position, row.player, row.score);
    }
    // The warning does not stop the display: with no rows the player row stays empty, with three
    // the first of them is used.
    if (leaderboard.rowsAroundPlayer.size() != 1) Engine::EngineLog::Warning(RowsAroundPlayerWarning);
    if (!leaderboard.rowsAroundPlayer.empty()) {
        const LeaderboardRow& mine = leaderboard.rowsAroundPlayer.front();
        playerRow.emplace().SetData(mine.position, mine.player, mine.score);
    }
}

void HeadlessVisualLeaderboard::Clear() {
    rows.clear();
    playerRow.reset();
    title.clear();
}

std::string HeadlessVisualLeaderboard::Describe() const {
    return "HeadlessVisualLeaderboard(" + std::to_string(rows.size()) + " rows)";
}

}  // namespace Accounts
