// AttackScreenButton: a control of an attack overview card that opens its gate's screen
// (through the screen manager's SetGoHScreen). The screen manager is injected; the card sets
// the gate. Main thread only.
#pragma once

#include "engine/core/InjectionContext.h"
#include "ui/screens/UIButtonBase.h"

namespace Gameplay::Detail {
class GoH;
}
namespace UI {
class UIScreenManager;
}

namespace UI::Gate {

class AttackScreenButton final : public UIButtonBase {
public:
    void Inject(Audio::IAudioManager* audio, UIScreenManager* screens);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetTargetGoh(Gameplay::Detail::GoH* goh) { targetGoh = goh; }
    void SetScreenManager(UIScreenManager* manager) { screenManager = manager; }
    Gameplay::Detail::GoH* TargetGoh() const { return targetGoh; }

protected:
    void OnSubmit() override;

private:
    Gameplay::Detail::GoH* targetGoh = nullptr;
    UIScreenManager* screenManager = nullptr;
};

}  // namespace UI::Gate
