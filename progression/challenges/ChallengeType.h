// ChallengeType: what a challenge counts — the value of a challenge definition's challengeType.
//
// Plain enumeration; any thread.
#pragma once

namespace Gameplay {

enum class ChallengeType { kills = 0, summons = 1 };

}  // namespace Gameplay
