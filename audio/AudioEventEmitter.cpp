/*
 * Wraps one device voice: Play stores the device and voice, Stop clears both, and the other calls
 * do nothing without them.
 */
#include "audio/AudioEventEmitter.h"

#include "audio/AudioManager.h"

namespace Audio {

void AudioEventEmitter::Play(Engine::IAudioDevice& target, float channelVolume) {
    // Releases the previous voice, which would otherwise play on with nobody holding its handle.
    Stop();
    ++playCount;
    device = &target;
    // A channel at 0.5 and an emitter at 0.8 give 0.4.
    voice = target.Play(sound, loop, channelVolume * volume);
}

void AudioEventEmitter::OnDestroy() {
    Stop();
    // Channels hold plain pointers, so they must drop this one before it dangles.
    if (manager != nullptr) manager->Forget(this);
    manager = nullptr;
}

void AudioEventEmitter::Stop() {
    if (device != nullptr && voice != Engine::IAudioDevice::NoVoice) device->Stop(voice);
    voice = Engine::IAudioDevice::NoVoice;
    device = nullptr;
}

bool AudioEventEmitter::IsPlaying() const {
    return device != nullptr && voice != Engine::IAudioDevice::NoVoice && device->IsPlaying(voice);
}

void AudioEventEmitter::ApplyVolume(float channelVolume) {
    if (device != nullptr && voice != Engine::IAudioDevice::NoVoice) device->SetVolume(voice, channelVolume * volume);
}

}  // namespace Audio
