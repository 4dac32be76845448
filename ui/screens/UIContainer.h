// UIContainer: the container of the screens' objects — on the root of the UI scene and on the
// roots the screens add to the main scene. It holds the audio manager, the screen manager (also
// as IRequestManager) and the popup manager; everything else (wallet, player manager,
// localization, platform services) falls back to the main scene's container, so screens
// receive the main scene's managers. Registration is lazy; the values outlive the container.
// Main thread only.
#pragma once

#include "engine/core/WaspContainer.h"

namespace Audio {
class AudioManager;
}

namespace UI {

class UIScreenManager;
class UIMessageManager;

class UIContainer final : public Engine::WaspContainer {
public:
    struct Values {
        Audio::AudioManager* audio = nullptr;
        UIScreenManager* screenManager = nullptr;
        UIMessageManager* messages = nullptr;
    };

    explicit UIContainer(Values values) : values(values) {}
    Values& Held() { return values; }

protected:
    void SetContainer() override;

private:
    Values values;
};

}  // namespace UI
