// UIScreenManager: switches the full-screen panels and keeps the stack of screens the player
// passed through — "back" returns to the screen below, "home" empties the stack down to the
// home screen — and answers demon requests by opening the selection screen.
//
// Stack rules (home = H): start [H]; SetScreen(A) hides the top and pushes A (the same screen
// may stand twice); PreviousScreen closes and pops the top and shows the new top, or shows and
// pushes H when the stack ran empty; SetHome closes every screen, top first, then shows and
// pushes H. Every change is applied one frame after it is asked for (requests of one frame in
// the order made); only SetGoHScreen fills the gate card at once.
//
// One per UI scene, on an object that may carry an Animator with a trigger "transition" that
// ends in the state "TransitionOver" (the cover played by the gate's destroy sequence). The four screen references are set by the scene's builder
// before the first frame; the screens outlive the manager or die with it (same scene). Register
// it in the scene's container as UIScreenManager and IRequestManager. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "ui/screens/IRequestManager.h"
#include "ui/screens/StoreTabs.h"

namespace Gameplay::Detail {
class GoH;
}
namespace Engine::UI {
class Animator;
}

namespace UI {

class UIScreen;
class DemonRequestScreen;
class UIGoHCard;
class UIStoreScreen;

class UIScreenManager : public Engine::Component, public IRequestManager {
public:
    static constexpr const char* NotAStoreScreenError = "Not a UIStoreScreen passed to SetStoreScreen Function";

    UIScreen* homeScreen = nullptr;
    DemonRequestScreen* selectDemonsScreen = nullptr;
    UIGoHCard* goHScreen = nullptr;
    UIStoreScreen* storeScreen = nullptr;

    void SetScreen(UIScreen* target);
    void SetStoreScreen(UIScreen* target, StoreTabs tabOption);
    void SetStoreScreen();
    void SetGoHScreen(Gameplay::Detail::GoH* targetGoH);
    void PreviousScreen();
    void SetHome();

    bool IsHomeScreenActive() const;
    void DisplayTransition();
    bool TransitionCompleted() const;

    DemonRequestScreen* DemonsScreen() const { return selectDemonsScreen; }
    UIGoHCard* GateOfHellScreen() const { return goHScreen; }
    static constexpr const char* TransitionTrigger = "transition";
    static constexpr const char* TransitionOverState = "TransitionOver";
    Engine::UI::Animator* screenTransition() const { return transition; }

    // Bottom first.
    const std::vector<UIScreen*>& ScreenStack() const { return screenStack; }
    UIScreen* Top() const { return screenStack.empty() ? nullptr : screenStack.back(); }
    const std::vector<UIScreen*>& Screens() const { return screens; }
    // Changes asked for and not applied yet.
    int PendingChanges() const { return pendingChanges; }

protected:
    void Awake() override;
    void Start() override;
    void RequestDemon(std::function<void(Gameplay::DemonCard*)> callback, RequestParameters parameters) override;

private:
    enum class Change { Screen, Store, Previous, Home };
    Engine::Routine Deferred(Change change, Engine::Ref<UIScreen> target, StoreTabs tab);
    void Apply(Change change, UIScreen* target, StoreTabs tab);
    void Push(UIScreen* screen);

    std::vector<UIScreen*> screens;
    std::vector<UIScreen*> screenStack;
    Engine::UI::Animator* transition = nullptr;
    int pendingChanges = 0;
};

}  // namespace UI
