// AudioEventEmitter: one sound placed in the scene — a button's click, a screen's music, a
// reward's coin — named by its file under content/audio without extension, one-shot or looping.
//
// The emitter only remembers the voice the device gave it; the audio manager decides when it
// plays and at which volume (its channel's). The object's name identifies the emitter where the
// manager treats one specially ("Map_Screen", the map's music). Main thread only; an emitter
// stopped by the manager or destroyed with its object stops its voice.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/IAudioDevice.h"

namespace Audio {

class AudioManager;

class AudioEventEmitter : public Engine::Component {
public:
    explicit AudioEventEmitter(std::string sound = {}, bool loop = false, float volume = 1.0f)
        : sound(std::move(sound)), loop(loop), volume(volume) {}

    const std::string& Sound() const { return sound; }
    void SetSound(std::string value) { sound = std::move(value); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    // The emitter's own level (0..1), multiplied by its channel's.
    float Volume() const { return volume; }
    void SetVolume(float value) { volume = value; }

    // Starts (or restarts) the sound on `device` at `channelVolume` x Volume().
    void Play(Engine::IAudioDevice& device, float channelVolume);
    void Stop();
    // False once a one-shot has finished, and always on a silent device.
    bool IsPlaying() const;
    // Follows a channel volume change while playing.
    void ApplyVolume(float channelVolume);
    Engine::IAudioDevice::Voice CurrentVoice() const { return voice; }
    // How many times Play was called (what a silent test can still observe).
    int PlayCount() const { return playCount; }
    // The manager whose channel lists the emitter; told when the emitter dies.
    void SetManager(AudioManager* value) { manager = value; }

protected:
    void OnDestroy() override;

private:
    std::string sound;
    bool loop;
    float volume;
    Engine::IAudioDevice* device = nullptr;
    AudioManager* manager = nullptr;
    Engine::IAudioDevice::Voice voice = Engine::IAudioDevice::NoVoice;
    int playCount = 0;
};

}  // namespace Audio
