/*
 * Keeps the list of emitters started on one channel and decides who must give way when another
 * starts. Every regular ending, whether by replacement, by request or because the sound ran out,
 * goes through Finish, which raises OnEventStop; Forget alone skips that.
 */
#include "audio/AudioChannel.h"

#include <algorithm>

#include "audio/AudioEventEmitter.h"
#include "engine/core/GameObject.h"

namespace Audio {

void AudioChannel::PlayEvent(AudioEventEmitter* emitter, Engine::IAudioDevice& device, float volume) {
    if (emitter == nullptr) return;
    const bool listed = std::find(currentEvents.begin(), currentEvents.end(), emitter) != currentEvents.end();
    if (listed && emitter->Object().Name() == MapScreenEmitterName) return;
    // On an exclusive channel playing A, a request for B finishes A first and leaves only B
    // listed. Replaying A finishes A itself, so listeners hear a stop before the restart.
    if (!AllowMultyPlay && IsPlaying()) {
        AudioEventEmitter* playing = currentEvents.front();
        playing->Stop();
        Finish(playing);
    }
    // Searched again because the finish above may have removed this emitter; on an overlapping
    // channel a replayed one is still listed and must not appear twice.
    if (std::find(currentEvents.begin(), currentEvents.end(), emitter) == currentEvents.end())
        currentEvents.push_back(emitter);
    emitter->Play(device, volume);
}

void AudioChannel::StopEvent(AudioEventEmitter* emitter) {
    if (std::find(currentEvents.begin(), currentEvents.end(), emitter) == currentEvents.end()) return;
    emitter->Stop();
    Finish(emitter);
}

void AudioChannel::UpdateChannel() {
    eventsToRemove.clear();
    // Collected first because Finish erases from currentEvents, which would invalidate this loop.
    for (AudioEventEmitter* e : currentEvents)
        if (!e->IsPlaying()) eventsToRemove.push_back(e);
    for (AudioEventEmitter* e : eventsToRemove) Finish(e);
    eventsToRemove.clear();
}

void AudioChannel::ApplyVolume(float volume) {
    for (AudioEventEmitter* e : currentEvents) e->ApplyVolume(volume);
}

void AudioChannel::Forget(AudioEventEmitter* emitter) {
    std::erase(currentEvents, emitter);
}

void AudioChannel::Finish(AudioEventEmitter* emitter) {
    std::erase(currentEvents, emitter);
    // Only a listed emitter holds a voice and tells the manager when it dies.
    emitter->Stop();
    emitter->SetManager(nullptr);
    // Raised last, so listeners find the emitter already unlisted and silent.
    OnEventStop.Raise(emitter);
}

}  // namespace Audio
