// UIAnimatorController: plays named sprite animations on one image (the chest of the reward
// popup: intro, open, open-tap...) through the engine's Animator on the same object, on a
// single track — SetAnimation replaces what plays, AddAnimation queues after it — and plays the
// three sounds that go with them.
//
// A clip is a list of sprite names at a frame rate. Each clip becomes two animator states, a
// one-shot and a looping one, so the caller chooses per call; a one-shot holds its last frame
// and hands over to the next queued clip when it ends. GetAnimationState names what plays now
// ("open", or "" when nothing), which callers compare with clip names. Game time; main thread.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio
namespace Engine::UI {
class Animator;
}

namespace UI {

class UIAnimatorController : public Engine::Component {
public:
    static constexpr const char* LoopSuffix = "#loop";

    Engine::UI::Animator* skeletonGraphic = nullptr;
    Audio::AudioEventEmitter* eventEmitterIntro = nullptr;
    Audio::AudioEventEmitter* eventEmitterOpen = nullptr;
    Audio::AudioEventEmitter* eventEmitterOpenTap = nullptr;

    void Inject(Audio::IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Adds the clip's states to the animator (made on the object when there is none).
    void AddClip(const std::string& name, const std::vector<std::string>& sprites, float framesPerSecond = 12);

    // Takes the animator of the object when none was set; keeps a state already there.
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
    static std::string StateName(std::string_view name, bool loop);

    Audio::IAudioManager* audioManager = nullptr;
    std::deque<std::string> queue;
};

}  // namespace UI
