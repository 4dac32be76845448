/*
 * Routes play and stop requests to one of three channels and keeps volumes and the mute flag in
 * the device settings, not in members. Each level is read back from there when needed, so a change
 * is stored first and then pushed to the listed emitters. An emitter gets a pointer to the manager
 * while listed, so that its destruction can remove it from the channels.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioEventEmitter.h"

namespace Audio {

AudioManager::AudioManager(Engine::IAudioDevice& device, Engine::IDeviceSettings& settings)
    : device(device), settings(settings) {}

AudioManager::~AudioManager() {
    ForgetAll(musicChannel);
    ForgetAll(ambienceChannel);
    ForgetAll(sfxChannel);
}

void AudioManager::ForgetAll(AudioChannel& channel) {
    // The emitters may outlive the manager and its device: nothing of either stays with them.
    for (AudioEventEmitter* e : channel.CurrentEvents()) {
        e->Stop();
        e->SetManager(nullptr);
    }
}

AudioChannel* AudioManager::Find(AudioChannelType type) {
    switch (type) {
        case AudioChannelType::Music: return &musicChannel;
        case AudioChannelType::Ambience: return &ambienceChannel;
        case AudioChannelType::SFX: return &sfxChannel;
    }
    // Reached by values cast from outside the enum; PlayEvent and StopEvent then do nothing,
    // whereas Channel falls back to effects because it must return a reference.
    return nullptr;
}

AudioChannel& AudioManager::Channel(AudioChannelType type) {
    AudioChannel* c = Find(type);
    return c != nullptr ? *c : sfxChannel;
}

const char* AudioManager::VolumeKey(AudioChannelType type) {
    switch (type) {
        case AudioChannelType::Music: return MusicVolumeKey;
        case AudioChannelType::Ambience: return AmbienceVolumeKey;
        case AudioChannelType::SFX: return SFXVolumeKey;
    }
    return nullptr;
}

void AudioManager::PlayEvent(AudioEventEmitter* emitter, AudioChannelType channel) {
    AudioChannel* c = Find(channel);
    if (c == nullptr || emitter == nullptr) return;
    c->PlayEvent(emitter, device, EffectiveVolume(channel));
    // After the channel: replaying the emitter that plays finishes it first, which clears this.
    if (c->IsPlaying()) emitter->SetManager(this);
}

void AudioManager::StopEvent(AudioEventEmitter* emitter, AudioChannelType channel) {
    if (AudioChannel* c = Find(channel)) c->StopEvent(emitter);
}

float AudioManager::Volume(AudioChannelType channel) const {
    const char* key = VolumeKey(channel);
    if (key == nullptr) return 0;
    // Clamped on reading as well, since the stored number may be out of range: 150 gives 1.0 and
    // -5 gives 0.
    return std::clamp(settings.GetInt(key, DefaultVolumePercent), 0, 100) / 100.0f;
}

void AudioManager::SetVolume(AudioChannelType channel, float volume) {
    const char* key = VolumeKey(channel);
    // NaN would pass through clamp unchanged and has no meaningful integer value.
    if (key == nullptr || std::isnan(volume)) return;
    // Stored as whole percent, so 0.456 is saved as 46 and reads back as 0.46.
    settings.SetInt(key, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)));
    // Uses the effective volume, so a change made while muted is saved but stays silent.
    if (AudioChannel* c = Find(channel)) c->ApplyVolume(EffectiveVolume(channel));
}

bool AudioManager::Muted() const { return settings.GetInt(MutedKey, 0) == 1; }

void AudioManager::SetMuted(bool muted) {
    // The channel volumes are left alone, so unmuting brings back the earlier levels.
    settings.SetInt(MutedKey, muted ? 1 : 0);
    for (AudioChannelType t : {AudioChannelType::Music, AudioChannelType::Ambience, AudioChannelType::SFX})
        Channel(t).ApplyVolume(EffectiveVolume(t));
}

float AudioManager::EffectiveVolume(AudioChannelType channel) const {
    return Muted() ? 0.0f : Volume(channel);
}

void AudioManager::UpdateChannels() {
    musicChannel.UpdateChannel();
    ambienceChannel.UpdateChannel();
    sfxChannel.UpdateChannel();
}

void AudioManager::Forget(AudioEventEmitter* emitter) {
    // An emitter knows its manager but not its channel, so all three are searched; erasing an
    // unlisted one does nothing.
    musicChannel.Forget(emitter);
    ambienceChannel.Forget(emitter);
    sfxChannel.Forget(emitter);
}

}  // namespace Audio
