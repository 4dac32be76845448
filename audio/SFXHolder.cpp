/*
 * Turns a list index into a PlayEvent call on the effects channel; until injection has supplied
 * the manager, nothing plays.
 */
#include "audio/SFXHolder.h"

#include "audio/IAudioManager.h"

namespace Audio {

void SFXHolder::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &SFXHolder::Inject); }

void SFXHolder::PlaySFXWithIndex(int index) {
    if (audioManager == nullptr || index < 0 || index >= static_cast<int>(sfxs.size())) return;
    audioManager->PlayEvent(sfxs[static_cast<size_t>(index)], AudioChannelType::SFX);
}

}  // namespace Audio
