/*
 * Plays sprite clips by name on one animator track and keeps a queue of what follows. AddClip
 * registers the states, SetAnimation and AddAnimation choose among them, and Update moves the
 * queue on when a one-shot ends. The loop flag lives only in the state name's suffix, which
 * GetAnimationState strips again for callers.
 */
#include "ui/screens/UIAnimatorController.h"

#include "audio/IAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"

namespace UI {

void UIAnimatorController::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIAnimatorController::Inject);
}

// "open" stays "open" as a one-shot and becomes "open#loop" as a loop. A clip name must not itself
// end in the suffix, or it would be taken for a loop.
std::string UIAnimatorController::StateName(std::string_view name, bool loop) {
    return loop ? std::string(name) + LoopSuffix : std::string(name);
}

void UIAnimatorController::SetComponents() {
    if (skeletonGraphic != nullptr) return;
    skeletonGraphic = GetComponent<Engine::UI::Animator>();
    if (skeletonGraphic == nullptr) {
        skeletonGraphic = &Object().AddComponent<Engine::UI::Animator>();
        // An empty first state: nothing plays until asked.
        skeletonGraphic->AddState("");
    }
}

void UIAnimatorController::AddClip(const std::string& name, const std::vector<std::string>& sprites,
                                   float framesPerSecond) {
    SetComponents();
    // Six sprites at 12 frames per second give 0.5 s, with keys at 0, 1/12 and so on up to 5/12,
    // so the last sprite also gets its full 1/12 s.
    const float length = sprites.empty() ? 0 : static_cast<float>(sprites.size()) / framesPerSecond;
    for (bool loop : {false, true}) {
        Engine::UI::AnimationClip clip(length, loop);
        std::vector<Engine::UI::AnimationClip::SpriteKey> keys;
        for (size_t i = 0; i < sprites.size(); ++i) keys.push_back({static_cast<float>(i) / framesPerSecond, sprites[i]});
        clip.Sprite("", std::move(keys));
        skeletonGraphic->AddState(StateName(name, loop), std::move(clip));
    }
}

void UIAnimatorController::SetAnimation(const std::string& name, bool loop) {
    SetComponents();
    // Clips queued behind the old animation are dropped with it.
    queue.clear();
    skeletonGraphic->Play(StateName(name, loop));
}

void UIAnimatorController::AddAnimation(const std::string& name, bool loop) {
    SetComponents();
    // With nothing playing there is no end to wait for, so the clip starts at once. A finished
    // one-shot still reports its name, so a clip added then is queued and starts in the next
    // Update.
    if (GetAnimationState().empty()) {
        skeletonGraphic->Play(StateName(name, loop));
        return;
    }
    queue.push_back(StateName(name, loop));
}

std::string UIAnimatorController::GetAnimationState() const {
    if (skeletonGraphic == nullptr) return {};
    std::string_view state = skeletonGraphic->CurrentStateName();
    if (state.ends_with(LoopSuffix)) state.remove_suffix(std::string_view(LoopSuffix).size());
    return std::string(state);
}

void UIAnimatorController::Update() {
    if (skeletonGraphic == nullptr || queue.empty()) return;
    const std::string_view state = skeletonGraphic->CurrentStateName();
    // A loop has no end and holds the queue until SetAnimation replaces it, which also clears the
    // queue.
    if (state.ends_with(LoopSuffix) && !state.empty()) return;
    if (skeletonGraphic->NormalizedTime() < 1) return;
    skeletonGraphic->Play(queue.front());
    queue.pop_front();
}

void UIAnimatorController::PlayIntro() {
    if (audioManager != nullptr) audioManager->PlayEvent(eventEmitterIntro, Audio::AudioChannelType::SFX);
}
void UIAnimatorController::PlayOpen() {
    if (audioManager != nullptr) audioManager->PlayEvent(eventEmitterOpen, Audio::AudioChannelType::SFX);
}
void UIAnimatorController::PlayOpenTap() {
    if (audioManager != nullptr) audioManager->PlayEvent(eventEmitterOpenTap, Audio::AudioChannelType::SFX);
}

}  // namespace UI
