// AudioChannelType: the three channels every sound plays on. The numbers are stable (settings and
// scene values use them); any other value plays nothing. Usable from any thread.
#pragma once

namespace Audio {

enum class AudioChannelType { Ambience = 0, Music = 1, SFX = 2 };

inline const char* ChannelName(AudioChannelType type) {
    switch (type) {
        case AudioChannelType::Ambience: return "Ambience";
        case AudioChannelType::Music: return "Music";
        case AudioChannelType::SFX: return "SFX";
    }
    return "None";
}

}  // namespace Audio
