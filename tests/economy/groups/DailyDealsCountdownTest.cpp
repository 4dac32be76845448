// The daily-deals countdown: its text rule at rows of remaining time, and the component on a
// localized text element in a headless scene with the title's English texts, on the game clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "accounts/localization/LocalizationText.h"
#include "data/records/LocalizationData.h"
#include "data/records/RecordJson.h"
#include "economy/groups/DailyDealsCountdown.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/accounts/localization/LocalizationScene.h"

namespace Economy {
namespace {

using Text = DailyDealsCountdown::Text;
using Utility::DateTime;
using Utility::TimeSpan;

const DateTime Midnight(2026, 3, 3);

struct Row {
    const char* name;
    TimeSpan left;
    Text text;
};

TEST(DailyDealsCountdown, TextRuleAtHoursMinutesAndUnderAMinute) {
    const Row rows[] = {
        {"HoursOnly", TimeSpan(0, 2, 0, 30), {"store_newDealsIn", {"2h"}}},
        {"HoursAndMinutes", TimeSpan(0, 23, 59, 59), {"store_newDealsIn", {"23h 59m"}}},
        {"MinutesKeepTheirBlank", TimeSpan(0, 0, 5, 0), {"store_newDealsIn", {" 5m"}}},
        {"OneMinuteAndSeconds", TimeSpan(0, 0, 1, 59), {"store_newDealsIn", {" 1m"}}},
        {"UnderAMinute", TimeSpan(0, 0, 0, 40), {"store_dealsNow", {}}},
        {"AtMidnight", TimeSpan(0, 0, 0, 0), {"store_dealsNow", {}}},
        {"PastMidnight", -TimeSpan(0, 1, 30, 0), {"store_dealsNow", {}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DailyDealsCountdown::CountdownText(Midnight, Midnight - row.left), row.text) << row.name;
    EXPECT_EQ(DailyDealsCountdown::NextMidnight(DateTime(2026, 3, 2, 23, 59, 59)), Midnight);
    EXPECT_EQ(DailyDealsCountdown::NextMidnight(DateTime(2026, 3, 2)), Midnight);
}

InGameData::LocalizationData TitleTexts() {
    std::ifstream in("content/title/localization.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto read = InGameData::RecordJson::Read<InGameData::LocalizationData>(text.str(), "localization");
    EXPECT_TRUE(read.Ok());
    return read.Ok() ? read.Value() : InGameData::LocalizationData{};
}

// The game clock reads `at` in the next frame (each frame of the scene lasts half a second).
void ClockAt(DateTime at) {
    Gameplay::GameTurnManager::StartingTime = at.AddSeconds(-Engine::Time::RealtimeSinceStartup() - 0.5);
}

TEST(DailyDealsCountdown, ShowsTheTimeToTheGameClocksNextMidnightThenTheNewDeals) {
    LocalizationTesting::TextLabel* label = nullptr;
    DailyDealsCountdown* countdown = nullptr;
    LocalizationTesting::SceneOptions options;
    options.build = [&](Engine::Scene& s) {
        auto& element = s.CreateObject("NewDealsText");
        label = &element.AddComponent<LocalizationTesting::TextLabel>();
        element.AddComponent<Localization::LocalizationText>();
        countdown = &element.AddComponent<DailyDealsCountdown>();
    };
    LocalizationTesting::LocalizationScene scene(options);
    const InGameData::LocalizationData texts = TitleTexts();
    scene.Manager().SetUpLocalization(&texts);

    struct Step {
        DateTime at;
        const char* text;
    };
    const Step steps[] = {
        {DateTime(2026, 3, 2, 21, 58, 30), "New deals in 2h 1m"},
        {DateTime(2026, 3, 2, 23, 58, 50), "New deals in  1m"},
        {DateTime(2026, 3, 2, 23, 59, 20), "New deals now!"},
        // Past midnight it keeps saying so: the midnight it counts to is fixed at its start.
        {DateTime(2026, 3, 3, 1, 0, 0), "New deals now!"},
    };
    for (const Step& step : steps) {
        ClockAt(step.at);
        scene.Frame();
        EXPECT_EQ(label->GetText(), step.text) << step.at.ToString();
    }
    EXPECT_EQ(countdown->Midnight(), Midnight);
    Gameplay::GameTurnManager::StartingTime = DateTime();
}

}  // namespace
}  // namespace Economy
