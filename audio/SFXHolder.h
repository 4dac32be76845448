// SFXHolder: a list of effect emitters that animations play by index (an animation event names
// the index). A component; main thread. An index outside the list plays nothing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Audio {

class AudioEventEmitter;
class IAudioManager;

class SFXHolder : public Engine::Component {
public:
    std::vector<AudioEventEmitter*> sfxs;

    void Inject(IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    void PlaySFXWithIndex(int index);

private:
    IAudioManager* audioManager = nullptr;
};

}  // namespace Audio
