#include "ui/screens/UIAnimatorController.h"

#include <cmath>

#include "audio/IAudioManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace UI {

void UIAnimatorController::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIAnimatorController::Inject);
}

void UIAnimatorController::AddClip(std::string name, Clip clip) { clips[std::move(name)] = std::move(clip); }

void UIAnimatorController::SetComponents() {
    if (skeletonGraphic == nullptr) skeletonGraphic = GetComponent<Engine::UI::Image>();
}

void UIAnimatorController::SetAnimation(const std::string& name, bool loop) {
    SetComponents();
    queue.clear();
    current = {name, loop};
    hasCurrent = true;
    elapsed = 0;
    ShowFrame();
}

void UIAnimatorController::AddAnimation(const std::string& name, bool loop) {
    SetComponents();
    if (!hasCurrent) {
        SetAnimation(name, loop);
        return;
    }
    queue.push_back({name, loop});
}

std::string UIAnimatorController::GetAnimationState() const { return hasCurrent ? current.name : std::string(); }

void UIAnimatorController::Update() {
    if (!hasCurrent) return;
    elapsed += Engine::Time::DeltaTime();
    auto it = clips.find(current.name);
    const float length = it == clips.end() || it->second.frames.empty()
                             ? 0
                             : static_cast<float>(it->second.frames.size()) / it->second.framesPerSecond;
    if (!current.loop && elapsed >= length && !queue.empty()) {
        current = queue.front();
        queue.pop_front();
        elapsed = 0;
    }
    ShowFrame();
}

void UIAnimatorController::ShowFrame() {
    if (skeletonGraphic == nullptr) return;
    auto it = clips.find(current.name);
    if (it == clips.end() || it->second.frames.empty()) return;
    const Clip& clip = it->second;
    const auto count = static_cast<long>(clip.frames.size());
    long frame = static_cast<long>(std::floor(elapsed * clip.framesPerSecond));
    frame = current.loop ? frame % count : std::min(frame, count - 1);
    if (skeletonGraphic->Sprite() != clip.frames[static_cast<size_t>(frame)])
        skeletonGraphic->SetSprite(clip.frames[static_cast<size_t>(frame)]);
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
