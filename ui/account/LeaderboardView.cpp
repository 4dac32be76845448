/*
 * Writes one loaded board into row widgets that were built beforehand. SetData clears the view,
 * fills the rows from the top while colouring the player's own, then fills the fixed row below.
 * The row count ties the methods together: Clear sets it to zero, SetData uses it as the index of
 * the next free row, and Describe reports it.
 */
#include "ui/account/LeaderboardView.h"

#include "accounts/leaderboards/Leaderboard.h"
#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/Numbers.h"
#include "engine/core/EngineLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIStyle.h"

namespace UI {

namespace {

constexpr Engine::UI::Color LeaderboardRowColor = Engine::UI::Color::FromHex("#FFFFFF");
constexpr Engine::UI::Color LeaderboardOwnRowColor = Engine::UI::Color::FromHex("#FFB347");

// The last two digits are tested first because 11, 12 and 13 break the last-digit rule: 112 leaves
// 12 and takes "th", while 22 goes on to the switch and takes "nd".
const char* LeaderboardSuffixKey(int rank) {
    const int lastTwo = rank % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return "rank_suffixTh";
    switch (rank % 10) {
        case 1: return "rank_suffixSt";
        case 2: return "rank_suffixNd";
        case 3: return "rank_suffixRd";
        default: return "rank_suffixTh";
    }
}

}  // namespace

std::string LeaderboardView::RankText(int position) {
    // Position 0 becomes rank 1, and the suffix is chosen from the rank, not from the position.
    const int rank = position + 1;
    return std::to_string(rank) + Localization::LocalizationReference::GetString(LeaderboardSuffixKey(rank));
}

// Any name other than "scoreAllTime" gets the weekly title, so a further board needs its own case
// here.
const char* LeaderboardView::TitleKeyFor(const std::string& statName) {
    return statName == "scoreAllTime" ? "leaderboard_allTime" : "leaderboard_weekly";
}

void LeaderboardView::Fill(const RowWidgets& widgets, int position, const std::string& player, int score) {
    if (widgets.rank != nullptr) widgets.rank->SetText(RankText(position));
    if (widgets.player != nullptr) widgets.player->SetText(player);
    if (widgets.score != nullptr) widgets.score->SetText(Localization::Numbers::DisplayWithSimpleSpaces(score));
    if (widgets.object != nullptr) widgets.object->SetActive(true);
}

void LeaderboardView::SetData(const Accounts::Leaderboard& leaderboard) {
    // Needed because the widgets are reused: when the new board is shorter, the rows past its end
    // would still show the previous one.
    Clear();
    if (titleText != nullptr)
        titleText->SetText(Localization::LocalizationReference::GetString(TitleKeyFor(leaderboard.statName)));
    // A wrong count only warns. With no row the fixed row stays hidden and nothing is highlighted;
    // with several, the first is taken as the player's.
    if (leaderboard.rowsAroundPlayer.size() != 1) Engine::EngineLog::Warning(RowsAroundPlayerWarning);
    const Accounts::LeaderboardRow* mine =
        leaderboard.rowsAroundPlayer.empty() ? nullptr : &leaderboard.rowsAroundPlayer.front();
    for (const Accounts::LeaderboardRow& row : leaderboard.topRows) {
        // The widgets set the limit: with 10 of them and 15 top rows, the last 5 are not shown.
        if (shownRows >= static_cast<int>(rows.size())) break;
        const RowWidgets& widgets = rows[static_cast<size_t>(shownRows++)];
        Fill(widgets, row.position, row.player, row.score);
        // The colour is set both ways, since a widget highlighted for an earlier board must return
        // to the plain colour. Rows are matched by position because names can be empty.
        if (widgets.background != nullptr)
            widgets.background->SetColor(mine != nullptr && mine->position == row.position ? LeaderboardOwnRowColor
                                                                                           : LeaderboardRowColor);
    }
    if (mine != nullptr) Fill(playerRow, mine->position, mine->player, mine->score);
    if (emptyText != nullptr) emptyText->SetActive(shownRows == 0);
}

void LeaderboardView::Clear() {
    for (const RowWidgets& widgets : rows)
        if (widgets.object != nullptr) widgets.object->SetActive(false);
    if (playerRow.object != nullptr) playerRow.object->SetActive(false);
    if (titleText != nullptr) titleText->SetText("");
    if (emptyText != nullptr) emptyText->SetActive(true);
    shownRows = 0;
}

std::string LeaderboardView::Describe() const {
    return "LeaderboardView(" + std::to_string(shownRows) + " rows)";
}

}  // namespace UI
