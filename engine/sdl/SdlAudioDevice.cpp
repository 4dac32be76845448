/*
 * Plays named sounds through SDL2_mixer. Open must succeed before Play does anything; Play then
 * loads the sound through a cache, starts it on a free channel and returns a number that packs
 * channel and generation. Stop, IsPlaying and SetVolume turn that number back into a channel
 * through ChannelOf, which rejects voices whose channel has since been reused. Close undoes
 * whatever part of Open succeeded.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/EngineLog.h"

namespace Engine {

namespace {
int MixVolume(float volume) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes 90,
    // not 89.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SdlAudioDevice::SdlAudioDevice(std::filesystem::path audioDir)
    : audioDir(std::move(audioDir)), generations(Channels, 0) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open(std::string* error) {
    if (open) return true;
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        // Noted before the mixer opens, so that if Mix_OpenAudio fails, Close still shuts the
        // subsystem down.
        subsystemStarted = true;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) why = Mix_GetError();
    }
    if (!why.empty()) {
        EngineLog::Warning("audio: no sound device (" + why + "); the game plays silent");
        if (error != nullptr) *error = why;
        Close();
        return false;
    }
    Mix_AllocateChannels(Channels);
    open = true;
    return true;
}

void SdlAudioDevice::Close() {
    if (open) {
        // Channels stop before their chunks are freed, and the chunks are freed while the mixer is
        // still open.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : sounds)
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        sounds.clear();
        Mix_CloseAudio();
        open = false;
    }
    if (subsystemStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
    }
}

Mix_Chunk* SdlAudioDevice::Load(std::string_view sound) {
    if (const auto it = sounds.find(sound); it != sounds.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string tried;
    for (const char* extension : {".ogg", ".wav"}) {
        const auto path = audioDir / (std::string(sound) + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        chunk = Mix_LoadWAV(path.string().c_str());
        if (chunk == nullptr) {
            EngineLog::Warning("audio: broken sound " + path.string() + " (" + Mix_GetError() + "); not played");
        }
        // Set for a broken file too, so the missing-sound warning stays out. A broken .ogg does
        // not fall back to a .wav.
        tried = path.string();
        break;
    }
    if (tried.empty())
        EngineLog::Warning("audio: missing sound " + (audioDir / std::string(sound)).string() +
                           ".ogg (nor .wav); not played");
    // Failures are cached as null, so the disk is not searched and the warning not logged again on
    // every Play.
    sounds.emplace(std::string(sound), chunk);
    return chunk;
}

IAudioDevice::Voice SdlAudioDevice::Play(std::string_view sound, bool loop, float volume) {
    if (!open) return NoVoice;
    Mix_Chunk* chunk = Load(sound);
    if (chunk == nullptr) return NoVoice;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) return NoVoice;  // every channel busy
    Mix_Volume(channel, MixVolume(volume));
    // The first sound on channel 3 gets generation 1 and voice 1 x 32 + 3 = 35. Keeping 20 bits
    // holds the largest voice to 33,554,431, well within an int.
    const int generation = ++generations[static_cast<std::size_t>(channel)] & 0xFFFFF;
    return generation * Channels + channel;
}

int SdlAudioDevice::ChannelOf(Voice voice) const {
    if (!open || voice < 0) return -1;
    const int channel = voice % Channels;
    const int generation = voice / Channels;
    // Voice 35 unpacks to channel 3, generation 1. Once channel 3 plays again its generation is 2,
    // so 35 yields -1.
    return (generations[static_cast<std::size_t>(channel)] & 0xFFFFF) == generation ? channel : -1;
}

void SdlAudioDevice::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

}  // namespace Engine
