// AudioChannel: the emitters playing on one channel. Music and ambience play one event at a time
// (a new one replaces the old, replaying the same one restarts it); effects may overlap. The
// map's music ("Map_Screen") is never restarted while it plays.
//
// A plain object of the audio manager; main thread only. Emitters must stay alive while listed:
// an emitter's owner stops it before destroying it (the manager's Forget does that).
#pragma once

#include <vector>

#include "audio/AudioChannelType.h"
#include "engine/core/Event.h"
#include "engine/core/IAudioDevice.h"

namespace Audio {

class AudioEventEmitter;

class AudioChannel {
public:
    static constexpr const char* MapScreenEmitterName = "Map_Screen";

    AudioChannel(AudioChannelType channelType, bool allowMultyPlay)
        : ChannelType(channelType), AllowMultyPlay(allowMultyPlay) {}

    const AudioChannelType ChannelType;
    const bool AllowMultyPlay;

    Utility::Event<AudioEventEmitter*> OnEventStop;

    bool IsPlaying() const { return !currentEvents.empty(); }
    const std::vector<AudioEventEmitter*>& CurrentEvents() const { return currentEvents; }

    void PlayEvent(AudioEventEmitter* emitter, Engine::IAudioDevice& device, float volume);
    void StopEvent(AudioEventEmitter* emitter);
    // Finishes every listed emitter whose sound has stopped by itself.
    void UpdateChannel();
    // The channel volume changed: the listed emitters follow.
    void ApplyVolume(float volume);
    // Drops the emitter from the list without raising OnEventStop (it is being destroyed).
    void Forget(AudioEventEmitter* emitter);

private:
    void Finish(AudioEventEmitter* emitter);

    std::vector<AudioEventEmitter*> currentEvents;
    std::vector<AudioEventEmitter*> eventsToRemove;
};

}  // namespace Audio
