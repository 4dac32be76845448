// The navigation buttons: each asks the screen manager for one change when pressed — home, back,
// a given screen, the store on a given tab. The manager is injected (the UI scene's container
// holds it); the targets are set by the scene's builder. SetTabButton is a marker for the tab
// buttons of tabbed screens and does nothing itself. Main thread only.
#pragma once

#include "ui/screens/StoreTabs.h"
#include "ui/screens/UIButtonBase.h"

namespace UI {

class UIScreen;
class UIScreenManager;

class NavigationButton : public UIButtonBase {
public:
    void Inject(UIScreenManager* manager) { screenManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

protected:
    UIScreenManager* screenManager = nullptr;
};

class HomeButton final : public NavigationButton {
protected:
    void OnSubmit() override;
};

class PreviousScreenButton final : public NavigationButton {
protected:
    void OnSubmit() override;
};

class SetScreenButton final : public NavigationButton {
public:
    UIScreen* targetScreen = nullptr;

protected:
    void OnSubmit() override;
};

// A target that is not a store screen (or none in the scene) makes the press do nothing.
class SetStoreTabScreenButton final : public NavigationButton {
public:
    UIScreen* targetScreen = nullptr;
    StoreTabs targetTab = StoreTabs::Gold;

protected:
    // Without a target, the first store screen of the loaded scenes.
    void Start() override;
    void OnSubmit() override;
};

class SetTabButton final : public Engine::Component {};

}  // namespace UI
