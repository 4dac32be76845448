// UIGohKillParticleHandler: pops up, at the end of each live turn, how many inhabitants the
// watched gate's demons killed during that turn: a number that rises over the gate and fades.
// A turn that ends while the previous number still shows adds nothing, and its kills are lost.
// Turns without kills and turns replayed by a catch-up are not shown (the away summary counts
// those).
//
// A component on the object that holds the pop-up (a gate button, or the gate screen, which
// calls Initialize each time it is filled). Inject it with the gameplay event hub before it
// awakes (or let a scene injector do it); it subscribes to the hub's attacks and the clock's
// end phase and unsubscribes when destroyed. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

struct OnDemonAttackInfo;

namespace Engine::UI {
class Text;
}
namespace Gameplay {
class GameplayEventManager;
}
namespace Gameplay::Detail {
class GoH;
}

namespace UI {

class UIGohKillParticleHandler : public Engine::Component {
public:
    Engine::UI::Text* killsCountText = nullptr;
    Engine::GameObject* killsCountParticle = nullptr;
    float particleDuration = 2;
    // How far the number rises while it shows, in points.
    float riseDistance = 36;

    void Inject(Gameplay::GameplayEventManager* events);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Initialize(Gameplay::Detail::GoH* watched);
    void AddKillsPerTurn(const OnDemonAttackInfo& info);
    void InstanciateKillsParticle();

    int Kills() const { return kills; }
    bool Showing() const { return killsCountParticle != nullptr && killsCountParticle->ActiveSelf(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Gameplay::GameplayEventManager* gameplayEvent = nullptr;
    Gameplay::Detail::GoH* goh = nullptr;
    int kills = 0;
    double activationTime = 0;
    std::string shownText;
};

}  // namespace UI
