// ProgressionBuilders: the builders of the progression screens in the UI scene — the player's
// statistics (PlayerScreen), the challenges with one card per challenge slot
// (UIChallengesScreen) and the trophy road (UITrophyRoadScreen: a horizontal road of cards that
// scrolls to where the player stands), and the experience sequence. Each screen builder makes the titled screen under `parent` and returns
// it for the home screen's buttons. Call while the UI scene is being built.
#pragma once

#include "engine/core/GameObject.h"
#include "ui/screens/UIScreen.h"

namespace UI {

UIScreen& BuildPlayerScreen(Engine::GameObject& parent);
UIScreen& BuildChallengesScreen(Engine::GameObject& parent);
UIScreen& BuildTrophyRoadScreen(Engine::GameObject& parent);
// The experience sequence over everything under `parent` (the safe area, after the status
// strip): hidden until the player gains experience.
void BuildExperienceScreen(Engine::GameObject& parent);

namespace ProgressionLayout {
// Cards the trophy road can show (the road of the shipped store has 17).
inline constexpr int MaxTrophyRoadCards = 30;
// Reward icons one trophy-road card can show.
inline constexpr int RewardIconSlots = 4;
inline constexpr int ChallengeSlots = 3;
}  // namespace ProgressionLayout

}  // namespace UI
