// IAudioDevice: plays sound files; the audio manager (audio/) decides what and on which channel.
//
// engine/sdl implements it with SDL2_mixer; without an audio device (or headless) a silent
// device answers every call (Available() false) so the game goes on silent. Sounds are named by
// their file under content/audio without extension ("click" -> click.ogg or click.wav); a
// missing or broken file logs one line naming it and plays nothing. Main thread only.
#pragma once

#include <string_view>

namespace Engine {

class IAudioDevice {
public:
    using Voice = int;
    static constexpr Voice NoVoice = -1;

    virtual ~IAudioDevice() = default;

    virtual bool Available() const = 0;
    // Loads the sound on first use and keeps it. Returns NoVoice when nothing plays.
    virtual Voice Play(std::string_view sound, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    // 0..1
    virtual void SetVolume(Voice voice, float volume) = 0;
};

// Plays nothing; what a game without a sound device uses.
class SilentAudioDevice final : public IAudioDevice {
public:
    bool Available() const override { return false; }
    Voice Play(std::string_view, bool, float) override { return NoVoice; }
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetVolume(Voice, float) override {}
};

}  // namespace Engine
