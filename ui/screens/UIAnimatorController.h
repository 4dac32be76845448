// UIAnimatorController: plays named sprite animations on one image (the chest of the reward
// popup: intro, open, open-tap...) on a single track — SetAnimation replaces what plays,
// AddAnimation queues after it — and plays the three sounds that go with them.
//
// A clip is a list of sprite names at a frame rate; a looping clip repeats until replaced, a
// one-shot holds its last frame and hands over to the next queued clip. GetAnimationState
// names what plays now ("open", or "" when nothing), which callers compare with clip names.
// Game time; main thread only. `skeletonGraphic` is the image the builder made.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio
namespace Engine::UI {
class Image;
}

namespace UI {

class UIAnimatorController : public Engine::Component {
public:
    struct Clip {
        std::vector<std::string> frames;
        float framesPerSecond = 12;
    };

    Engine::UI::Image* skeletonGraphic = nullptr;
    Audio::AudioEventEmitter* eventEmitterIntro = nullptr;
    Audio::AudioEventEmitter* eventEmitterOpen = nullptr;
    Audio::AudioEventEmitter* eventEmitterOpenTap = nullptr;

    void Inject(Audio::IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    void AddClip(std::string name, Clip clip);

    // Finds the image on the object when none was set; keeps a state already there.
    void SetComponents();
    void SetAnimation(const std::string& name, bool loop);
    void AddAnimation(const std::string& name, bool loop);
    std::string GetAnimationState() const;

    void PlayIntro();
    void PlayOpen();
    void PlayOpenTap();

protected:
    void Update() override;

private:
    struct Entry {
        std::string name;
        bool loop = false;
    };
    void ShowFrame();

    Audio::IAudioManager* audioManager = nullptr;
    std::map<std::string, Clip, std::less<>> clips;
    bool hasCurrent = false;
    Entry current;
    std::deque<Entry> queue;
    float elapsed = 0;
};

}  // namespace UI
