// The next-gate text over the map: hidden while a gate is active, the time until the nearest
// queued gate opens otherwise; fed with the game's own gates.
#include <gtest/gtest.h>

#include <vector>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/TextFormat.h"
#include "engine/ui/Text.h"
#include "gameplay/gates/GoH.h"
#include "tests/ui/mapscreen/MapScreenGame.h"
#include "ui/mapscreen/MapScreenNextGohTextManager.h"

namespace MapScreenTesting {
namespace {

using Gameplay::Detail::GoH;

class NextGateTextTest : public MapScreenGame {};

TEST_F(NextGateTextTest, ShowsTheTimeUntilTheNearestQueuedGateOnlyWhenNoGateIsActive) {
    auto game = StartGame();
    auto* text = map.nextGate;
    auto* data = game->Parts().DataManager;
    // Gate 1 is open: nothing to wait for.
    EXPECT_FALSE(text->nextGohTextPanel->ActiveSelf());
    GoH* open = data->GetGoH(1);
    GoH* third = data->GetGoH(3);
    GoH* second = data->GetGoH(2);
    ASSERT_EQ(second->State(), Gameplay::Detail::GoHState::queued);

    struct Case {
        const char* what;
        std::vector<GoH*> gates;
        bool shown;
        GoH* nearest;
    };
    const Case cases[] = {
        {"two queued gates, the later first", {third, second}, true, second},
        {"an open gate among them", {third, open, second}, false, nullptr},
        {"one queued gate", {third}, true, third},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text->nextGohTextPanel->SetActive(false);
        text->Object().SetActive(false);
        text->Object().SetActive(true);  // enabled again: the nearest date starts over
        text->CheckValidGoh(c.gates);
        EXPECT_EQ(text->nextGohTextPanel->ActiveSelf(), c.shown);
        if (c.nearest == nullptr) continue;
        EXPECT_EQ(text->NearestGohOpenDate(), c.nearest->TimeOpen());
        ASSERT_TRUE(game->RunFor(0.25));
        const std::string format = game->Parts().Localization->GetTextFromKey("map_nextGateIn");
        const std::vector<std::string> args{Gameplay::GameTurnManager::TimeUntilDateMsg(c.nearest->TimeOpen(), 2)};
        EXPECT_EQ(text->nextGohTextLoc->Object().GetComponent<Engine::UI::Text>()->GetText(),
                  Localization::TextFormat::Format(format, args));
    }
    // No gate at all: the panel keeps what it shows.
    text->nextGohTextPanel->SetActive(true);
    text->CheckValidGoh({});
    EXPECT_TRUE(text->nextGohTextPanel->ActiveSelf());
    EndGame(game);
}

}  // namespace
}  // namespace MapScreenTesting
