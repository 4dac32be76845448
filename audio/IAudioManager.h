// IAudioManager: how components play and stop their sounds — every sound goes through one
// manager, which sorts it into its channel (music, ambience, effects).
//
// Main thread only. A null emitter, or a channel value other than the three, plays nothing.
#pragma once

#include "audio/AudioChannelType.h"

namespace Audio {

class AudioEventEmitter;

class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    virtual void PlayEvent(AudioEventEmitter* emitter, AudioChannelType channel) = 0;
    virtual void StopEvent(AudioEventEmitter* emitter, AudioChannelType channel) = 0;
};

}  // namespace Audio
