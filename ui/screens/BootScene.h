// BootScene: the first scene of a game with screens — the key art on the dark panel colour,
// and after LoadNextSceneAfterTime's second the scene that follows it (the main scene), which
// replaces it. A reload of the first scene (a resume after a long pause) comes through it again.
//
// RegisterBootScene adds its builder; call it before the main scene is registered so it gets
// build index 0. Main thread.
#pragma once

#include "engine/core/Application.h"

namespace UI {

inline constexpr const char* BootSceneName = "Boot";

int RegisterBootScene(Engine::Application& app);

}  // namespace UI
