// RecordingAudioDevice: an audio device that hears nothing and remembers every call — which
// sound started on which voice, looped or not, at which volume, and what was stopped — so a test
// can check what the player would hear. A voice plays until stopped or Finish()ed.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IAudioDevice.h"

namespace AudioTesting {

class RecordingAudioDevice final : public Engine::IAudioDevice {
public:
    struct VoiceRecord {
        std::string Sound;
        bool Loop = false;
        float Volume = 0;
        bool Playing = true;
    };

    bool available = true;

    bool Available() const override { return available; }
    Voice Play(std::string_view sound, bool loop, float volume) override {
        if (!available) return NoVoice;
        voices.push_back({std::string(sound), loop, volume, true});
        return static_cast<Voice>(voices.size() - 1);
    }
    void Stop(Voice voice) override {
        if (Valid(voice)) voices[static_cast<size_t>(voice)].Playing = false;
    }
    bool IsPlaying(Voice voice) const override { return Valid(voice) && voices[static_cast<size_t>(voice)].Playing; }
    void SetVolume(Voice voice, float volume) override {
        if (Valid(voice)) voices[static_cast<size_t>(voice)].Volume = volume;
    }

    // A one-shot reaching its end.
    void Finish(Voice voice) { Stop(voice); }

    const std::vector<VoiceRecord>& Voices() const { return voices; }
    // The sounds started so far, in order.
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const auto& v : voices) out.push_back(v.Sound);
        return out;
    }
    std::vector<std::string> PlayingNow() const {
        std::vector<std::string> out;
        for (const auto& v : voices)
            if (v.Playing) out.push_back(v.Sound);
        return out;
    }
    long CountOf(std::string_view sound) const {
        return std::count_if(voices.begin(), voices.end(), [&](const VoiceRecord& v) { return v.Sound == sound; });
    }

private:
    bool Valid(Voice voice) const { return voice >= 0 && static_cast<size_t>(voice) < voices.size(); }
    std::vector<VoiceRecord> voices;
};

}  // namespace AudioTesting
