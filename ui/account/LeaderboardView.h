// LeaderboardView: the leaderboards screen's board — its name, up to RowCount top rows (rank,
// name, score) and the player's own row fixed below them. Ranks read as players read them:
// the backend counts from 0, the leader is shown 1st. Names are the backend's display names as
// they are (an empty one stays empty); the player's row in the top rows is highlighted.
//
// Component and IVisualLeaderboard; main thread only. The builder makes the row widgets
// (hidden until used). A board with another number of rows around the player than one is shown
// anyway, with a warning in the log.
#pragma once

#include <string>
#include <vector>

#include "accounts/leaderboards/IVisualLeaderboard.h"
#include "engine/core/Component.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace UI {

class LeaderboardView final : public Engine::Component, public Accounts::IVisualLeaderboard {
public:
    static constexpr const char* RowsAroundPlayerWarning =
        "Warning: This Visual Leaderboard works with exactly 1 row around player.";

    struct RowWidgets {
        Engine::GameObject* object = nullptr;
        Engine::UI::Image* background = nullptr;
        Engine::UI::Text* rank = nullptr;
        Engine::UI::Text* player = nullptr;
        Engine::UI::Text* score = nullptr;
    };

    Engine::UI::Text* titleText = nullptr;
    Engine::GameObject* emptyText = nullptr;
    std::vector<RowWidgets> rows;
    RowWidgets playerRow;

    void SetData(const Accounts::Leaderboard& leaderboard) override;
    void Clear() override;
    std::string Describe() const override;

    // The rank shown for the backend's `position` (0 is the leader): "1st", "2nd", … in English,
    // "1.º", "2.º", … in Spanish (the suffix is a text of the title).
    static std::string RankText(int position);
    // The key of the board's shown name.
    static const char* TitleKeyFor(const std::string& statName);
    int ShownRows() const { return shownRows; }

private:
    static void Fill(const RowWidgets& widgets, int position, const std::string& player, int score);

    int shownRows = 0;
};

}  // namespace UI
