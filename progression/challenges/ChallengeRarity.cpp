#include "progression/challenges/ChallengeRarity.h"

namespace Gameplay {

int ChallengeRarity::FromDraw(const std::vector<int>& weights, int r) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    return 0;
}

int ChallengeRarity::Draw(const std::vector<int>& weights, std::mt19937& random) {
    long long total = 0;
    for (int weight : weights) total += weight;
    // An empty range has no uniform draw; the walk gives 0 then, as for all-zero weights.
    if (total <= 0) return 0;
    std::uniform_int_distribution<long long> pick(0, total - 1);
    return FromDraw(weights, static_cast<int>(pick(random)));
}

}  // namespace Gameplay
