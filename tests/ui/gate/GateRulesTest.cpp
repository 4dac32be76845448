// The gate screen's small rules, each as a table: which reward tiers a share of survivors has
// earned, what the next-attack bar shows, and the state of each gate tech.
#include <gtest/gtest.h>

#include "ui/gate/UIGoHCard.h"
#include "ui/gate/UIGoHTechPanel.h"

namespace {

using Gameplay::Detail::GoHState;
using Gameplay::Detail::TechSlotState;
using UI::Gate::UIGoHCard;

// Tiers add up as the share falls, so an earned tier stays earned at lower shares. The rows sit on
// and beside each limit: 0.5 already earns the first tier and 0.6 does not, 0.25 earns the second
// and 0.3 does not, and the third needs exactly 0.0, since 0.01 still misses it.
TEST(GateRulesTest, RewardTiersFollowTheShareOfSurvivors) {
    struct Case {
        double share;
        bool first, second, third;
    };
    const Case cases[] = {
        {1.0, false, false, false}, {0.6, false, false, false}, {0.5, true, false, false}, {0.3, true, false, false},
        {0.25, true, true, false},  {0.01, true, true, false},  {0.0, true, true, true},
    };
    for (const Case& c : cases) {
        // Puts the row's share into any failure message, because the loop's expectations are the
        // same lines for each row.
        SCOPED_TRACE(c.share);
        EXPECT_EQ(UIGoHCard::TierEarned(0, c.share), c.first);
        EXPECT_EQ(UIGoHCard::TierEarned(1, c.share), c.second);
        EXPECT_EQ(UIGoHCard::TierEarned(2, c.share), c.third);
    }
}

TEST(GateRulesTest, TheNextAttackBarIsEmptyWhenOverAndFullWithoutDemons) {
    struct Case {
        GoHState state;
        bool demons;
        float secondsLeft;
        float fill;
    };
    // State is decided first: closed with demons and 30 seconds left still gives 0. An open gate
    // without demons ignores the time, so 12 seconds reads 1.0; with demons the fill is the
    // fraction left, 30 / 60 = 0.5.
    const Case cases[] = {
        {GoHState::open, false, 12, 1.0f},  {GoHState::open, true, 30, 0.5f},       {GoHState::open, true, 60, 1.0f},
        {GoHState::closed, true, 30, 0.0f}, {GoHState::destroyed, false, 30, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Gameplay::Detail::GoHStateName(c.state));
        EXPECT_FLOAT_EQ(UIGoHCard::NextAttackFill(c.state, c.demons, c.secondsLeft, 60), c.fill);
    }
}

TEST(GateRulesTest, GateTechsBeforeTheCurrentAreUsedItIsAvailableTheRestLocked) {
    struct Case {
        int tech;
        int current;
        TechSlotState state;
    };
    // The last row has the current index past tech 2, the state once the third tech is used: no
    // tech is available any more.
    const Case cases[] = {
        {0, 0, TechSlotState::available}, {1, 0, TechSlotState::unavailable}, {2, 0, TechSlotState::unavailable},
        {0, 1, TechSlotState::used},      {1, 1, TechSlotState::available},   {2, 3, TechSlotState::used},
    };
    for (const Case& c : cases) EXPECT_EQ(UI::Gate::UIGoHTechPanel::StateOf(c.tech, c.current), c.state);
}

}  // namespace
