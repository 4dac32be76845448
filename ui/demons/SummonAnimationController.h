// SummonAnimationController: the short summon effect when a demon is chosen for a gate slot —
// its panel shows the demon's portrait rising and growing out of a burst of sparks for
// animationLifeTime seconds (1.5), then hides; hidden at once when the controller is disabled.
//
// On the animation panel's object (the demon screens' builder makes it over the screens); the
// selection screen plays it for the demon it answers with. Main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class Image;
class ParticleSystem;
}  // namespace Engine::UI
namespace Gameplay {
struct DemonCard;
}

namespace UI {

class SummonAnimationController final : public Engine::Component {
public:
    float animationLifeTime = 1.5f;
    Engine::GameObject* animationPanel = nullptr;
    Engine::UI::Image* summonAnimationDemon = nullptr;
    Engine::UI::ParticleSystem* sparks = nullptr;
    Engine::UI::Vec2 offSet{0, 0};

    static SummonAnimationController* Find(const Engine::Component& from);

    void SummonAnimation(Gameplay::DemonCard* card);
    Gameplay::DemonCard* DemonCard() const { return demonCard; }
    bool Playing() const { return animationPanel != nullptr && animationPanel->ActiveSelf(); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    Gameplay::DemonCard* demonCard = nullptr;
    float remaining = 0;
    Engine::UI::TweenHandle grow;
};

}  // namespace UI
