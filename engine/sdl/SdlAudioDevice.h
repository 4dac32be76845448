// SdlAudioDevice: the IAudioDevice of the SDL driver, on SDL2_mixer.
//
// Open starts SDL's audio subsystem and the mixer; without a device it logs one line and stays
// silent (Available() false, every call a no-op). Sounds are content/audio/<name>.ogg or .wav,
// each loaded on first use and kept; a missing or broken file logs one line and plays nothing.
// A voice is a mixer channel plus a generation, so a stale voice never stops the sound that
// reused its channel. Main thread only; close before SDL_Quit (the destructor does).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/IAudioDevice.h"

struct Mix_Chunk;

namespace Engine {

class SdlAudioDevice final : public IAudioDevice {
public:
    static constexpr int Channels = 32;

    explicit SdlAudioDevice(std::filesystem::path audioDir);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False (and silent) when no device opens; `error` then says why.
    bool Open(std::string* error = nullptr);
    void Close();

    bool Available() const override { return open; }
    Voice Play(std::string_view sound, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

    // Sounds loaded so far (the missing ones included, as nothing).
    std::size_t LoadedSounds() const { return sounds.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Mix_Chunk* Load(std::string_view sound);
    int ChannelOf(Voice voice) const;

    std::filesystem::path audioDir;
    bool open = false;
    bool subsystemStarted = false;
    std::unordered_map<std::string, Mix_Chunk*, NameHash, std::equal_to<>> sounds;
    std::vector<int> generations;
};

}  // namespace Engine
