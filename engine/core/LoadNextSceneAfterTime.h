// LoadNextSceneAfterTime: the boot scene's one component. One second (game time) after it
// starts it loads the scene whose build index follows the active scene's, replacing the boot
// scene. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class LoadNextSceneAfterTime : public Component {
public:
    static constexpr double DelaySeconds = 1.0;

protected:
    void Start() override;

private:
    Routine LoadNextScene();
};

}  // namespace Engine
