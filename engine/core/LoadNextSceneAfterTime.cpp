/*
 * Runs a one-shot routine that waits, then requests the scene after the active one in build order.
 */
#include "engine/core/LoadNextSceneAfterTime.h"

#include "engine/core/Application.h"

namespace Engine {

void LoadNextSceneAfterTime::Start() {
    StartRoutine(LoadNextScene());
}

Routine LoadNextSceneAfterTime::LoadNextScene() {
    co_await WaitSeconds{DelaySeconds};
    SceneManager& scenes = App().Scenes();
    const Scene* active = scenes.ActiveScene();
    // Past the last registered index LoadScene only logs an error, so the current scene stays.
    scenes.LoadScene(active != nullptr ? active->BuildIndex() + 1 : 0);
}

}  // namespace Engine
