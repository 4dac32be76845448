// AccountBuilders: the builders of the account screens in the UI scene —
//
//   BuildAccountServices     the account menu (AuthMenu, object "AccountServices") shared by the
//                            screens under `screens`, through a container on `screens`. Call it
//                            before the other two.
//   BuildAccountMenu         the settings screen's account part: the player id, the user-name,
//                            Facebook and Google buttons (linked or not, under which name), the
//                            registration and nickname controls, and the login, registration
//                            and nickname panels over the whole screen (`content`'s parent).
//   BuildLeaderboardsScreen  UILeaderboardsScreen: the board (weekly or all time, cycled with
//                            ButtonNextLeaderboard), the player's own row, the nickname.
//
// Object names are what scripts tap. Call while the UI scene is being built.
#pragma once

#include "engine/core/GameObject.h"
#include "ui/screens/UIScreen.h"

namespace UI {

void BuildAccountServices(Engine::GameObject& screens);
void BuildAccountMenu(Engine::GameObject& content);
UIScreen& BuildLeaderboardsScreen(Engine::GameObject& parent);

namespace AccountLayout {
// Rows the board shows: the backend's top rows (30).
inline constexpr int LeaderboardRows = 30;
}  // namespace AccountLayout

}  // namespace UI
