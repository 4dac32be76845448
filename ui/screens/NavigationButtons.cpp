/*
 * Turns presses into calls on the screen manager. Injection stores the manager in the shared base
 * class, and each handler does nothing while it is missing.
 */
#include "ui/screens/NavigationButtons.h"

#include "engine/core/Application.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStoreScreen.h"

namespace UI {

void NavigationButton::InjectDependencies(Engine::InjectionContext& context) {
    // The base class has dependencies of its own, so its step must stay.
    UIButtonBase::InjectDependencies(context);
    context.Call(this, &NavigationButton::Inject);
}

void HomeButton::OnSubmit() {
    if (screenManager != nullptr) screenManager->SetHome();
}

void PreviousScreenButton::OnSubmit() {
    if (screenManager != nullptr) screenManager->PreviousScreen();
}

void SetScreenButton::OnSubmit() {
    if (screenManager != nullptr && targetScreen != nullptr) screenManager->SetScreen(targetScreen);
}

void SetStoreTabScreenButton::Start() {
    Engine::UI::Selectable::Start();
    if (targetScreen == nullptr) targetScreen = App().Scenes().FindObjectOfType<UIStoreScreen>(true);
}

void SetStoreTabScreenButton::OnSubmit() {
    if (screenManager == nullptr) return;
    // The cast also gives null for a null target, so one check covers both a missing and a wrong
    // target.
    if (dynamic_cast<UIStoreScreen*>(targetScreen) == nullptr) return;
    screenManager->SetStoreScreen(targetScreen, targetTab);
}

}  // namespace UI
