// ChallengeRarity: the rarity draw of a new challenge — a weighted pick over the rarity weights
// of the global configuration (index = rarity).
//
// Pure functions; any thread.
#pragma once

#include <random>
#include <vector>

namespace Gameplay {

class ChallengeRarity {
public:
    // The rarity of the draw `r` (0 ≤ r < sum of weights): the first index whose weight exceeds
    // what is left of r after the weights before it. 0 when no weight takes it (all zero).
    static int FromDraw(const std::vector<int>& weights, int r);
    // A uniform draw over the sum of the weights, then FromDraw. 0 without positive weights.
    static int Draw(const std::vector<int>& weights, std::mt19937& random);
};

}  // namespace Gameplay
