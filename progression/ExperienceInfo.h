// ExperienceInfo: one experience gain as the progression screens animate it: how much, and the
// level and experience before and after.
//
// Plain value; any thread.
#pragma once

namespace Gameplay {

struct ExperienceInfo {
    int xpGained = 0;
    int startingLevel = 0;
    int startingXp = 0;
    int endLevel = 0;

    int LevelsGained() const { return endLevel - startingLevel; }
    int EndXP() const { return startingXp + xpGained; }
};

}  // namespace Gameplay
