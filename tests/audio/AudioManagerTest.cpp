/*
 * Plays emitters through an audio manager and checks the result from two sides: the voices a
 * recording device was asked to play, and the emitters the manager's channels still list. The
 * fixture boots a scene of looping and one-shot emitters, and a test creates its own manager over
 * the shared device and settings. A play call goes from the manager to a channel, then to the
 * emitter and its voice; stopping, ending or destroying the emitter has to undo the listing.
 * Because the settings outlive a manager, a second one can stand for the next run of the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioEventEmitter.h"
#include "audio/SFXHolder.h"
#include "engine/core/Application.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessDriver.h"
#include "tests/audio/RecordingAudioDevice.h"

namespace {

using Audio::AudioChannelType;
using Audio::AudioEventEmitter;
using Audio::AudioManager;
using AudioTesting::RecordingAudioDevice;

// Emitters on objects of one scene, played through a manager on a recording device.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is described by a callback, and the emitter pointers are usable only once Boot
        // has run it. The scene owns the emitters, so the fixture keeps plain pointers.
        app.Scenes().AddScene("sounds", [this](Engine::Scene& scene) {
            auto add = [&](const char* name, const char* sound, bool loop) {
                return &scene.CreateObject(name).AddComponent<AudioEventEmitter>(sound, loop);
            };
            musicA = add("Music_A", "music_main", true);
            musicB = add("Music_B", "music_other", true);
            mapMusic = add("Map_Screen", "music_map", true);
            ambienceA = add("Ambience_A", "ambience_map", true);
            ambienceB = add("Ambience_B", "ambience_other", true);
            // The effects do not loop, so they can end by themselves, while the music and ambience
            // play on until something stops them.
            click = add("Click", "click", false);
            coin = add("Coin", "coin", false);
        });
        app.Boot(0);
    }

    std::vector<std::string> PlayingNow() const { return device.PlayingNow(); }

    // Members are destroyed in reverse order, so the device goes before the application that holds
    // the emitters. The managers are locals of the tests and are gone before both.
    Engine::Application app;
    RecordingAudioDevice device;
    Engine::MemoryDeviceSettings settings;
    AudioEventEmitter* musicA = nullptr;
    AudioEventEmitter* musicB = nullptr;
    AudioEventEmitter* mapMusic = nullptr;
    AudioEventEmitter* ambienceA = nullptr;
    AudioEventEmitter* ambienceB = nullptr;
    AudioEventEmitter* click = nullptr;
    AudioEventEmitter* coin = nullptr;
};

TEST_F(AudioManagerTest, NewMusicReplacesTheOldAndTheMapMusicIsNotRestarted) {
    AudioManager audio(device, settings);
    std::vector<AudioEventEmitter*> stopped;
    // The listener is added before the first play, so the list shows exactly which emitters were
    // stopped and in what order.
    audio.musicChannel.OnEventStop.Add([&](AudioEventEmitter* e) { stopped.push_back(e); });

    audio.PlayEvent(musicB, AudioChannelType::Music);
    audio.PlayEvent(musicA, AudioChannelType::Music);
    EXPECT_EQ(PlayingNow(), (std::vector<std::string>{"music_main"}));
    // The replaced emitter is reported once, and the new one is not reported at all.
    EXPECT_EQ(stopped, (std::vector<AudioEventEmitter*>{musicB}));

    // Replaying an ordinary emitter restarts it...
    audio.PlayEvent(musicA, AudioChannelType::Music);
    EXPECT_EQ(device.CountOf("music_main"), 2);
    // The restart gives a second start on the device, but the emitter must not be listed twice in
    // the channel.
    EXPECT_EQ(audio.musicChannel.CurrentEvents().size(), 1u);

    // ...but the map's music keeps playing when the map is shown again.
    audio.PlayEvent(mapMusic, AudioChannelType::Music);
    audio.PlayEvent(mapMusic, AudioChannelType::Music);
    EXPECT_EQ(device.CountOf("music_map"), 1);
    EXPECT_EQ(PlayingNow(), (std::vector<std::string>{"music_map"}));
}

TEST_F(AudioManagerTest, EffectsOverlapAmbienceDoesNotAndUnknownChannelsPlayNothing) {
    AudioManager audio(device, settings);
    audio.PlayEvent(click, AudioChannelType::SFX);
    audio.PlayEvent(coin, AudioChannelType::SFX);
    audio.PlayEvent(ambienceA, AudioChannelType::Ambience);
    audio.PlayEvent(ambienceB, AudioChannelType::Ambience);
    // Both effects are still playing, while the second ambience has pushed out the first. The
    // names come in the order the sounds were started.
    EXPECT_EQ(PlayingNow(), (std::vector<std::string>{"click", "coin", "ambience_other"}));

    // The cast makes a channel value that is not one of the named ones. It and the null emitter
    // after it must be ignored without a crash.
    audio.PlayEvent(musicA, static_cast<AudioChannelType>(3));
    audio.PlayEvent(nullptr, AudioChannelType::SFX);
    EXPECT_EQ(device.CountOf("music_main"), 0);

    // Playing an effect again while listed only restarts it.
    audio.PlayEvent(click, AudioChannelType::SFX);
    // The list still holds click and coin, so its size stays 2 although click has been started
    // twice.
    EXPECT_EQ(audio.sfxChannel.CurrentEvents().size(), 2u);
    EXPECT_EQ(device.CountOf("click"), 2);
}

TEST_F(AudioManagerTest, StopAndUpdateFinishOnlyListedOrEndedEmitters) {
    AudioManager audio(device, settings);
    int stops = 0;
    audio.sfxChannel.OnEventStop.Add([&](AudioEventEmitter*) { ++stops; });
    audio.PlayEvent(click, AudioChannelType::SFX);
    audio.PlayEvent(coin, AudioChannelType::SFX);

    audio.StopEvent(musicA, AudioChannelType::SFX);  // never played: nothing
    EXPECT_EQ(stops, 0);
    audio.StopEvent(click, AudioChannelType::SFX);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(click->IsPlaying());

    // The device ends the voice as if the sound had run out. The channel is then updated by hand,
    // as UpdateChannels is what notices an ended emitter and reports the stop.
    device.Finish(coin->CurrentVoice());
    audio.UpdateChannels();
    // One stop came from the explicit call for click and one from coin running out, so both ways
    // of ending raise the same event.
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(audio.sfxChannel.IsPlaying());
}

TEST_F(AudioManagerTest, VolumesAndMuteAreDeviceSettingsAndMuteKeepsTheVolumes) {
    {
        AudioManager audio(device, settings);
        EXPECT_FLOAT_EQ(audio.Volume(AudioChannelType::Music), 0.8f);
        audio.PlayEvent(musicA, AudioChannelType::Music);
        audio.PlayEvent(click, AudioChannelType::SFX);
        audio.SetVolume(AudioChannelType::Music, 0.5f);
        audio.SetVolume(AudioChannelType::SFX, 1.7f);  // clamped
        // Voices are indexed in the order they started: 0 is the music and 1 the click. Both were
        // playing before SetVolume, so a change has to reach running voices too.
        EXPECT_FLOAT_EQ(device.Voices()[0].Volume, 0.5f);
        EXPECT_FLOAT_EQ(device.Voices()[1].Volume, 1.0f);

        audio.SetMuted(true);
        EXPECT_FLOAT_EQ(device.Voices()[0].Volume, 0.0f);
        // Muting silences the voice but leaves the volume that is reported and stored, which is
        // what lets unmuting bring back 0.5.
        EXPECT_FLOAT_EQ(audio.Volume(AudioChannelType::Music), 0.5f);
        audio.PlayEvent(coin, AudioChannelType::SFX);
        // A sound started while muted has to begin at 0, not just those that were playing when the
        // mute was set.
        EXPECT_FLOAT_EQ(device.Voices().back().Volume, 0.0f);
    }
    // Volumes are stored as whole percentages: 0.5 becomes 50, and 1.7 was limited to 1.0 and
    // becomes 100.
    EXPECT_EQ(settings.GetInt(AudioManager::MusicVolumeKey), 50);
    EXPECT_EQ(settings.GetInt(AudioManager::SFXVolumeKey), 100);
    EXPECT_EQ(settings.GetInt(AudioManager::MutedKey), 1);

    // A new run reads them back; unmuting restores the kept volume.
    AudioManager again(device, settings);
    EXPECT_TRUE(again.Muted());
    again.SetMuted(false);
    again.PlayEvent(musicB, AudioChannelType::Music);
    EXPECT_FLOAT_EQ(device.Voices().back().Volume, 0.5f);
    // The ambience volume was not set in the first run, so the new manager falls back to the
    // default of 0.8.
    EXPECT_FLOAT_EQ(again.Volume(AudioChannelType::Ambience), 0.8f);
}

TEST_F(AudioManagerTest, SilentDeviceKeepsTheChannelsAndPlaysNothing) {
    // The device is made unavailable before the manager is built, so the manager meets it silent
    // from the start.
    device.available = false;
    AudioManager audio(device, settings);
    audio.PlayEvent(musicA, AudioChannelType::Music);
    EXPECT_TRUE(device.Voices().empty());
    EXPECT_FALSE(audio.DeviceAvailable());
    EXPECT_EQ(audio.musicChannel.CurrentEvents().size(), 1u);
    // The listing and the play count go on without a voice, so code that asks whether something
    // was played gets the same answer on a machine without sound.
    EXPECT_EQ(musicA->PlayCount(), 1);
}

TEST_F(AudioManagerTest, DestroyedEmitterLeavesItsChannelAndStopsItsVoice) {
    AudioManager audio(device, settings);
    Engine::HeadlessDriver driver(app);
    audio.PlayEvent(ambienceA, AudioChannelType::Ambience);
    Engine::Destroy(ambienceA->Object());
    // The result of Destroy is checked after a frame has run, which gives the engine the chance to
    // carry out the removal.
    driver.Frame();
    EXPECT_FALSE(audio.ambienceChannel.IsPlaying());
    EXPECT_TRUE(PlayingNow().empty());
    audio.PlayEvent(ambienceB, AudioChannelType::Ambience);  // nothing dangling to stop
    EXPECT_EQ(PlayingNow(), (std::vector<std::string>{"ambience_other"}));
}

// The ambience replayed (it restarts) and then its object destroyed: nothing is left listed.
TEST_F(AudioManagerTest, AReplayedEmitterStillLeavesItsChannelWhenDestroyed) {
    Engine::HeadlessDriver driver(app);
    {
        AudioManager audio(device, settings);
        audio.PlayEvent(ambienceA, AudioChannelType::Ambience);
        // The replay matters because the emitter is stopped and started while listed, and its tie
        // to the channel has to survive that for the removal below to work.
        audio.PlayEvent(ambienceA, AudioChannelType::Ambience);
        EXPECT_EQ(device.CountOf("ambience_map"), 2);
        Engine::Destroy(ambienceA->Object());
        driver.Frame();
        EXPECT_FALSE(audio.ambienceChannel.IsPlaying());
    }
    // The manager went first this time: the emitter still playing forgets it and its device.
    AudioManager audio(device, settings);
    // The emitter is left playing on purpose: at the end of the test the manager is destroyed
    // first, then the device and last the scene with the emitter.
    audio.PlayEvent(ambienceB, AudioChannelType::Ambience);
}

TEST_F(AudioManagerTest, SFXHolderPlaysByIndexOnTheEffectsChannel) {
    AudioManager audio(device, settings);
    auto& holder = app.Scenes().ActiveScene()->CreateObject("Holder").AddComponent<Audio::SFXHolder>();
    // The holder is created by hand after the boot, so it has to be given its manager before it
    // can play.
    holder.Inject(&audio);
    holder.sfxs = {click, coin};
    holder.PlaySFXWithIndex(1);
    // With two entries the valid indexes are 0 and 1. This call is one past the end and the next
    // is below 0, and neither may start a sound.
    holder.PlaySFXWithIndex(2);
    holder.PlaySFXWithIndex(-1);
    EXPECT_EQ(device.Started(), (std::vector<std::string>{"coin"}));
    EXPECT_EQ(audio.sfxChannel.CurrentEvents().size(), 1u);
}

}  // namespace
