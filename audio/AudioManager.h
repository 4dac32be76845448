// AudioManager: plays every sound of the game on one of three channels — music and ambience one
// event at a time, effects overlapping — at the channel's volume, on the application's audio
// device. The three volumes and the mute switch are device settings ("Audio_MusicVolume",
// "Audio_AmbienceVolume", "Audio_SFXVolume" in percent, "Audio_Muted"), so they survive a
// restart; muting never changes the volumes, it only makes every channel play at zero.
//
// One per game, made by the program before the scenes and outliving them (components reach it
// as IAudioManager through the screens' containers). Main thread only. With a device that is
// not available (no sound card, headless) every call still keeps the channel lists and the
// settings, and nothing is heard.
#pragma once

#include "audio/AudioChannel.h"
#include "audio/IAudioManager.h"
#include "engine/core/IAudioDevice.h"
#include "engine/core/IDeviceSettings.h"

namespace Audio {

class AudioManager final : public IAudioManager {
public:
    static constexpr const char* MusicVolumeKey = "Audio_MusicVolume";
    static constexpr const char* AmbienceVolumeKey = "Audio_AmbienceVolume";
    static constexpr const char* SFXVolumeKey = "Audio_SFXVolume";
    static constexpr const char* MutedKey = "Audio_Muted";
    static constexpr int DefaultVolumePercent = 80;

    // Both must outlive the manager.
    AudioManager(Engine::IAudioDevice& device, Engine::IDeviceSettings& settings);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    void PlayEvent(AudioEventEmitter* emitter, AudioChannelType channel) override;
    void StopEvent(AudioEventEmitter* emitter, AudioChannelType channel) override;

    // 0..1 as stored (before muting); an unknown channel answers 0.
    float Volume(AudioChannelType channel) const;
    // Clamped to 0..1, stored, and applied to what plays on the channel.
    void SetVolume(AudioChannelType channel, float volume);
    bool Muted() const;
    void SetMuted(bool muted);
    // What the channel plays at now: its volume, or 0 while muted.
    float EffectiveVolume(AudioChannelType channel) const;
    bool DeviceAvailable() const { return device.Available(); }

    // Finishes the emitters whose sounds ended by themselves, on every channel.
    void UpdateChannels();
    // The emitter is going away: it leaves every list without a stop event.
    void Forget(AudioEventEmitter* emitter);

    AudioChannel& Channel(AudioChannelType type);
    AudioChannel musicChannel{AudioChannelType::Music, false};
    AudioChannel ambienceChannel{AudioChannelType::Ambience, false};
    AudioChannel sfxChannel{AudioChannelType::SFX, true};

private:
    AudioChannel* Find(AudioChannelType type);
    static const char* VolumeKey(AudioChannelType type);
    void ForgetAll(AudioChannel& channel);

    Engine::IAudioDevice& device;
    Engine::IDeviceSettings& settings;
};

}  // namespace Audio
